// The pouring table: asks for an interstitial when it starts and offers two buttons, on to
// the oven or up to the recipe book. The bowls pour on their own (PouringBowl).
#pragma once

#include "game/shell/BasePanel.h"

class PouringScene : public BasePanel {
    ENG_COMPONENT(PouringScene)
public:
    void OnBakingButtonClick();
    // A push, not a pop: the recipe book then stands on the stack a second time.
    void OnBookButtonClick();

    void start() override;
    void validate(eng::SceneCheck& check) const override;
};
