// A tap, press or end-of-tween binding set in the scene, and how it is resolved to the class
// and the operation it calls when the scene loads, so running it looks up no names.
#pragma once

#include <string>

#include "engine/Ref.h"

namespace eng {

struct ClassInfo;
struct EnumInfo;
struct OpInfo;
class Message;
class Component;
class SceneCheck;

template <class E>
struct EnumTraits;

// When a binding runs: Click (a tap completed over the object), Press (down and up, passes
// the bool), Down (the press went down), Up (the press was lifted), Finished (a tween played
// once reached its end, passes its direction). The scene words are in Binding.cpp.
enum class BindingEvent { Click, Press, Down, Up, Finished };

template <>
struct EnumTraits<BindingEvent> {
    static const EnumInfo& info();
};

// Every event but a tween's end comes from a touch.
constexpr bool isTapEvent(BindingEvent e) { return e != BindingEvent::Finished; }

// When `event` happens on the binding's object, operation `op` of the first component of class
// `component` (or of a class derived from it; empty: the first component that has the
// operation) on object `target` runs, with `arg` (an object) and `number` as arguments where
// the operation takes them. A binding that names a declared `message` instead sends it upward
// from the component that holds the binding.
struct Binding {
    BindingEvent event = BindingEvent::Click;
    Ref<Object> target;
    std::string component;
    std::string op;
    Ref<Object> arg;
    int number = 0;
    const Message* message = nullptr;

    // Filled when the scene loads (template copies carry them): the class whose component
    // runs the operation, and the operation with the class that registered it.
    const ClassInfo* boundClass = nullptr;
    const OpInfo* boundOp = nullptr;
    const ClassInfo* opClass = nullptr;

    bool resolved() const { return boundOp != nullptr; }
    // Names nothing to run (a binding field the scene left out).
    bool unset() const { return !message && !target && component.empty() && op.empty(); }
    // "Class.Op", "Op" or the message's name, for error lines.
    std::string label() const;
};

// Finds the class and the operation `b` names on its target and fills its bound fields;
// false with `error` (which does not repeat the binding's label) when the target, the class
// or the operation is missing. A message binding is already complete.
bool resolveBinding(Binding& b, std::string& error);

// The component of `b`'s target that runs its resolved operation, or null with `error`.
Component* boundComponent(const Binding& b, std::string& error);

// Resolves every binding in the fields of `c`, reporting what does not resolve (the scene
// loader runs it once every field of the scene is set).
void resolveBindings(Component& c, SceneCheck& check);

}  // namespace eng
