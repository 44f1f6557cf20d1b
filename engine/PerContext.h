// Class-level values kept once per context, so each run of the game (each test's fresh
// engine) starts from their defaults:
//   static inline eng::ContextRef<GameNavigationController> instance;
//   static inline eng::ContextFlag<Singleton<T>> applicationIsQuitting;
// With no current context a read sees the default and a write goes nowhere.
#pragma once

#include "engine/Context.h"
#include "engine/Ref.h"

namespace eng {

// The current context's value of T under `Key` (null with no current context).
template <class T, class Key = T>
class PerContext {
public:
    static T* here() {
        Context* c = currentContext();
        return c ? &c->value<Slot>().value : nullptr;
    }

private:
    struct Slot {
        T value{};
    };
};

// A reference to the one T of the current context, read and set like a Ref<T>.
template <class T, class Key = T>
class ContextRef {
public:
    T* get() const {
        const Ref<T>* r = PerContext<Ref<T>, Key>::here();
        return r ? r->get() : nullptr;
    }
    void reset(T* p = nullptr) const {
        if (Ref<T>* r = PerContext<Ref<T>, Key>::here()) r->reset(p);
    }
    ContextRef& operator=(T* p) {
        reset(p);
        return *this;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

// A flag of the current context, false until set.
template <class Key>
class ContextFlag {
public:
    operator bool() const {  // NOLINT: reads like the bool it stands for
        const bool* f = PerContext<bool, Key>::here();
        return f && *f;
    }
    ContextFlag& operator=(bool on) {
        if (bool* f = PerContext<bool, Key>::here()) *f = on;
        return *this;
    }
};

}  // namespace eng
