// One run's state outside its scene objects: the engine, and the once-per-run values the
// layers above keep here (the art library in use, the single-instance references, the
// shell's hooks). The engine owns its context. One context is current at a time, made so
// explicitly with setCurrentContext, so a test makes a fresh engine instead of resetting
// class-level state.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Engine;

class Context {
public:
    explicit Context(Engine& engine) : engine_(engine) {}
    // A context going away stops being current.
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Engine& engine() const { return engine_; }

    // This context's value of type T, made with T's default on first use. Each type is one
    // value: give each its own small struct (see engine/PerContext.h).
    template <class T>
    T& value() {
        const size_t i = slotOf<T>();
        if (i >= slots_.size()) slots_.resize(i + 1);
        if (!slots_[i]) slots_[i] = std::make_unique<Slot<T>>();
        return static_cast<Slot<T>&>(*slots_[i]).value;
    }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot final : SlotBase {
        T value{};
    };
    // The program's numbering of value types: fixed once given, the same for every context.
    static size_t nextSlot();
    template <class T>
    static size_t slotOf() {
        static const size_t i = nextSlot();
        return i;
    }

    Engine& engine_;
    std::vector<std::unique_ptr<SlotBase>> slots_;
};

// The current context, or null when none is.
Context* currentContext();
// Makes `context` current (null: none).
void setCurrentContext(Context* context);

}  // namespace eng
