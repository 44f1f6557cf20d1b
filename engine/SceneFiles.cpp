// Reading the scene files: syntax errors with their line and column, the top-level keys,
// includes (cycles and missing files are errors), and the defs of every file.
#include "engine/SceneFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/SceneCheck.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// JSON values may nest this deep: copying or printing a value recurses once per level.
constexpr int kMaxJsonDepth = 512;

// Whether `root` holds arrays or objects more than `limit` levels deep (walked without
// recursion, so the check itself cannot run out of stack).
bool nestsDeeper(const Json& root, int limit) {
    // The root counts as level 1 and plain values do not count: with limit 2, [[1]] passes and
    // [[[1]]] does not.
    std::vector<std::pair<const Json*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        // Copies the pair, because pop_back() would leave a reference dangling.
        const auto [j, depth] = stack.back();
        stack.pop_back();
        if (!j->is_structured()) continue;
        if (depth > limit) return true;
        for (const Json& e : *j) stack.emplace_back(&e, depth + 1);
    }
    return false;
}

}  // namespace

// The wording carries its article so it can end a message such as "must be an array, not a
// string".
std::string describeJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        // The library has separate types for signed, unsigned and floating numbers; all of them
        // end here.
        default:
            return "a number";
    }
}

void SceneFiles::read(const std::string& rootFile) { readFile(fs::path(rootFile), ""); }

const SceneDef* SceneFiles::def(const std::string& name) const {
    auto it = defs_.find(name);
    return it == defs_.end() ? nullptr : &it->second;
}

bool SceneFiles::parse(const std::string& shown, const std::string& text, Json& out) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        size_t line = 1, col = 1;
        const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string what = e.what();
        // Drop the library's own "[json.exception.parse_error.101] parse error at line 1, column 2: ".
        if (auto pos = what.find(": "); pos != std::string::npos && what.rfind("[json", 0) == 0)
            what = what.substr(pos + 2);
        check_.error(shown + ":" + std::to_string(line) + ":" + std::to_string(col), "", "",
                     "JSON syntax error: " + what);
        return false;
    }
}

// Reads one file and, before adding it to the list, everything it includes, so included files come
// earlier in files_ and are built first. An empty `from` marks the root file, whose read error
// then names the file itself.
void SceneFiles::readFile(const fs::path& path, const std::string& from) {
    std::error_code ec;
    const std::string shown = path.lexically_normal().string();
    const std::string canon = fs::weakly_canonical(path, ec).string();
    // The canonical path makes different spellings of one file compare equal; if it cannot be
    // found, the normalized path stands in.
    const std::string key = ec ? shown : canon;
    // Must come before the loaded_ test: a file whose includes are being read is already in
    // loaded_, so the other order would pass over a cycle silently.
    if (std::find(includeStack_.begin(), includeStack_.end(), key) != includeStack_.end()) {
        std::string chain;
        for (auto& s : includeStack_) chain += s + " -> ";
        check_.error(from, "", "include", "include cycle: " + chain + key);
        return;
    }
    if (loaded_.count(key)) return;  // included twice along different roads: read once
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        check_.error(from.empty() ? shown : from, "", from.empty() ? "" : "include",
                     "cannot read scene file " + shown);
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto file = std::make_unique<SceneFile>();
    file->path = shown;
    if (!parse(shown, text.str(), file->doc)) return;
    // Marked after parsing, so a file with a syntax error is reported for each include of it,
    // while one with a wrong shape is reported once.
    loaded_.insert(key);
    if (!checkShape(*file)) return;
    includeStack_.push_back(key);
    readIncludes(*file, path);
    includeStack_.pop_back();
    // Runs after the includes, so if both files define a name, the included file's def stays and
    // the error names the including file.
    collectDefs(*file);
    // Moving the pointer leaves the SceneFile where it is, which keeps the addresses that
    // collectDefs() took into its document valid.
    files_.push_back(std::move(file));
}

bool SceneFiles::checkShape(const SceneFile& f) {
    if (nestsDeeper(f.doc, kMaxJsonDepth)) {
        check_.error(f.path, "", "",
                     "values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return false;
    }
    if (!f.doc.is_object()) {
        check_.error(f.path, "", "", "a scene file must hold a JSON object, not " + describeJson(f.doc));
        return false;
    }
    // Unknown keys are reported but do not stop the file from being used.
    for (auto& [k, v] : f.doc.items())
        if (k != "include" && k != "defs" && k != "objects" && k != "templates" && k != "comment")
            check_.error(f.path, "", k, "unknown key");
    return true;
}

void SceneFiles::readIncludes(const SceneFile& f, const fs::path& path) {
    auto it = f.doc.find("include");
    if (it == f.doc.end()) return;
    if (!it->is_array()) {
        check_.error(f.path, "", "include", "must be an array of file names, not " + describeJson(*it));
        return;
    }
    for (auto& inc : *it) {
        if (!inc.is_string()) {
            check_.error(f.path, "", "include", "file names must be strings, not " + describeJson(inc));
            continue;
        }
        // Names are relative to the including file's folder: "ui/hud.json" in "scenes/main.json"
        // reads "scenes/ui/hud.json".
        readFile(path.parent_path() / inc.get<std::string>(), f.path);
    }
}

void SceneFiles::collectDefs(const SceneFile& f) {
    auto it = f.doc.find("defs");
    if (it == f.doc.end()) return;
    if (!it->is_object()) {
        check_.error(f.path, "", "defs", "must be an object of named objects, not " + describeJson(*it));
        return;
    }
    for (auto& [name, obj] : it->items()) {
        // Def names are shared by all files, and the first definition is kept.
        if (auto d = defs_.find(name); d != defs_.end()) {
            check_.error(f.path, "", "defs." + name,
                         "def '" + name + "' is already defined in " + d->second.file);
            continue;
        }
        // Points into the file's document without a copy. The body is not checked here; mistakes
        // in it show when a use builds it.
        defs_[name] = SceneDef{&obj, f.path};
    }
}

}  // namespace eng
