// The piping brush loaded with a cream: while its trigger touches the cream on the cupcake
// (tag "Topping"), the cream fades in by 0.01 a physics step; once it is whole the brush goes,
// with a shine burst, the praise cue and the next button.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class ToppingBrush : public eng::Component {
    ENG_COMPONENT(ToppingBrush)
public:
    eng::Ref<eng::Object> nextButton;  // the panel's next button, shown when the cream is whole

    // The hand hint: hidden on a press, back on every release (the brush is never done).
    void OnParentPress(eng::Object* gesture);
    void OnParentRelease(eng::Object* gesture);

    void start() override;
    // A contact counts on every physics step it lasts, its first included.
    void onTriggerEnter(eng::BoxCollider& other) override { brush(other); }
    void onTriggerStay(eng::BoxCollider& other) override { brush(other); }
    void validate(eng::SceneCheck& check) const override;

    static constexpr const char* kTargetTag = "Topping";
    static constexpr float kStep = 0.01f;    // alpha per physics step of contact
    static constexpr float kWhole = 0.999f;  // above this the cream is complete

    bool isToolDone = false;  // cleared on the first run and never set

private:
    void brush(eng::BoxCollider& other);
};
