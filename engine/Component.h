// Base of every behaviour on a scene object: lifecycle notices, timed calls by name,
// upward messages, stepped routines and pointer/contact notices.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Math.h"
#include "engine/Message.h"
#include "engine/Registry.h"

namespace eng {

class Object;
class Engine;
class BoxCollider;
class Routine;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Every concrete class declares ENG_COMPONENT(Class) and registers itself with ENG_REGISTER.
    virtual const ClassInfo& classInfo() const = 0;
    static const ClassInfo& staticClass();

    Object& object() const { return *object_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    // Enabling an active component sends onEnable (and its first run comes before its next
    // update); disabling sends onDisable. Routines keep running; timed calls keep going.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Timed calls (rule 3), scheduled through the member function of a registered operation:
    //   invoke(&Egg::BreakEggs, 0.7f);
    // The call runs the operation of that name after `delay` game seconds, so scheduling
    // stays by name: a cancel by name, or a scene-bound name, reaches it too. A misspelt
    // member does not compile; one that is not registered logs an error and schedules nothing.
    template <class F>
    requires std::is_member_function_pointer_v<F>
    void invoke(F op, float delay) {
        if (const OpInfo* o = typedOp(OpKey::of(op), "invoke")) invoke(o->name, delay);
    }
    template <class F>
    requires std::is_member_function_pointer_v<F>
    bool isInvoking(F op) const {
        const OpInfo* o = typedOp(OpKey::of(op), "isInvoking");
        return o && isInvoking(o->name);
    }
    template <class F>
    requires std::is_member_function_pointer_v<F>
    void cancelInvoke(F op) {
        if (const OpInfo* o = typedOp(OpKey::of(op), "cancelInvoke")) cancelInvoke(o->name);
    }
    // The same by name, for names that come from data (the engine, the driver, tests):
    // runs operation `op` of this component (a no-argument operation of its class registry)
    // after `delay` game seconds. Unknown names log an error when due.
    void invoke(std::string_view op, float delay);
    bool isInvoking(std::string_view op) const;
    void cancelInvoke(std::string_view op);
    void cancelInvoke();  // every timed call of this component

    // Upward message (rule 4): runs every no-argument operation named like the message on
    // every component of this object and each ancestor, skipping objects that are not active
    // in the hierarchy. Game code sends declared messages (engine/Message.h).
    void sendMessageUpwards(const Message& message) { sendMessageUpwards(message.name()); }
    void sendMessageUpwards(std::string_view op);

    // Starts a stepped routine owned by this component (see engine/Routine.h).
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Lifecycle notices (rule 1): override what the component needs.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    // Runs after the routine steps for components the engine was given with addLateUpdate.
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contact notices for trigger colliders on this object (rule 7).
    virtual void onTriggerEnter(BoxCollider& /*other*/) {}
    virtual void onTriggerStay(BoxCollider& /*other*/) {}

    // Pointer notices for the object whose collider took the touch (rule 8).
    virtual void onPointerPress(bool /*down*/) {}
    virtual void onPointerClick() {}
    // World-space motion of the pointer since the last frame while this object is pressed.
    virtual void onPointerDrag(Vec3 /*worldDelta*/) {}
    // Screen-space hover (window mode only).
    virtual void onPointerHover(bool /*over*/) {}

    // Drawing depth that this component gives its object for drawing and touch order.
    virtual bool drawDepth(int& /*depth*/) const { return false; }

    // Load-time check of what the component's run-time code will address; report problems
    // with check.error(field, message). The scene refuses to start on any error.
    virtual void validate(class SceneCheck& /*check*/) const {}

    // Called on the copy after a template copy, once every field has been copied and remapped.
    virtual void afterCopy(const Component& /*source*/) {}

    const std::shared_ptr<void>& lifeToken() const { return life_; }

private:
    friend class Object;
    friend class Scene;
    // The registered operation of this component's class (or a base) with that member
    // function, or null with an error line naming `what`.
    const OpInfo* typedOp(const OpKey& key, const char* what) const;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;
    bool firstRunQueued_ = false;
    std::shared_ptr<void> life_;
};

}  // namespace eng

// Components are used with their objects: one include gives both.
#include "engine/Object.h"
