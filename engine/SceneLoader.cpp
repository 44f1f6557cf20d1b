// The scene loader: reads the scene files, builds objects and components through the class
// registry, resolves references by id, and checks everything before the first frame.
#include "engine/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/Binding.h"
#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/Object.h"
#include "engine/Scene.h"

namespace eng {

// ---- SceneCheck ----

std::string objectLabel(const Object& o) {
    if (!o.id.empty()) return o.id;
    std::string path = o.name;
    for (const Object* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

void SceneCheck::error(const Component& c, const std::string& field, const std::string& message) {
    const std::string& cls = c.classInfo().name;
    error(fileOf(c.object()), objectLabel(c.object()), field.empty() ? cls : cls + "." + field, message);
}

void SceneCheck::error(const std::string& file, const std::string& object, const std::string& field,
                       const std::string& message) {
    // A broken file can repeat one mistake on every object; the first lines tell the story.
    if (errors_.size() > kMaxErrors) return;
    if (errors_.size() == kMaxErrors) {
        errors_.push_back("(more errors not shown)");
        return;
    }
    std::string line = file.empty() ? "(scene)" : file;
    line += ": ";
    if (!object.empty()) line += "object '" + object + "'" + (field.empty() ? ": " : ", ");
    if (!field.empty()) line += "field '" + field + "': ";
    errors_.push_back(line + message);
}

std::string SceneCheck::fileOf(const Object& o) const {
    for (const Object* p = &o; p; p = p->parent())
        if (auto it = files_.find(p); it != files_.end()) return it->second;
    return "";
}

void SceneCheck::setFile(const Object& o, std::string file) { files_[&o] = std::move(file); }

// ---- the loader ----

namespace {

namespace fs = std::filesystem;

// Far beyond any real scene; keeps a runaway file from exhausting the stack.
constexpr int kMaxDepth = 64;
// JSON values may nest this deep: copying or printing a value recurses once per level.
constexpr int kMaxJsonDepth = 512;
// Defs using defs multiply: a few lines of file could otherwise ask for billions of objects.
constexpr size_t kMaxObjects = 20000;  // the game's own scene has a few hundred

// Whether `root` holds arrays or objects more than `limit` levels deep (walked without
// recursion, so the check itself cannot run out of stack).
bool nestsDeeper(const Json& root, int limit) {
    std::vector<std::pair<const Json*, int>> stack{{&root, 1}};
    while (!stack.empty()) {
        const auto [j, depth] = stack.back();
        stack.pop_back();
        if (!j->is_structured()) continue;
        if (depth > limit) return true;
        for (const Json& e : *j) stack.emplace_back(&e, depth + 1);
    }
    return false;
}

struct SceneFile {
    std::string path;  // as named in messages
    Json doc;
};

struct Def {
    const Json* object = nullptr;
    std::string file;
};

// Where a piece of JSON is being built: its file, the relative-id prefix of the innermost
// def use, and whether we are inside a def at all.
struct Context {
    std::string file;
    std::string prefix;
    bool inDef = false;
};

struct PendingField {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    Context ctx;
};

std::string describe(const Json& j) {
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
        default:
            return "a number";
    }
}

std::string withPrefix(const std::string& ref, const Context& ctx) {
    if (!ref.empty() && ref[0] == '~' && !ctx.prefix.empty()) return ctx.prefix + ref;
    return ref;
}

// Resolves the ids a field names, relative ones included, and remembers the ones it missed.
class IdResolver final : public RefResolver {
public:
    IdResolver(const std::map<std::string, Object*>& ids, const Context& ctx) : ids_(ids), ctx_(ctx) {}
    Object* resolve(const std::string& ref) override {
        if (ref.empty()) return nullptr;
        const std::string full = withPrefix(ref, ctx_);
        auto it = ids_.find(full);
        if (it != ids_.end()) return it->second;
        if (missed.empty()) missed = full;
        return nullptr;
    }
    std::string missed;

private:
    const std::map<std::string, Object*>& ids_;
    const Context& ctx_;
};

class Loader {
public:
    Loader(Scene& scene, SceneCheck& check) : scene_(scene), check_(check) {}

    bool run(const std::string& rootFile);
    void clear();

private:
    Scene& scene_;
    SceneCheck& check_;
    std::vector<std::unique_ptr<SceneFile>> files_;
    std::set<std::string> loaded_;           // canonical paths read so far
    std::vector<std::string> includeStack_;  // canonical paths being read (cycle check)
    std::map<std::string, Def> defs_;
    std::vector<std::string> useStack_;  // defs being expanded (cycle check)
    std::map<std::string, Object*> ids_;
    std::map<std::string, std::string> idFiles_;
    std::vector<PendingField> pending_;
    std::vector<std::pair<Object*, bool>> liveRoots_;  // with their file active flag
    std::vector<Object*> templateRoots_;
    std::vector<Object*> built_;  // every object, live and template
    bool tooMany_ = false;

    void err(const Context& ctx, const std::string& object, const std::string& field,
             const std::string& msg) {
        check_.error(ctx.file, object, field, msg);
    }

    // Files.
    void readFile(const fs::path& path, const std::string& from);
    bool parse(const std::string& shown, const std::string& text, Json& out);
    void collectDefs(const SceneFile& f);

    // Objects.
    Object* build(const Json& j, const Context& ctx, Object* parent, bool templ,
                  const Json* overrides = nullptr);
    Object* buildUse(const Json& j, const Context& ctx, Object* parent, bool templ);
    Object* makeObject(const std::string& name, Object* parent, bool templ);
    void setTransform(Object& o, const Json& j, const Context& ctx, const std::string& label);
    void addComponents(Object& o, const Json& list, const Context& ctx);
    // A vector from [x, y], [x, y, z] or (with allowScalar) one number; `why` says which
    // number is out of a float's range when that is what is wrong.
    bool readVec(const Json& v, Vec3& out, bool allowScalar, float scalarZ, std::string* why = nullptr);

    // Fields and checks.
    void setFields();
    void checkAssets(const Component& c);
    void activate();
};

bool Loader::parse(const std::string& shown, const std::string& text, Json& out) {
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

void Loader::readFile(const fs::path& path, const std::string& from) {
    std::error_code ec;
    const std::string shown = path.lexically_normal().string();
    const std::string canon = fs::weakly_canonical(path, ec).string();
    const std::string key = ec ? shown : canon;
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
    loaded_.insert(key);
    const Context ctx{shown, "", false};
    if (nestsDeeper(file->doc, kMaxJsonDepth)) {
        err(ctx, "", "", "values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return;
    }
    if (!file->doc.is_object()) {
        err(ctx, "", "", "a scene file must hold a JSON object, not " + describe(file->doc));
        return;
    }
    for (auto& [k, v] : file->doc.items())
        if (k != "include" && k != "defs" && k != "objects" && k != "templates" && k != "comment")
            err(ctx, "", k, "unknown key");
    includeStack_.push_back(key);
    if (auto it = file->doc.find("include"); it != file->doc.end()) {
        if (!it->is_array()) {
            err(ctx, "", "include", "must be an array of file names, not " + describe(*it));
        } else {
            for (auto& inc : *it) {
                if (!inc.is_string()) {
                    err(ctx, "", "include", "file names must be strings, not " + describe(inc));
                    continue;
                }
                readFile(path.parent_path() / inc.get<std::string>(), shown);
            }
        }
    }
    includeStack_.pop_back();
    collectDefs(*file);
    files_.push_back(std::move(file));
}

void Loader::collectDefs(const SceneFile& f) {
    auto it = f.doc.find("defs");
    if (it == f.doc.end()) return;
    const Context ctx{f.path, "", false};
    if (!it->is_object()) {
        err(ctx, "", "defs", "must be an object of named objects, not " + describe(*it));
        return;
    }
    for (auto& [name, obj] : it->items()) {
        if (auto d = defs_.find(name); d != defs_.end()) {
            err(ctx, "", "defs." + name, "def '" + name + "' is already defined in " + d->second.file);
            continue;
        }
        defs_[name] = Def{&obj, f.path};
    }
}

Object* Loader::makeObject(const std::string& name, Object* parent, bool templ) {
    Object* o = templ ? scene_.createTemplate(name) : scene_.createObject(name);
    if (parent) {
        o->setParent(parent, false);
    } else if (!templ) {
        o->setActive(false);  // live roots wait until the whole scene is built
    }
    built_.push_back(o);
    return o;
}

bool Loader::readVec(const Json& v, Vec3& out, bool allowScalar, float scalarZ, std::string* why) {
    std::string ignored;
    if (v.is_number()) {
        float s = 0.f;
        if (!allowScalar) return false;
        if (!detail::readFloat(v, s, ignored)) {
            if (why) *why = detail::describeValue(v) + " is beyond a float";
            return false;
        }
        out = {s, s, scalarZ < 0.f ? s : scalarZ};
        return true;
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    float c[3] = {0.f, 0.f, 0.f};
    for (size_t i = 0; i < v.size(); ++i)
        if (!detail::readFloat(v[i], c[i], ignored)) {
            if (why)
                *why = std::string(1, "xyz"[i]) + " is " + detail::describeValue(v[i]) + ", beyond a float";
            return false;
        }
    out = {c[0], c[1], c[2]};
    return true;
}

void Loader::setTransform(Object& o, const Json& j, const Context& ctx, const std::string& label) {
    if (auto it = j.find("position"); it != j.end()) {
        Vec3 p;
        std::string why;
        if (readVec(*it, p, false, 0.f, &why))
            o.localPosition = p;
        else
            err(ctx, label, "position",
                why.empty() ? "must be [x, y] or [x, y, z] numbers, not " + describe(*it) : why);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        float z = 0.f;
        std::string ignored;
        if (it->is_number() && detail::readFloat(*it, z, ignored)) {
            o.localRotation = Quat::fromEuler({0.f, 0.f, z});
        } else if (it->is_number()) {
            err(ctx, label, "rotation", detail::describeValue(*it) + " is beyond a float");
        } else {
            Vec3 e;
            std::string why;
            if (readVec(*it, e, false, 0.f, &why))
                o.localRotation = Quat::fromEuler(e);
            else
                err(ctx, label, "rotation",
                    why.empty() ? "must be degrees about z or [x, y, z], not " + describe(*it) : why);
        }
    }
    if (auto it = j.find("scale"); it != j.end()) {
        Vec3 s;
        std::string why;
        if (it->is_array() && it->size() == 2 && readVec(*it, s, false, 0.f, &why))
            s.z = 1.f;
        else if (!why.empty() || !readVec(*it, s, true, -1.f, &why)) {
            err(ctx, label, "scale",
                why.empty() ? "must be a number or [x, y, z], not " + describe(*it) : why);
            return;
        }
        o.localScale = s;
    }
}

Object* Loader::buildUse(const Json& j, const Context& ctx, Object* parent, bool templ) {
    const Json& use = j["use"];
    std::string label = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "";
    if (!use.is_string()) {
        err(ctx, label, "use", "must be the name of a def, not " + describe(use));
        return nullptr;
    }
    const std::string name = use.get<std::string>();
    if (label.empty()) label = "use " + name;
    static const std::set<std::string> allowed = {"use",      "id",       "name",  "tag",    "active",
                                                  "position", "rotation", "scale", "comment"};
    for (auto& [k, v] : j.items())
        if (!allowed.count(k))
            err(ctx, label, k,
                "cannot go with \"use\" (only id, name, tag, active, position, rotation, scale)");
    auto d = defs_.find(name);
    if (d == defs_.end()) {
        err(ctx, label, "use", "unknown def '" + name + "'");
        return nullptr;
    }
    if (std::find(useStack_.begin(), useStack_.end(), name) != useStack_.end()) {
        err(ctx, label, "use", "def '" + name + "' uses itself");
        return nullptr;
    }
    // The using object's keys replace the def's; its id is resolved here, in the user's context.
    Json overrides = Json::object();
    for (auto& [k, v] : j.items())
        if (k != "use" && k != "comment") overrides[k] = v;
    if (auto it = overrides.find("id"); it != overrides.end() && it->is_string())
        *it = withPrefix(it->get<std::string>(), ctx);
    const std::string usingId =
        overrides.contains("id") && overrides["id"].is_string() ? overrides["id"].get<std::string>() : "";
    const Context inner{d->second.file, usingId, true};
    useStack_.push_back(name);
    Object* o = build(*d->second.object, inner, parent, templ, &overrides);
    useStack_.pop_back();
    return o;
}

Object* Loader::build(const Json& j, const Context& ctx, Object* parent, bool templ, const Json* overrides) {
    if (!j.is_object()) {
        err(ctx, parent ? objectLabel(*parent) : "", "children",
            "an object must be a JSON object, not " + describe(j));
        return nullptr;
    }
    int depth = 0;
    for (const Object* p = parent; p; p = p->parent()) ++depth;
    if (depth >= kMaxDepth) {
        err(ctx, objectLabel(*parent), "children",
            "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    if (built_.size() >= kMaxObjects) {
        if (!tooMany_)
            err(ctx, parent ? objectLabel(*parent) : "", "",
                "the scene asks for more than " + std::to_string(kMaxObjects) + " objects");
        tooMany_ = true;
        return nullptr;
    }
    if (j.contains("use")) {
        if (!overrides) return buildUse(j, ctx, parent, templ);
        Json merged = j;  // a def that is itself a use of another def
        for (auto& [k, v] : overrides->items()) merged[k] = v;
        return buildUse(merged, ctx, parent, templ);
    }
    static const std::set<std::string> allowed = {"id",       "name",  "tag",        "active",   "position",
                                                  "rotation", "scale", "components", "children", "comment"};
    // Scalar keys come from the using object where it gives them.
    auto pick = [&](const char* key) -> const Json* {
        if (overrides)
            if (auto it = overrides->find(key); it != overrides->end()) return &*it;
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    };

    std::string id;
    if (const Json* v = pick("id")) {
        if (v->is_string())
            id = (overrides && overrides->contains("id")) ? v->get<std::string>()
                                                          : withPrefix(v->get<std::string>(), ctx);
        else if (!v->is_null())
            err(ctx, "", "id", "must be a string, not " + describe(*v));
    }
    std::string name = "Object";
    if (const Json* v = pick("name")) {
        if (v->is_string())
            name = v->get<std::string>();
        else
            err(ctx, id, "name", "must be a string, not " + describe(*v));
    }
    Object* o = makeObject(name, parent, templ);
    o->id = id;
    check_.setFile(*o, ctx.file);
    const std::string label = objectLabel(*o);
    for (auto& [k, v] : j.items())
        if (!allowed.count(k)) err(ctx, label, k, "unknown key");

    if (!id.empty()) {
        if (ctx.inDef && ctx.prefix.empty() && id[0] == '~')
            err(ctx, label, "id", "a relative id needs an \"id\" on the object that uses the def");
        if (auto it = ids_.find(id); it != ids_.end())
            err(ctx, label, "id", "duplicate id '" + id + "' (first in " + idFiles_[id] + ")");
        else {
            ids_[id] = o;
            idFiles_[id] = ctx.file;
        }
    }
    if (const Json* v = pick("tag")) {
        if (v->is_string())
            o->tag = v->get<std::string>();
        else
            err(ctx, label, "tag", "must be a string, not " + describe(*v));
    }
    bool active = true;
    if (const Json* v = pick("active")) {
        if (v->is_boolean())
            active = v->get<bool>();
        else
            err(ctx, label, "active", "must be true or false, not " + describe(*v));
    }
    Json transform = Json::object();
    for (const char* k : {"position", "rotation", "scale"})
        if (const Json* v = pick(k)) transform[k] = *v;
    setTransform(*o, transform, ctx, label);

    if (auto it = j.find("components"); it != j.end()) {
        if (it->is_array())
            addComponents(*o, *it, ctx);
        else
            err(ctx, label, "components", "must be an array, not " + describe(*it));
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (it->is_array()) {
            for (auto& child : *it) build(child, ctx, o, templ);
        } else {
            err(ctx, label, "children", "must be an array, not " + describe(*it));
        }
    }
    // Children and templates take their flag at once (their root is dormant); live roots last.
    if (parent || templ)
        o->setActive(active);
    else
        liveRoots_.emplace_back(o, active);
    return o;
}

void Loader::addComponents(Object& o, const Json& list, const Context& ctx) {
    const std::string label = objectLabel(o);
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        const std::string where = "components[" + std::to_string(i) + "]";
        if (!cj.is_object()) {
            err(ctx, label, where, "a component must be a JSON object, not " + describe(cj));
            continue;
        }
        auto t = cj.find("type");
        if (t == cj.end() || !t->is_string()) {
            err(ctx, label, where + ".type", "missing component type");
            continue;
        }
        const std::string type = t->get<std::string>();
        const ClassInfo* cls = Registry::instance().find(type);
        if (!cls) {
            err(ctx, label, where + ".type", "unknown component type '" + type + "'");
            continue;
        }
        if (!cls->make) {
            err(ctx, label, where + ".type", "component type '" + type + "' is abstract");
            continue;
        }
        Component* c = o.addComponent(*cls);
        if (!c) {
            err(ctx, label, where + ".type", "component type '" + type + "' could not be added");
            continue;
        }
        for (auto& [key, value] : cj.items()) {
            if (key == "type" || key == "comment") continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    c->setEnabled(value.get<bool>());
                else
                    err(ctx, label, type + ".enabled", "must be true or false, not " + describe(value));
                continue;
            }
            const FieldInfo* fi = cls->findField(key);
            if (!fi) {
                err(ctx, label, type + "." + key, "unknown field");
                continue;
            }
            pending_.push_back({c, fi, &value, ctx});
        }
    }
}

void Loader::setFields() {
    for (const PendingField& p : pending_) {
        IdResolver resolver(ids_, p.ctx);
        std::string error;
        bool ok = false;
        try {
            ok = p.field->set && p.field->set(*p.component, *p.value, resolver, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        const std::string field = p.component->classInfo().name + "." + p.field->name;
        const std::string label = objectLabel(p.component->object());
        if (!resolver.missed.empty()) {
            err(p.ctx, label, field, "unknown id '" + resolver.missed + "'");
        } else if (!ok) {
            err(p.ctx, label, field, error.empty() ? "bad value " + detail::describeValue(*p.value) : error);
        }
    }
}

void Loader::checkAssets(const Component& c) {
    for (const FieldInfo* f : c.classInfo().allFields()) {
        const FieldKind kind = f->kind == FieldKind::Array ? f->element : f->kind;
        if (kind != FieldKind::Picture && kind != FieldKind::Clip) continue;
        const auto& exists = kind == FieldKind::Picture ? check_.pictureExists : check_.clipExists;
        if (!exists || !f->get) continue;
        Json v;
        try {
            v = f->get(c);
        } catch (const std::exception&) {
            continue;
        }
        std::vector<std::string> names;
        if (v.is_string()) names.push_back(v.get<std::string>());
        if (v.is_array())
            for (auto& e : v)
                if (e.is_string()) names.push_back(e.get<std::string>());
        for (auto& n : names)
            if (!n.empty() && !exists(n))
                check_.error(c, f->name,
                             (kind == FieldKind::Picture ? "unknown picture '" : "unknown clip '") + n + "'");
    }
}

void Loader::activate() {
    for (auto& [root, active] : liveRoots_) root->setActive(active);
}

bool Loader::run(const std::string& rootFile) {
    readFile(fs::path(rootFile), "");
    if (!check_.ok()) return false;  // without every file the rest would only add noise
    for (auto& f : files_) {
        const Context ctx{f->path, "", false};
        for (const char* key : {"objects", "templates"}) {
            auto it = f->doc.find(key);
            if (it == f->doc.end()) continue;
            if (!it->is_array()) {
                err(ctx, "", key, "must be an array of objects, not " + describe(*it));
                continue;
            }
            for (auto& obj : *it) {
                Object* o = build(obj, ctx, nullptr, key[0] == 't');
                if (o && key[0] == 't') templateRoots_.push_back(o);
            }
        }
    }
    setFields();
    checkMessageReceivers(check_, rootFile);
    for (Object* o : built_) {
        for (auto& c : o->components()) {
            resolveBindings(*c, check_);
            checkAssets(*c);
            try {
                c->validate(check_);
            } catch (const std::exception& e) {
                check_.error(*c, "", std::string("check failed: ") + e.what());
            }
        }
    }
    if (!check_.ok()) return false;
    activate();
    return true;
}

void Loader::clear() {
    for (Object* t : templateRoots_) scene_.destroy(t);
    templateRoots_.clear();
    liveRoots_.clear();
    built_.clear();
    scene_.flushDestroys();
    scene_.load([](Scene&) {});
}

}  // namespace

bool loadScene(Scene& scene, const std::string& rootFile, SceneCheck& check) {
    Loader loader(scene, check);
    bool ok = false;
    try {
        scene.load([&](Scene&) { ok = loader.run(rootFile); });
    } catch (const std::exception& e) {
        check.error(rootFile, "", "", std::string("scene load failed: ") + e.what());
        ok = false;
    }
    if (!ok) {
        if (check.ok()) check.error(rootFile, "", "", "scene load failed");
        try {
            loader.clear();
        } catch (const std::exception&) {
        }
    }
    return ok;
}

}  // namespace eng
