// Tap and press bindings (see eng::Binding): the component that runs its object's bindings on
// the pointer's events, and the call that runs one resolved binding.
#pragma once

#include <vector>

#include "engine/Binding.h"
#include "engine/Component.h"

namespace ui {

// The automation driver's "handler:Op" selector reads these.
class Bindings : public eng::Component {
    ENG_COMPONENT(Bindings)
public:
    std::vector<eng::Binding> bindings;
    void onPointerPress(bool down) override;
    void onPointerClick() override;
    void onDisable() override;
    // Runs every binding of `event` (a tween's end fires Finished here too).
    void fire(eng::BindingEvent event, bool flag = false);
    // Copies the list once at creation, so a first fire in a frame allocates nothing.
    void awake() override;

    // A button (an object with a click binding) answers the finger the moment it is down: its
    // picture shrinks to this share of its size until the finger lifts, unless a Button on it
    // shows a press picture of its own. The box it is tapped through keeps its size.
    static constexpr float kSqueeze = 0.9f;
    bool squeezed() const { return squeezed_; }

private:
    // The list being run, copied into room kept between fires (an outer fire's copy when
    // one fire leads to another on the same component).
    std::vector<eng::Binding> firing_;
    int firingDepth_ = 0;
    bool isButton() const;
    void squeeze(bool down);
    bool squeezed_ = false;
    float restW_ = 0.f, restH_ = 0.f;
};

// Runs one binding now for `owner`, the component that holds it: its resolved operation on
// the first component of the bound class on its target, or its message sent upward from
// `owner`. A binding made in code is resolved here by its names. A missing target, component
// or operation is an error line, and the binding is skipped.
void runBinding(const eng::Binding& b, eng::Component& owner, bool flag);

}  // namespace ui
