// A bowl of batter on the pouring table: dropped on the mould it glides to its pouring spot
// and tilts, the stream grows, the batter in its cup fades in, the bowl tilts back and glides
// home, and 0.7 s after the cup is full the next object of the chain takes its place.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/mixing/ToolPattern.h"

namespace ui {
class Texture;
}

class PouringBowl : public ToolPattern {
    ENG_COMPONENT(PouringBowl)
public:
    eng::Ref<eng::Object> Particle;    // the stream, grown through its picture's fill
    eng::Ref<eng::Object> palcement1;  // where the bowl pours from
    bool isPArticledFilled = false;    // the stream is full: ends Pour
    bool isFirstCupCompleted = false;  // the cup is full: ends FillTheCup
    eng::Ref<ui::Texture> cake;        // the batter in the cup, faded in through its alpha
    eng::Ref<eng::Object> nextBowl;    // shown when this bowl is done

    // The bowl is draggable as the scene sets it up: nothing to arm.
    void ActiveToolController() override {}
    void StartPouring();
    eng::Routine Pour();
    eng::Routine FillTheCup();
    // The hand-over: this bowl goes, the next object of the chain comes.
    void ActiveNextBowl();
    // For the scene to bind: a praise cue and the next object of the chain.
    void ActiveNext();

    void start() override;
    void validate(eng::SceneCheck& check) const override;

    static constexpr const char* kMouldTag = "CakeShaper";
    static constexpr float kFillStep = 0.05f;  // stream fill and batter alpha per step
    static constexpr float kFull = 0.999f;
    static constexpr float kStepWait = 0.0001f;  // in practice one step a frame

protected:
    const char* targetTag() const override { return kMouldTag; }
    void OnTargetContact() override;
};
