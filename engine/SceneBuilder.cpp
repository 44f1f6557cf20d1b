// Building objects from scene JSON: limits, def uses with their relative ids, the keys of an
// object in a fixed order (id, name, tag, active flag, transform, components, children), and
// the fields once every object exists.
#include "engine/SceneBuilder.h"

#include <algorithm>
#include <set>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneCheck.h"
#include "engine/SceneFiles.h"

namespace eng {

namespace {

// Far beyond any real scene; keeps a runaway file from exhausting the stack.
constexpr int kMaxDepth = 64;
// Defs using defs multiply: a few lines of file could otherwise ask for billions of objects.
constexpr size_t kMaxObjects = 20000;  // the game's own scene has a few hundred

using Where = SceneBuilder::Where;

// Joins a relative reference to the id of the using object, keeping the tilde as separator: under
// prefix "shop", "~door" becomes "shop~door". With no prefix the text stays as written. Prefixes
// build up through nested uses, so "~knob" inside a use with id "~door" under "shop" becomes
// "shop~door~knob".
std::string withPrefix(const std::string& ref, const Where& w) {
    if (!ref.empty() && ref[0] == '~' && !w.prefix.empty()) return w.prefix + ref;
    return ref;
}

// Resolves the ids a field names, relative ones included, and remembers the ones it missed.
class IdResolver final : public RefResolver {
public:
    IdResolver(const std::map<std::string, Object*>& ids, const Where& w) : ids_(ids), where_(w) {}
    Object* resolve(const std::string& ref) override {
        // An empty reference means no object and is not recorded as missed, so setFields() reports
        // no unknown id for it.
        if (ref.empty()) return nullptr;
        const std::string full = withPrefix(ref, where_);
        auto it = ids_.find(full);
        if (it != ids_.end()) return it->second;
        // The first miss is kept, with its prefix, for the one message setFields() writes per
        // field.
        if (missed.empty()) missed = full;
        return nullptr;
    }
    std::string missed;

private:
    // Both are borrowed: the id map and the Where must outlive the resolver, which setFields()
    // creates afresh for each field.
    const std::map<std::string, Object*>& ids_;
    const Where& where_;
};

// A vector from [x, y], [x, y, z] or (with allowScalar) one number; `why` says which number
// is out of a float's range when that is what is wrong.
bool readVec(const Json& v, Vec3& out, bool allowScalar, float scalarZ, std::string* why = nullptr) {
    std::string ignored;
    if (v.is_number()) {
        float s = 0.f;
        if (!allowScalar) return false;
        if (!detail::readFloat(v, s, ignored)) {
            if (why) *why = detail::describeValue(v) + " is beyond a float";
            return false;
        }
        // A negative scalarZ makes z follow the number too: scale 2 with scalarZ -1 gives 2, 2, 2.
        out = {s, s, scalarZ < 0.f ? s : scalarZ};
        return true;
    }
    // A wrong shape or element type returns false with `why` left empty, which tells the caller to
    // word its own "must be" message.
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (auto& e : v)
        if (!e.is_number()) return false;
    // A two-number array leaves z at 0, so [3, 4] reads as 3, 4, 0. `out` is written only after
    // every number has been read.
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

}  // namespace

// The using object's value wins even if it is null or of the wrong type; there is no falling back
// to the def's own value. The result points into the JSON it was found in and lives no longer than
// that.
const Json* SceneBuilder::Keys::pick(const char* key) const {
    if (overrides)
        if (auto it = overrides->find(key); it != overrides->end()) return &*it;
    auto it = own.find(key);
    return it == own.end() ? nullptr : &*it;
}

void SceneBuilder::err(const Where& w, const std::string& object, const std::string& field,
                       const std::string& msg) {
    check_.error(w.file, object, field, msg);
}

// ---- the files' objects ---------------------------------------------------------------------

void SceneBuilder::build() {
    for (auto& f : files_.files()) {
        const Where w{f->path, "", false};
        for (const char* key : {"objects", "templates"}) {
            auto it = f->doc.find(key);
            if (it == f->doc.end()) continue;
            if (!it->is_array()) {
                err(w, "", key, "must be an array of objects, not " + describeJson(*it));
                continue;
            }
            // The first letter tells the two keys apart: "templates" starts with t, "objects" does
            // not.
            const bool templ = key[0] == 't';
            for (auto& obj : *it) {
                Object* o = buildObject(obj, w, nullptr, templ);
                // Only top-level templates are listed here; their children are found in built_. An
                // object that was refused comes back null and is skipped.
                if (o && templ) templateRoots_.push_back(o);
            }
        }
    }
}

// ---- one object -----------------------------------------------------------------------------

Object* SceneBuilder::buildObject(const Json& j, const Where& w, Object* parent, bool templ,
                                  const Json* overrides) {
    // Comes first because the steps below look up keys in j, which must be a JSON object. A use
    // passes here twice, once for itself and once for the def's object.
    if (!withinLimits(j, w, parent)) return nullptr;
    if (j.contains("use")) {
        if (!overrides) return buildUse(j, w, parent, templ);
        // The outer user's keys replace those of the inner use, so the outermost value wins
        // through a chain of defs: if A is a use of B with tag "x" and is itself used with tag
        // "y", the object gets "y".
        Json merged = j;  // a def that is itself a use of another def
        for (auto& [k, v] : overrides->items()) merged[k] = v;
        return buildUse(merged, w, parent, templ);
    }
    const Keys keys{j, overrides};
    const std::string id = readId(keys, w);
    Object* o = makeObject(readName(keys, w, id), parent, templ);
    o->id = id;
    check_.setFile(*o, w.file);
    // Taken after the id and the parent are set, since the label is the id or, without one, the
    // path of names up through the parents.
    const std::string label = objectLabel(*o);
    static const std::set<std::string> allowed = {"id",       "name",  "tag",        "active",   "position",
                                                  "rotation", "scale", "components", "children", "comment"};
    // Checks the object's own keys; those of a using object were checked in buildUse(). An unknown
    // key is reported and the object is still built.
    for (auto& [k, v] : j.items())
        if (!allowed.count(k)) err(w, label, k, "unknown key");
    registerId(*o, w, label);
    const bool active = readTagAndFlag(*o, keys, w, label);
    setTransform(*o, keys, w, label);
    // Components and children come from j alone, not from the overrides. pending_ keeps pointers
    // to the field values, and j belongs to a loaded file, while the merged keys and overrides are
    // gone when their call returns.
    buildContents(*o, j, w, templ, label);
    // The flag is applied after the contents exist, and for a live root it is only noted until
    // activate().
    place(*o, parent, templ, active);
    return o;
}

bool SceneBuilder::withinLimits(const Json& j, const Where& w, Object* parent) {
    if (!j.is_object()) {
        err(w, parent ? objectLabel(*parent) : "", "children",
            "an object must be a JSON object, not " + describeJson(j));
        return false;
    }
    // Counts ancestors, so a root has depth 0. With a limit of 64, depths 0 to 63 are accepted and
    // an object with 64 ancestors is refused. Reaching the limit implies a parent, which the
    // message relies on.
    int depth = 0;
    for (const Object* p = parent; p; p = p->parent()) ++depth;
    if (depth >= kMaxDepth) {
        err(w, objectLabel(*parent), "children",
            "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    // Objects inside uses count as well. The 20000th object is built and the next is refused;
    // tooMany_ keeps this to one error however many more are asked for.
    if (built_.size() >= kMaxObjects) {
        if (!tooMany_)
            err(w, parent ? objectLabel(*parent) : "", "",
                "the scene asks for more than " + std::to_string(kMaxObjects) + " objects");
        tooMany_ = true;
        return false;
    }
    return true;
}

// Builds the def's object in the place of the use, under the same parent and in the same set, with
// the using object's keys laid over it. Returns null, after an error, if the def cannot be used.
Object* SceneBuilder::buildUse(const Json& j, const Where& w, Object* parent, bool templ) {
    const Json& use = j["use"];
    std::string label = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : "";
    if (!use.is_string()) {
        err(w, label, "use", "must be the name of a def, not " + describeJson(use));
        return nullptr;
    }
    const std::string name = use.get<std::string>();
    if (label.empty()) label = "use " + name;
    static const std::set<std::string> allowed = {"use",      "id",       "name",  "tag",    "active",
                                                  "position", "rotation", "scale", "comment"};
    for (auto& [k, v] : j.items())
        if (!allowed.count(k))
            err(w, label, k,
                "cannot go with \"use\" (only id, name, tag, active, position, rotation, scale)");
    const SceneDef* def = files_.def(name);
    if (!def) {
        err(w, label, "use", "unknown def '" + name + "'");
        return nullptr;
    }
    // The stack holds the defs being expanded right now, so using "lamp" twice side by side is
    // fine, while a "lamp" whose child uses "lamp" stops here. Without this a parentless chain of
    // uses would not be ended by the depth limit.
    if (std::find(useStack_.begin(), useStack_.end(), name) != useStack_.end()) {
        err(w, label, "use", "def '" + name + "' uses itself");
        return nullptr;
    }
    // The using object's keys replace the def's; its id is resolved here, in the user's place.
    Json overrides = Json::object();
    for (auto& [k, v] : j.items())
        if (k != "use" && k != "comment") overrides[k] = v;
    if (auto it = overrides.find("id"); it != overrides.end() && it->is_string())
        *it = withPrefix(it->get<std::string>(), w);
    const std::string usingId =
        overrides.contains("id") && overrides["id"].is_string() ? overrides["id"].get<std::string>() : "";
    // Inside the def, errors name the def's file and relative ids hang on the using object's id.
    // Without such an id the prefix is empty, and registerId() reports the relative ids it meets.
    const Where inner{def->file, usingId, true};
    useStack_.push_back(name);
    Object* o = buildObject(*def->object, inner, parent, templ, &overrides);
    useStack_.pop_back();
    return o;
}

Object* SceneBuilder::makeObject(const std::string& name, Object* parent, bool templ) {
    Object* o = templ ? scene_.createTemplate(name) : scene_.createObject(name);
    if (parent) {
        o->setParent(parent, false);
    } else if (!templ) {
        o->setActive(false);  // live roots wait until the whole scene is built
    }
    built_.push_back(o);
    return o;
}

std::string SceneBuilder::readId(const Keys& keys, const Where& w) {
    const Json* v = keys.pick("id");
    if (!v) return "";
    if (v->is_string()) {
        // A using object's id was made absolute where it was written.
        const bool fromUser = keys.overrides && keys.overrides->contains("id");
        return fromUser ? v->get<std::string>() : withPrefix(v->get<std::string>(), w);
    }
    // A null id counts as no id and is not an error.
    if (!v->is_null()) err(w, "", "id", "must be a string, not " + describeJson(*v));
    return "";
}

std::string SceneBuilder::readName(const Keys& keys, const Where& w, const std::string& id) {
    const Json* v = keys.pick("name");
    if (!v) return "Object";
    if (v->is_string()) return v->get<std::string>();
    // The object does not exist yet, so the error can name it only by its id.
    err(w, id, "name", "must be a string, not " + describeJson(*v));
    return "Object";
}

void SceneBuilder::registerId(Object& o, const Where& w, const std::string& label) {
    const std::string& id = o.id;
    if (id.empty()) return;
    // The id is still registered after this error, so references to it from the same def resolve
    // and add no further errors.
    if (w.inDef && w.prefix.empty() && id[0] == '~')
        err(w, label, "id", "a relative id needs an \"id\" on the object that uses the def");
    // The first object keeps the id and references resolve to it. The later one stays in the scene
    // but is not entered in the map.
    if (auto it = ids_.find(id); it != ids_.end()) {
        err(w, label, "id", "duplicate id '" + id + "' (first in " + idFiles_[id] + ")");
        return;
    }
    ids_[id] = &o;
    idFiles_[id] = w.file;
}

bool SceneBuilder::readTagAndFlag(Object& o, const Keys& keys, const Where& w, const std::string& label) {
    if (const Json* v = keys.pick("tag")) {
        if (v->is_string())
            o.tag = v->get<std::string>();
        else
            err(w, label, "tag", "must be a string, not " + describeJson(*v));
    }
    bool active = true;
    if (const Json* v = keys.pick("active")) {
        if (v->is_boolean())
            active = v->get<bool>();
        else
            err(w, label, "active", "must be true or false, not " + describeJson(*v));
    }
    return active;
}

// Sets local values, relative to the parent. A key that is absent or wrong leaves that part of the
// transform as the object was created.
void SceneBuilder::setTransform(Object& o, const Keys& keys, const Where& w, const std::string& label) {
    if (const Json* v = keys.pick("position")) {
        Vec3 p;
        std::string why;
        if (readVec(*v, p, false, 0.f, &why))
            o.localPosition = p;
        else
            err(w, label, "position",
                why.empty() ? "must be [x, y] or [x, y, z] numbers, not " + describeJson(*v) : why);
    }
    if (const Json* v = keys.pick("rotation")) {
        float z = 0.f;
        std::string ignored, why;
        Vec3 e;
        // One number is a turn about z, so 90 equals [0, 0, 90]. A number too large for a float
        // falls to the next branch, which reports its size instead of its shape.
        if (v->is_number() && detail::readFloat(*v, z, ignored))
            o.localRotation = Quat::fromEuler({0.f, 0.f, z});
        else if (v->is_number())
            err(w, label, "rotation", detail::describeValue(*v) + " is beyond a float");
        else if (readVec(*v, e, false, 0.f, &why))
            o.localRotation = Quat::fromEuler(e);
        else
            err(w, label, "rotation",
                why.empty() ? "must be degrees about z or [x, y, z], not " + describeJson(*v) : why);
    }
    if (const Json* v = keys.pick("scale")) {
        Vec3 s;
        std::string why;
        // Two numbers need their own case, because readVec() would leave z at 0 and flatten the
        // object: [2, 3] becomes 2, 3, 1. If this read found a number out of range, `why` is set
        // and the value is not read again.
        if (v->is_array() && v->size() == 2 && readVec(*v, s, false, 0.f, &why))
            s.z = 1.f;
        else if (!why.empty() || !readVec(*v, s, true, -1.f, &why)) {
            err(w, label, "scale",
                why.empty() ? "must be a number or [x, y, z], not " + describeJson(*v) : why);
            return;
        }
        o.localScale = s;
    }
}

void SceneBuilder::buildContents(Object& o, const Json& j, const Where& w, bool templ,
                                 const std::string& label) {
    if (auto it = j.find("components"); it != j.end()) {
        if (it->is_array())
            addComponents(o, *it, w);
        else
            err(w, label, "components", "must be an array, not " + describeJson(*it));
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (it->is_array()) {
            // Children inherit the parent's Where, so relative ids anywhere below a use share its
            // prefix. A child that cannot be built is left out and the rest go on.
            for (auto& child : *it) buildObject(child, w, &o, templ);
        } else {
            err(w, label, "children", "must be an array, not " + describeJson(*it));
        }
    }
}

void SceneBuilder::place(Object& o, Object* parent, bool templ, bool active) {
    // Children and templates take their flag at once (their root is dormant); live roots last.
    if (parent || templ)
        o.setActive(active);
    else
        liveRoots_.emplace_back(&o, active);
}

// ---- components and fields ------------------------------------------------------------------

void SceneBuilder::addComponents(Object& o, const Json& list, const Where& w) {
    const std::string label = objectLabel(o);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "components[" + std::to_string(i) + "]";
        if (!list[i].is_object())
            err(w, label, at, "a component must be a JSON object, not " + describeJson(list[i]));
        else
            readComponent(o, list[i], w, at);
    }
}

void SceneBuilder::readComponent(Object& o, const Json& cj, const Where& w, const std::string& at) {
    const std::string label = objectLabel(o);
    auto t = cj.find("type");
    if (t == cj.end() || !t->is_string()) {
        err(w, label, at + ".type", "missing component type");
        return;
    }
    const std::string type = t->get<std::string>();
    const ClassInfo* cls = Registry::instance().find(type);
    if (!cls) {
        err(w, label, at + ".type", "unknown component type '" + type + "'");
        return;
    }
    if (!cls->make) {
        err(w, label, at + ".type", "component type '" + type + "' is abstract");
        return;
    }
    // The component is added now with its default field values; those from the file follow in
    // setFields().
    Component* c = o.addComponent(*cls);
    if (!c) {
        err(w, label, at + ".type", "component type '" + type + "' could not be added");
        return;
    }
    for (auto& [key, value] : cj.items()) {
        if (key == "type" || key == "comment") continue;
        // Every object is still inactive in the hierarchy here, so this flag can be set at once
        // and settles before activate().
        if (key == "enabled") {
            if (value.is_boolean())
                c->setEnabled(value.get<bool>());
            else
                err(w, label, type + ".enabled", "must be true or false, not " + describeJson(value));
            continue;
        }
        // Stores the address of the value, not a copy, so the loaded files must stay in place
        // until setFields() has run. The Where is copied, as the caller's is short-lived.
        if (const FieldInfo* fi = cls->findField(key))
            pending_.push_back({c, fi, &value, w});
        else
            err(w, label, type + "." + key, "unknown field");
    }
}

// Needs build() to have finished, so that ids_ holds objects built after the field was read, and
// belongs before activate(), so awake notices see the values from the file.
void SceneBuilder::setFields() {
    for (const PendingField& p : pending_) {
        IdResolver resolver(ids_, p.where);
        std::string error;
        bool ok = false;
        try {
            // A field without a setter counts as failed and is reported as a bad value. An
            // exception from a setter becomes the error text, so the remaining fields are still
            // set.
            ok = p.field->set && p.field->set(*p.component, *p.value, resolver, error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        const std::string field = p.component->classInfo().name + "." + p.field->name;
        const std::string label = objectLabel(p.component->object());
        // A missed id is reported whatever the setter returned, since it may accept the null it
        // was given. It also goes before the setter's own error, which leaves one line per field.
        if (!resolver.missed.empty())
            err(p.where, label, field, "unknown id '" + resolver.missed + "'");
        else if (!ok)
            err(p.where, label, field,
                error.empty() ? "bad value " + detail::describeValue(*p.value) : error);
    }
}

// ---- activation -----------------------------------------------------------------------------

void SceneBuilder::activate() {
    // Roots wake in the order they were built, each with its hierarchy, after all objects and
    // fields are in place.
    for (auto& [root, active] : liveRoots_) root->setActive(active);
}

// The scene owns the objects, so this drops pointers and destroys nothing.
void SceneBuilder::forget() {
    templateRoots_.clear();
    liveRoots_.clear();
    built_.clear();
}

}  // namespace eng
