// Tap and press bindings to named operations, and the drag component.
#include <memory>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "ui/Button.h"

namespace ui {

namespace {

void logError(const std::string& text) {
    if (eng::hasCurrent()) eng::current().log().error(text);
}

bool knownEvent(const std::string& e) {
    return e == "click" || e == "press" || e == "down" || e == "up" || e == "finished";
}

// The component a binding addresses on `target`: the first of class `component` (or of a class
// derived from it), or with an empty class the first component that has the operation.
eng::Component* boundComponent(const eng::Binding& b, eng::Object& target) {
    if (b.component.empty()) {
        for (auto& c : target.components())
            if (c->classInfo().findOp(b.op)) return c.get();
        return nullptr;
    }
    const eng::ClassInfo* cls = eng::Registry::instance().find(b.component);
    if (!cls) return nullptr;
    for (auto& c : target.components())
        if (c->classInfo().isA(*cls)) return c.get();
    return nullptr;
}

std::string bindingName(const eng::Binding& b) {
    return b.component.empty() ? b.op : b.component + "." + b.op;
}

}  // namespace

ENG_REGISTER(Bindings, eng::Component) { r.field("bindings", &Bindings::bindings); }

ENG_REGISTER(Drag, eng::Component) {}

void runBinding(const eng::Binding& b, bool flag) {
    eng::Object* target = b.target.get();
    if (!target) {
        logError("Binding " + bindingName(b) + ": the target object is missing");
        return;
    }
    eng::Component* comp = boundComponent(b, *target);
    if (!comp) {
        logError("Binding " + bindingName(b) + ": no " +
                 (b.component.empty() ? "component with that operation" : "component " + b.component) +
                 " on '" + target->name + "'");
        return;
    }
    const eng::OpInfo* op = comp->classInfo().findOp(b.op);
    if (!op || !op->call) {
        logError("Binding " + bindingName(b) + ": no operation '" + b.op + "' on " + comp->classInfo().name +
                 " of '" + target->name + "'");
        return;
    }
    op->call(*comp, eng::OpArgs{b.arg.get(), flag, b.number});
}

void validateBinding(const eng::Binding& b, const eng::Component& owner, const std::string& field,
                     eng::SceneCheck& check) {
    if (!knownEvent(b.event))
        check.error(owner, field, "unknown event '" + b.event + "' (click, press, down, up or finished)");
    if (b.op.empty()) {
        check.error(owner, field, "a binding names no operation");
        return;
    }
    eng::Object* target = b.target.get();
    if (!target) {
        check.error(owner, field, "binding " + bindingName(b) + " has no target object");
        return;
    }
    if (!b.component.empty() && !eng::Registry::instance().find(b.component)) {
        check.error(owner, field, "binding " + bindingName(b) + ": unknown class '" + b.component + "'");
        return;
    }
    eng::Component* comp = boundComponent(b, *target);
    if (!comp) {
        check.error(owner, field,
                    "binding " + bindingName(b) + ": '" + eng::objectLabel(*target) + "' has no " +
                        (b.component.empty() ? "component with that operation" : "component " + b.component));
        return;
    }
    if (!comp->classInfo().findOp(b.op))
        check.error(
            owner, field,
            "binding " + bindingName(b) + ": " + comp->classInfo().name + " has no operation '" + b.op + "'");
    // Every signature fits: an object operation without "arg" gets null, which the game's
    // operations accept; flag and number default to false and 0.
}

void Bindings::onPointerPress(bool down) {
    fire("press", down);
    fire(down ? "down" : "up", down);
}

void Bindings::onPointerClick() { fire("click"); }

void Bindings::validate(eng::SceneCheck& check) const {
    for (const eng::Binding& b : bindings) validateBinding(b, *this, "bindings", check);
}

void Bindings::fire(const std::string& event, bool flag) {
    if (!isActiveAndEnabled()) return;
    if (const Button* button = object().getComponent<Button>(); button && !button->isEnabled) return;
    // An operation may change this list or destroy this component: run from a copy and stop
    // once the component is gone.
    const std::vector<eng::Binding> list = bindings;
    const std::weak_ptr<void> life = lifeToken();
    for (const eng::Binding& b : list) {
        if (life.expired()) return;
        if (b.event == event) runBinding(b, flag);
    }
}

void Drag::onPointerDrag(eng::Vec3 worldDelta) {
    if (!isActiveAndEnabled()) return;
    eng::Object& obj = object();
    obj.setPosition(obj.position() + worldDelta);
}

}  // namespace ui
