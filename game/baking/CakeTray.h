// What the oven's two trays share: no arming, and a docking that shrinks or grows the tray
// with its first scale tween while it glides to its spot, its first own step 1 s after the
// contact.
#pragma once

#include "engine/Ref.h"
#include "game/mixing/ToolPattern.h"

class CakeTray : public ToolPattern {
    ENG_COMPONENT(CakeTray)
public:
    eng::Ref<eng::Object> palcement;  // where the tray rests once docked

    // The first run only clears isToolDone: the oven panel decides when a tray can be dragged.
    void start() override;
    void validate(eng::SceneCheck& check) const override;

    static constexpr float kFirstStepDelay = 1.f;

protected:
    void OnTargetContact() override;
    // Schedules the tray's first own step after kFirstStepDelay.
    virtual void scheduleFirstStep() = 0;
};
