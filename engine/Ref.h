// Non-owning references to scene objects and components that read as empty once
// the engine has destroyed their target, so a stale scene reference never crashes.
#pragma once

#include <memory>

namespace eng {

class Object;
class Component;

// Shared base so template copies can remap any reference field without knowing its type.
class RefBase {
public:
    virtual ~RefBase() = default;
    // The scene object the reference designates (a component's own object), or null.
    virtual Object* targetObject() const = 0;
    // The component the reference designates (null for object references or when empty).
    virtual Component* targetComponent() const = 0;
    // Points the reference at the same kind of target on `obj` (null empties it).
    // For component references: the component at the same index among obj's components
    // of that class as `oldTarget` had on its object.
    virtual void retarget(Object* obj, const Component* oldTarget) = 0;
};

template <class T>
class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }  // NOLINT: implicit by design, like a pointer

    void reset(T* p = nullptr);
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

    // These work for a T that is only declared where the reference is kept: what needs the
    // full class is captured when the reference is set.
    Object* targetObject() const override { return life_.expired() ? nullptr : object_; }
    Component* targetComponent() const override { return life_.expired() ? nullptr : component_; }
    void retarget(Object* obj, const Component* oldTarget) override {
        if (!obj) {
            reset();
        } else if (retarget_) {
            retarget_(*this, obj, oldTarget ? oldTarget : targetComponent());
        }
    }

private:
    static void retargetTo(Ref& r, Object* obj, const Component* oldTarget);

    T* ptr_ = nullptr;
    Object* object_ = nullptr;
    Component* component_ = nullptr;
    void (*retarget_)(Ref&, Object*, const Component*) = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace eng

// Ref<T>'s look-ups need Object and Component complete: see RegistryBuilderImpl.h.
