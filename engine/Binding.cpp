// Bindings: their event words, their scene-file form, and their resolution to a class and a
// registered operation when the scene loads.
#include "engine/Binding.h"

#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"

namespace eng {

// Turns a binding written in the scene into an operation that can run without looking up names.
// readBinding parses the JSON object first. Once the scene's fields are set, resolveBindings
// visits the bindings of a component and resolveBinding stores the class and operation found on
// the target. When the binding runs, boundComponent searches the target's components again using
// those stored classes. Errors come back as text and resolveBindings reports them with the field
// name and label. A binding that sends a message skips the target search and keeps its bound
// fields null.
const EnumInfo& EnumTraits<BindingEvent>::info() {
    static const EnumInfo words = EnumInfo::of<BindingEvent>({{"click", BindingEvent::Click},
                                                              {"press", BindingEvent::Press},
                                                              {"down", BindingEvent::Down},
                                                              {"up", BindingEvent::Up},
                                                              {"finished", BindingEvent::Finished}},
                                                             "event");
    return words;
}

std::string Binding::label() const {
    if (message) return std::string(message->name());
    return component.empty() ? op : component + "." + op;
}

namespace {

// The class that registered `op` among `cls` and its bases.
const ClassInfo* ownerOf(const ClassInfo& cls, const OpInfo* op) {
    // Compares addresses, not names, so `op` must point into the ops list of `cls` or a base. A
    // copied OpInfo would match nothing and give null.
    for (const ClassInfo* c = &cls; c; c = c->base)
        for (const OpInfo& o : c->ops)
            if (&o == op) return c;
    return nullptr;
}

}  // namespace

// The bound fields are written together just before success, so a failed call leaves them as they
// were.
bool resolveBinding(Binding& b, std::string& error) {
    if (b.message) return true;
    if (b.op.empty()) {
        error = "names no operation";
        return false;
    }
    Object* target = b.target.get();
    if (!target) {
        error = "has no target object";
        return false;
    }
    const ClassInfo* named = nullptr;
    // The assignment runs only when a component is given. With an empty name `named` stays null,
    // which later means that the operation alone picks the component.
    if (!b.component.empty() && !(named = Registry::instance().find(b.component))) {
        error = "unknown class '" + b.component + "'";
        return false;
    }
    for (auto& c : target->components()) {
        const ClassInfo& cls = c->classInfo();
        // With a named class, components outside it are skipped. Without one, components lacking
        // the operation are skipped.
        if (named ? !cls.isA(*named) : !cls.findOp(b.op)) continue;
        const OpInfo* op = cls.findOp(b.op);
        // The first component that passes the filter decides. If two components fit the named
        // class and the first lacks the operation, the result is an error and the second is not
        // tried.
        if (!op || !op->call) {
            error = cls.name + " has no operation '" + b.op + "'";
            return false;
        }
        // Every signature fits: an object operation without "arg" gets null, which the game's
        // operations accept; flag and number default to false and 0.
        b.opClass = ownerOf(cls, op);
        // Without a named class the owner of the operation stands in, so boundComponent always has
        // a class to filter by.
        b.boundClass = named ? named : b.opClass;
        b.boundOp = op;
        return true;
    }
    error = "'" + objectLabel(*target) + "' has no " +
            (named ? "component " + b.component : std::string("component with that operation"));
    return false;
}

// Searches on each call because the binding stores classes, not a component pointer, so a copy
// aimed at another object finds that object's own component. Bindings that send a message are
// never resolved and get null here.
Component* boundComponent(const Binding& b, std::string& error) {
    Object* target = b.target.get();
    if (!target || !b.resolved()) {
        error = target ? "not resolved" : "the target object is missing";
        return nullptr;
    }
    for (auto& c : target->components()) {
        const ClassInfo& cls = c->classInfo();
        if (!cls.isA(*b.boundClass)) continue;
        // The named class may be a base of the one that registered the operation. If Base is named
        // but Derived registered it, a plain Base component passes the first test and must be
        // stopped here, since the operation cannot run on it.
        if (cls.isA(*b.opClass)) return c.get();
        error = cls.name + " of '" + target->name + "' has no operation '" + b.op + "'";
        return nullptr;
    }
    error =
        "no " +
        (b.component.empty() ? std::string("component with that operation") : "component " + b.component) +
        " on '" + target->name + "'";
    return nullptr;
}

void resolveBindings(Component& c, SceneCheck& check) {
    for (const FieldInfo* f : c.classInfo().allFields()) {
        if (!f->forEachBinding) continue;
        // The callback takes the binding by reference, so the resolved classes land in the
        // component's own field. An error does not end the loop, and one pass reports every
        // binding that fails.
        f->forEachBinding(c, [&](Binding& b) {
            std::string error;
            if (!resolveBinding(b, error)) check.error(c, f->name, "binding " + b.label() + ": " + error);
        });
    }
}

namespace detail {

bool readBinding(const Json& v, RefResolver& resolver, Binding& out, std::string& error) {
    if (!v.is_object()) {
        error = "expected a binding object {\"event\", \"target\", \"component\", \"op\", ...}, not " +
                describeValue(v);
        return false;
    }
    // Parsing fills a local binding that is moved to `out` only at the end, so input that fails
    // leaves `out` untouched.
    Binding b;
    for (auto& [key, value] : v.items()) {
        std::string inner;
        bool ok = true;
        if (key == "event") {
            int n = 0;
            ok = readEnum(value, EnumTraits<BindingEvent>::info(), n, inner);
            b.event = static_cast<BindingEvent>(n);
        } else if (key == "component")
            ok = readString(value, b.component, inner);
        else if (key == "op")
            ok = readString(value, b.op, inner);
        else if (key == "message") {
            std::string name;
            ok = readString(value, name, inner);
            // The lookup result is stored and tested at once. An unknown name must fail here,
            // because a null message would make this look like an ordinary binding.
            if (ok && !(b.message = Message::find(name))) {
                inner = "unknown message '" + name + "'";
                ok = false;
            }
        } else if (key == "number")
            ok = readInt(value, b.number, inner);
        else if (key == "target" || key == "arg") {
            Object* o = nullptr;
            ok = readObject(value, resolver, o, inner);
            (key == "target" ? b.target : b.arg).reset(o);
        } else if (key == "comment")
            continue;
        else {
            error = "unknown binding key '" + key + "'";
            return false;
        }
        if (!ok) {
            error = key + ": " + inner;
            return false;
        }
    }
    // Checked after the loop because the keys can come in any order. `arg` and `number` are still
    // accepted beside a message.
    if (b.message && (b.target || !b.component.empty() || !b.op.empty())) {
        error = "a binding sends its message upward: it names no target, component or op";
        return false;
    }
    out = std::move(b);
    return true;
}

Json bindingJson(const Binding& b) {
    Json j{{"event", enumJson(EnumTraits<BindingEvent>::info(), static_cast<int>(b.event))},
           {"target", objectName(b.target.get())},
           {"component", b.component},
           {"op", b.op},
           {"arg", objectName(b.arg.get())},
           {"number", b.number}};
    // The key is written only for a binding that has a message, so its absence marks an ordinary
    // one.
    if (b.message) j["message"] = std::string(b.message->name());
    return j;
}

}  // namespace detail

}  // namespace eng
