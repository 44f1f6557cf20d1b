// The pour-in tools (flour bag, milk, water): dock over the bowl, pour until the layer is full,
// turn back, glide home and go away with a shine and a praise cue.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/mixing/ToolPattern.h"

namespace ui {
class Texture;
}

class PourTool : public ToolPattern {
    ENG_COMPONENT(PourTool)
public:
    eng::Ref<eng::Object> flourParticle;  // the stream, shown while pouring
    eng::Ref<eng::Object> palcement;      // where the tool docks
    eng::Ref<ui::Texture> flourBowl;      // the layer in the bowl, grown through its fill

    void ShakeFlourBag();
    eng::Routine flourFilling();
    void SendFlourBack();

    void validate(eng::SceneCheck& check) const override;

    static constexpr float kFillStep = 0.01f;
    static constexpr float kFull = 0.999f;
    static constexpr float kStepWait = 0.01f;

protected:
    void OnTargetContact() override;
    // The flour bag shakes while it pours; milk and water sound instead.
    virtual bool shakes() const = 0;
};

class FlourFunction : public PourTool {
    ENG_COMPONENT(FlourFunction)
protected:
    bool shakes() const override { return true; }
};

class Milk : public PourTool {
    ENG_COMPONENT(Milk)
protected:
    bool shakes() const override { return false; }
};

class Water : public PourTool {
    ENG_COMPONENT(Water)
protected:
    bool shakes() const override { return false; }
};
