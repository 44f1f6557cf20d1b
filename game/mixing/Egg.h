// The egg: docks at the bowl's rim, knocks while the cracking sound plays, moves over the
// bowl, breaks, and leaves the egg in the bowl with a shine.
#pragma once

#include "engine/Ref.h"
#include "game/mixing/ToolPattern.h"

class Egg : public ToolPattern {
    ENG_COMPONENT(Egg)
public:
    eng::Ref<eng::Object> palcement1;  // first docking spot, on the rim
    eng::Ref<eng::Object> palcement2;  // where the egg breaks
    eng::Ref<eng::Object> eggInBowl;

    void BreakEggs();
    void SendEggToPlacement2();
    void PlayEggAnimation();
    void StopEggAnimation();

    void validate(eng::SceneCheck& check) const override;

    static constexpr float kKnockSeconds = 0.5f;
    static constexpr float kBreakSeconds = 0.35f;

protected:
    void OnTargetContact() override;
};
