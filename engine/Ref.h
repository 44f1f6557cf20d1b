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

    void reset(T* p = nullptr) {
        ptr_ = p;
        life_ = p ? p->lifeToken() : std::weak_ptr<void>();
    }
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

    Object* targetObject() const override;
    void retarget(Object* obj, const Component* oldTarget) override;

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace eng
