// Selector resolution and object descriptions for the automation driver.
#include "app/Selector.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/BoxCollider.h"
#include "engine/Object.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "ui/Bindings.h"
#include "ui/Drag.h"
#include "ui/Label.h"
#include "ui/Picture.h"

namespace app {

using Json = nlohmann::json;

// Resolves a selector string to an object, a value or an array, and renders such a result as JSON.
// select chooses the form by prefix and hands anything without a known prefix to selectClass. Each
// form searches a fresh depth-first walk from activeObjects, so an index counts in hierarchy order
// among what is active at that moment. A Selection holds raw pointers into the scene, so describe
// must read it before those objects are destroyed. Floats go through tidy on the way out.
Json tidy(float f) { return eng::floatJson(f); }

// Works in place and recurses through arrays and object values, leaving keys, integers and strings
// alone. Each number is narrowed to float first, so a field widened to 0.30000001192092896 comes
// out as 0.3.
void tidyFloats(Json& j) {
    if (j.is_number_float()) {
        j = tidy(static_cast<float>(j.get<double>()));
    } else if (j.is_array() || j.is_object()) {
        for (auto& e : j) tidyFloats(e);
    }
}

namespace {

Json vec(eng::Vec3 v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

// Adds a parent before its children. Testing activeSelf alone is enough because the walk starts at
// a root and reaches a child only through active ancestors.
void collect(eng::Object& o, std::vector<eng::Object*>& out) {
    if (!o.activeSelf()) return;  // nothing below a hidden object is active in the hierarchy
    out.push_back(&o);
    for (const auto& c : o.children()) collect(*c, out);
}

// Takes plain digits only: no sign, no space, not empty. The limit of nine digits keeps the
// largest value at 999999999, which fits an unsigned long of 32 bits, so stoul cannot throw. `out`
// is left untouched on failure.
bool parseIndex(const std::string& text, size_t& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char ch : text)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    out = static_cast<size_t>(std::stoul(text));
    return true;
}

// Also catches separators left over after a selector is split: in "A.b.c" the field part is "b.c",
// and its dot is refused here.
bool isName(const std::string& s) {
    if (s.empty()) return false;
    for (char ch : s)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
    return true;
}

// A binding field as the registry renders it: its event is one of eng::BindingEvent's words.
bool bindingCalls(const Json& b, const std::string& op) {
    if (!b.is_object()) return false;
    auto o = b.find("op");
    if (o == b.end() || !o->is_string() || o->get<std::string>() != op) return false;
    auto e = b.find("event");
    int event = 0;
    // A missing event, or a word the enum does not know, counts as a call; only a recognised event
    // has to pass the tap test.
    if (e == b.end() || !e->is_string() ||
        !eng::EnumTraits<eng::BindingEvent>::info().valueOf(e->get<std::string>(), event))
        return true;
    return eng::isTapEvent(static_cast<eng::BindingEvent>(event));
}

// Whether a tap, click or press binding of `obj` calls `op`.
bool boundTo(const eng::Object& obj, const std::string& op) {
    // Bindings components are read directly from their list. Other components are searched through
    // their reflected fields, where a binding may stand alone or in an array.
    for (const auto& comp : obj.components()) {
        if (auto* b = dynamic_cast<const ui::Bindings*>(comp.get())) {
            for (const auto& bind : b->bindings)
                if (bind.op == op && eng::isTapEvent(bind.event)) return true;
            continue;
        }
        for (const eng::FieldInfo* f : comp->classInfo().allFields()) {
            bool single = f->kind == eng::FieldKind::Binding;
            bool many = f->kind == eng::FieldKind::Array && f->element == eng::FieldKind::Binding;
            // A field without a getter cannot be read, so it is passed over along with fields of
            // other kinds.
            if ((!single && !many) || !f->get) continue;
            Json v = f->get(*comp);
            if (single && bindingCalls(v, op)) return true;
            if (many && v.is_array())
                for (const auto& e : v)
                    if (bindingCalls(e, op)) return true;
        }
    }
    return false;
}

bool isRefKind(eng::FieldKind k) {
    return k == eng::FieldKind::ObjectRef || k == eng::FieldKind::ComponentRef;
}

// Empty references stay in the list as null, so a position here matches the element's index in the
// field. A field with no forEachRef yields an empty list.
std::vector<eng::Object*> refTargets(eng::Component& c, const eng::FieldInfo& f) {
    std::vector<eng::Object*> out;
    if (f.forEachRef) f.forEachRef(c, [&](eng::RefBase& r) { out.push_back(r.targetObject()); });
    return out;
}

// Accepts "op", "op#i" and "op@name". Without an index or a name it takes the first bound object.
bool selectHandler(const eng::Scene& scene, const std::string& rest, Selection& out, std::string& error) {
    std::string op = rest, name;
    size_t index = 0;
    bool byName = false;
    // The '@' is looked for first, so a '#' after it belongs to the name: "buy@Slot#2" looks for
    // an object named "Slot#2".
    if (auto at = rest.find('@'); at != std::string::npos) {
        op = rest.substr(0, at);
        name = rest.substr(at + 1);
        byName = true;
    } else if (auto hash = rest.rfind('#'); hash != std::string::npos) {
        op = rest.substr(0, hash);
        if (!parseIndex(rest.substr(hash + 1), index)) {
            error = "bad index in selector handler:" + rest;
            return false;
        }
    }
    if (!isName(op)) {
        error = "bad operation name in selector handler:" + rest;
        return false;
    }
    size_t seen = 0;
    for (eng::Object* o : activeObjects(scene)) {
        if (!boundTo(*o, op)) continue;
        // `seen` advances only for objects bound to the operation. With "buy#1" the first such
        // object compares 0 with 1 and is passed over, and the second compares 1 with 1 and is
        // taken.
        if (byName ? o->name == name : seen++ == index) {
            out.kind = Selection::Kind::Object;
            out.object = o;
            return true;
        }
    }
    error = "no object active in the hierarchy is bound to " + op +
            (byName  ? " with the name " + name
             : index ? " at index " + std::to_string(index)
                     : "");
    return false;
}

// For "Shop#1.slots[2]" the head is "Shop#1", giving class "Shop" and index 1, and the rest gives
// field "slots" and element 2. The syntax is checked in full before the registry or the scene is
// consulted.
bool selectClass(const eng::Scene& scene, const std::string& sel, Selection& out, std::string& error) {
    // Class[#i][.field[[i]]]
    std::string head = sel, field, elem;
    bool hasField = false, hasElem = false;
    if (auto dot = sel.find('.'); dot != std::string::npos) {
        head = sel.substr(0, dot);
        field = sel.substr(dot + 1);
        hasField = true;
        if (auto br = field.find('['); br != std::string::npos) {
            if (field.back() != ']') {
                error = "bad selector (unclosed '['): " + sel;
                return false;
            }
            // The 2 subtracted stands for the two brackets: "slots[2]" has 8 characters with '['
            // at 5, so one character is taken from position 6. "slots[]" gives empty text, which
            // parseIndex refuses later.
            elem = field.substr(br + 1, field.size() - br - 2);
            field = field.substr(0, br);
            hasElem = true;
        }
    }
    std::string cls = head;
    size_t index = 0;
    if (auto hash = head.find('#'); hash != std::string::npos) {
        cls = head.substr(0, hash);
        if (!parseIndex(head.substr(hash + 1), index)) {
            error = "bad index in selector: " + sel;
            return false;
        }
    }
    size_t elemIndex = 0;
    if (!isName(cls) || (hasField && !isName(field)) || (hasElem && !parseIndex(elem, elemIndex))) {
        error = "bad selector: " + sel;
        return false;
    }
    const eng::ClassInfo* info = eng::Registry::instance().find(cls);
    if (!info) {
        error = "unknown class: " + cls;
        return false;
    }
    auto comps = activeComponents(scene, *info);
    // Also covers a class with no active component, since index 0 is already past the end of an
    // empty list.
    if (index >= comps.size()) {
        error = "no " + cls + (index ? " #" + std::to_string(index) : "") +
                " active in the hierarchy (found " + std::to_string(comps.size()) + ")";
        return false;
    }
    eng::Component& c = *comps[index];
    if (!hasField) {
        out.kind = Selection::Kind::Object;
        out.object = &c.object();
        return true;
    }
    // The lookup uses the component's own class, which may be derived from the one named in the
    // selector.
    const eng::FieldInfo* f = c.classInfo().findField(field);
    if (!f) {
        error = c.classInfo().name + " has no field " + field;
        return false;
    }
    // Reference arrays are kept as object pointers so that describe can expand them; other arrays
    // are kept as JSON values.
    if (f->kind == eng::FieldKind::Array) {
        bool refs = isRefKind(f->element);
        std::vector<eng::Object*> targets;
        Json values = Json::array();
        if (refs) {
            targets = refTargets(c, *f);
        } else if (f->get) {
            values = f->get(c);
            // A getter result that is not an array is treated as an empty one, so the length and
            // index checks below still hold.
            if (!values.is_array()) values = Json::array();
            tidyFloats(values);
        }
        size_t length = refs ? targets.size() : values.size();
        if (!hasElem) {
            out.kind = Selection::Kind::Array;
            out.arrayOfObjects = refs;
            out.objects = std::move(targets);
            out.values = std::move(values);
            return true;
        }
        if (elemIndex >= length) {
            error =
                cls + "." + field + "[" + elem + "] is out of range (length " + std::to_string(length) + ")";
            return false;
        }
        if (refs) {
            out.kind = Selection::Kind::Object;
            out.object = targets[elemIndex];
        } else {
            out.kind = Selection::Kind::Value;
            out.value = values[elemIndex];
        }
        return true;
    }
    if (hasElem) {
        error = cls + "." + field + " is not an array";
        return false;
    }
    // An empty reference is still a successful selection: the object is null and describe writes
    // it as JSON null. Only a wrong selector is an error.
    if (isRefKind(f->kind)) {
        auto targets = refTargets(c, *f);
        out.kind = Selection::Kind::Object;
        out.object = targets.empty() ? nullptr : targets.front();
        return true;
    }
    out.kind = Selection::Kind::Value;
    // A field with no getter reads as JSON null rather than failing.
    out.value = f->get ? f->get(c) : Json();
    tidyFloats(out.value);
    return true;
}

}  // namespace

std::vector<eng::Object*> activeObjects(const eng::Scene& scene) {
    std::vector<eng::Object*> out;
    for (const auto& root : scene.roots()) collect(*root, out);
    return out;
}

// Within one object the components keep their own order, and an object carrying several matching
// components contributes each of them. The '#i' of a class selector therefore counts components,
// not objects.
std::vector<eng::Component*> activeComponents(const eng::Scene& scene, const eng::ClassInfo& cls) {
    std::vector<eng::Component*> out;
    for (eng::Object* o : activeObjects(scene))
        for (const auto& c : o->components())
            if (c->classInfo().isA(cls)) out.push_back(c.get());
    return out;
}

bool select(const eng::Scene& scene, const std::string& sel, Selection& out, std::string& error) {
    // Clears what an earlier call left, so a reused Selection cannot mix two results.
    out = Selection{};
    // Takes the first match in hierarchy order. The text after the prefix serves only the error
    // message here; the comparison itself is in `match`.
    auto byPrefix = [&](const char* prefix, const std::function<bool(const eng::Object&)>& match,
                        const char* what) {
        std::string value = sel.substr(std::char_traits<char>::length(prefix));
        for (eng::Object* o : activeObjects(scene)) {
            if (match(*o)) {
                out.kind = Selection::Kind::Object;
                out.object = o;
                return true;
            }
        }
        error = std::string("no object active in the hierarchy ") + what + " " + value;
        return false;
    };
    if (sel.rfind("tag:", 0) == 0) {
        std::string tag = sel.substr(4);
        return byPrefix(
            "tag:", [&](const eng::Object& o) { return o.tag == tag; }, "carries the tag");
    }
    if (sel.rfind("name:", 0) == 0) {
        std::string name = sel.substr(5);
        return byPrefix(
            "name:", [&](const eng::Object& o) { return o.name == name; }, "is named");
    }
    if (sel.rfind("handler:", 0) == 0) return selectHandler(scene, sel.substr(8), out, error);
    if (sel.empty()) {
        error = "empty selector";
        return false;
    }
    // An unknown prefix such as "foo:x" ends up here and is refused as a bad selector, because
    // isName does not allow a colon.
    return selectClass(scene, sel, out, error);
}

Json describe(const eng::Object& obj) {
    Json j;
    j["name"] = obj.name;
    j["tag"] = obj.tag;
    j["activeSelf"] = obj.activeSelf();
    // Differs from activeSelf when an ancestor is hidden: the object's own flag is then true and
    // this one false.
    j["active"] = obj.activeInHierarchy();
    j["position"] = vec(obj.position());
    j["localPosition"] = vec(obj.localPosition);
    j["rotation"] = vec(obj.rotation().toEuler());
    j["scale"] = vec(obj.localScale);
    j["children"] = obj.childCount();
    Json comps = Json::array();
    for (const auto& c : obj.components()) comps.push_back(c->classInfo().name);
    j["components"] = comps;
    // The keys below appear only when the object has the component, so a client must test for them
    // before reading.
    if (auto* p = obj.getComponent<ui::Picture>()) {
        j["picture"] = p->pictureName();
        j["alpha"] = tidy(p->alpha());
        j["fill"] = tidy(p->fillAmount());
        j["depth"] = p->depth;
        j["mirrored"] = p->mirrored;
        j["pictureEnabled"] = p->enabled();
        j["size"] = {tidy(p->width), tidy(p->height)};
    }
    if (auto* l = obj.getComponent<ui::Label>()) j["text"] = l->text;
    if (auto* b = obj.getComponent<eng::BoxCollider>()) j["colliderEnabled"] = b->enabled();
    if (auto* d = obj.getComponent<ui::Drag>()) j["dragEnabled"] = d->enabled();
    // The game's tool controller, read by name so the driver needs no game header.
    if (const eng::ClassInfo* tc = eng::Registry::instance().find("ToolController")) {
        if (eng::Component* c = obj.getComponent(*tc)) {
            j["controllerEnabled"] = c->enabled();
            // The key is left out when the controller's class has no readable field of this name.
            if (const eng::FieldInfo* f = c->classInfo().findField("isPress"); f && f->get)
                j["isPress"] = f->get(*c);
        }
    }
    return j;
}

Json describe(const Selection& s) {
    Json j;
    switch (s.kind) {
        case Selection::Kind::Object:
            j["object"] = s.object ? describe(*s.object) : Json();
            break;
        case Selection::Kind::Value:
            j["value"] = s.value;
            break;
        case Selection::Kind::Array: {
            Json items = Json::array();
            if (s.arrayOfObjects) {
                // Null entries are written as JSON null instead of being dropped, so positions in
                // "items" agree with "length" and with element selectors.
                for (eng::Object* o : s.objects) items.push_back(o ? describe(*o) : Json());
                j["length"] = s.objects.size();
            } else {
                items = s.values;
                j["length"] = s.values.size();
            }
            j["items"] = items;
            break;
        }
    }
    return j;
}

}  // namespace app
