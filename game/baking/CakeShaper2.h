// The tray of baked cupcakes: shown when the bake ends, dragged out onto its spot, and 1 s
// later a praise cue and the next button.
#pragma once

#include "engine/Ref.h"
#include "game/baking/CakeTray.h"

class CakeShaper2 : public CakeTray {
    ENG_COMPONENT(CakeShaper2)
public:
    eng::Ref<eng::Object> nextButton;

    void ActiveNextButton();

    void validate(eng::SceneCheck& check) const override;

    static constexpr const char* kSpotTag = "CakeShaperPlacement2";

protected:
    const char* targetTag() const override { return kSpotTag; }
    void scheduleFirstStep() override;
};
