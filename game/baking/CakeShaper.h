// The tray of filled cups: dragged into the oven, it glides in, and 1 s later the door
// closes for good and oven button 1 is unlocked.
#pragma once

#include "engine/Ref.h"
#include "game/baking/CakeTray.h"

class CakeShaper : public CakeTray {
    ENG_COMPONENT(CakeShaper)
public:
    eng::Ref<eng::Object> doorOpen;
    eng::Ref<eng::Object> doorClosed;
    eng::Ref<eng::Object> buttonGesture1;  // hand hint over oven button 1

    void CloseTheDoor();

    void validate(eng::SceneCheck& check) const override;

    static constexpr const char* kOvenTag = "Oven";

protected:
    const char* targetTag() const override { return kOvenTag; }
    void scheduleFirstStep() override;
};
