// Scene-file reading for the end-to-end tests.
#include "tests/e2e/support/SceneFile.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace e2e {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Collects a scene file and its includes into one Files, then looks up the navigation controller's
// panels in it. readAll parses each document into docs and walk records its objects; objects and
// byId hold plain pointers into docs, so they are valid only while the Files lives and its
// documents stay unchanged. panelStates then takes the first controller found and turns each panel
// reference into a state name.
struct Files {
    std::map<std::string, const Json*> byId;
    std::vector<const Json*> objects;
    std::deque<Json> docs;  // stable addresses: objects point into them
};

// Lists a parent before its children. When an id occurs twice, the object walked last owns it in
// byId.
void walk(const Json& obj, Files& f) {
    if (!obj.is_object()) return;
    f.objects.push_back(&obj);
    if (auto id = obj.find("id"); id != obj.end() && id->is_string()) f.byId[id->get<std::string>()] = &obj;
    if (auto ch = obj.find("children"); ch != obj.end() && ch->is_array())
        for (const auto& c : *ch) walk(c, f);
}

bool readAll(const fs::path& file, const fs::path& root, Files& f, std::string& error, int depth) {
    // The first file has depth 0, so chains of up to 17 files are read. Files that include each
    // other end here with an error instead of recursing forever.
    if (depth > 16) {
        error = "includes nest too deep at " + file.string();
        return false;
    }
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object: " + file.string();
        return false;
    }
    // Stored before walking, because walk keeps addresses inside the document. A deque does not
    // move its elements on push_back; a vector could.
    f.docs.push_back(std::move(doc));
    const Json& d = f.docs.back();
    // A file's own objects are walked before its includes, so they come earlier in the list, while
    // an id repeated in an included file replaces theirs.
    for (const char* key : {"objects", "templates"})
        if (auto it = d.find(key); it != d.end() && it->is_array())
            for (const auto& o : *it) walk(o, f);
    if (auto inc = d.find("include"); inc != d.end() && inc->is_array()) {
        for (const auto& name : *inc) {
            if (!name.is_string()) continue;
            fs::path p = file.parent_path() / name.get<std::string>();
            // A name is looked for beside the including file first, then in the folder of the top
            // scene file. If neither has it, the nested readAll reports the second path.
            if (!fs::exists(p)) p = root / name.get<std::string>();
            if (!readAll(p, root, f, error, depth + 1)) return false;
        }
    }
    return true;
}

// The position is the number a scene file may use for a state, so the order matters: 4 reads as
// MixingScene. The bound of 10 in panelStates must match the length.
const char* const kStates[] = {"MainMenu",      "SelectionScene", "LevelSelection", "ExitPopUp",
                               "MixingScene",   "PouringScreen",  "BakingScreen",   "DecorationScene",
                               "ToppingScreen", "SprinklesScene"};

}  // namespace

// An empty result alone does not mean failure: a controller with no panels also gives one, but
// leaves `error` untouched.
std::vector<std::string> panelStates(const std::string& sceneFile, std::string& error) {
    Files f;
    if (!readAll(sceneFile, fs::path(sceneFile).parent_path(), f, error, 0)) return {};
    for (const Json* o : f.objects) {
        auto comps = o->find("components");
        if (comps == o->end() || !comps->is_array()) continue;
        for (const auto& c : *comps) {
            if (c.value("type", "") != "GameNavigationController") continue;
            std::vector<std::string> out;
            for (const auto& ref : c.value("panels", Json::array())) {
                const Json* panel = ref.is_string() && f.byId.count(ref.get<std::string>())
                                        ? f.byId[ref.get<std::string>()]
                                        : nullptr;
                // A panel that cannot be found, or has no usable state, keeps its place as "?", so
                // the result still lines up with the "panels" array.
                std::string state = "?";
                if (panel)
                    for (const auto& pc : panel->value("components", Json::array())) {
                        // The loop does not stop at a match, so with several usable states the
                        // last one wins.
                        auto st = pc.find("state");
                        if (st == pc.end()) continue;
                        if (st->is_string())
                            state = st->get<std::string>();
                        else if (st->is_number_integer() && st->get<int>() >= 0 && st->get<int>() < 10)
                            state = kStates[st->get<int>()];
                    }
                out.push_back(state);
            }
            return out;
        }
    }
    error = "no GameNavigationController in " + sceneFile;
    return {};
}

}  // namespace e2e
