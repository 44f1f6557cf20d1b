// The pouring bowl's docking, its two stepped routines and its hand-over to the next bowl.
#include "game/baking/PouringBowl.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "ui/Picture.h"

// Pours batter in two chained routines. Contact locks the bowl, tilts it and glides it into place,
// then StartPouring runs Pour, which grows the stream's fill step by step. A full stream starts
// FillTheCup, which fades the batter in through its alpha, and a full cup rights the bowl and
// schedules the hand-over to nextBowl. The two bool flags end the routines.
ENG_REGISTER(PouringBowl, ToolPattern) {
    r.field("Particle", &PouringBowl::Particle);
    r.field("palcement1", &PouringBowl::palcement1);
    r.field("isPArticledFilled", &PouringBowl::isPArticledFilled);
    r.field("isFirstCupCompleted", &PouringBowl::isFirstCupCompleted);
    r.field("cake", &PouringBowl::cake);
    r.field("nextBowl", &PouringBowl::nextBowl);
    r.op("StartPouring", &PouringBowl::StartPouring);
    r.op("ActiveNextBowl", &PouringBowl::ActiveNextBowl);
    r.op("ActiveNext", &PouringBowl::ActiveNext);
}

void PouringBowl::start() {
    ToolPattern::start();
    // Both flags are registered fields, so a scene could load them as true; left so, each routine
    // would return on its first pass.
    isPArticledFilled = false;
    isFirstCupCompleted = false;
}

void PouringBowl::OnTargetContact() {
    lockTool();
    playRotation(0, true);
    glideTo(palcement1);
    invoke(&PouringBowl::StartPouring, kStep);
}

void PouringBowl::StartPouring() { startRoutine(Pour()); }

eng::Routine PouringBowl::Pour() {
    while (true) {
        if (isPArticledFilled) co_return;
        // Looked up again on each pass, since the stream may vanish during a wait.
        auto* stream = Particle ? Particle->getComponent<ui::Texture>() : nullptr;
        if (!stream) {
            engine().log().error(object().name + ": the stream picture is gone; pouring stops");
            co_return;
        }
        stream->setFillAmount(stream->fillAmount() + kFillStep);
        // The test is strict: a fill exactly equal to kFull takes one more step. Pour then waits
        // once more and leaves through the flag check at the top, so FillTheCup already runs
        // during that last wait.
        if (stream->fillAmount() > kFull) {
            isPArticledFilled = true;
            startRoutine(FillTheCup());
        }
        co_await eng::WaitSeconds{kStepWait};
    }
}

eng::Routine PouringBowl::FillTheCup() {
    while (true) {
        if (isFirstCupCompleted) co_return;
        if (!cake) {
            engine().log().error(object().name + ": the batter picture in the cup is gone; filling stops");
            co_return;
        }
        cake->setAlpha(cake->alpha() + kFillStep);
        if (cake->alpha() > kFull) {
            isFirstCupCompleted = true;
            // Plays the docking tilt back and hides the stream at once, while the bowl itself
            // stays in view for another kStep.
            playRotation(0, false);
            setShown(Particle, false);
            setControllerEnabled(true);
            invoke(&PouringBowl::ActiveNextBowl, kStep);
        }
        co_await eng::WaitSeconds{kStepWait};
    }
}

void PouringBowl::ActiveNextBowl() {
    if (eng::Object* tool = toolObject()) tool->setActive(false);
    setShown(nextBowl, true);
}

// Unlike ActiveNextBowl, this adds a praise cue and leaves the current bowl showing.
void PouringBowl::ActiveNext() {
    if (SoundManager* s = sound()) s->PlayAwsomeSound();
    setShown(nextBowl, true);
}

void PouringBowl::validate(eng::SceneCheck& check) const {
    validateTool(check, 1, 0);
    validateRef(check, palcement1, "palcement1");
    validateRef(check, nextBowl, "nextBowl");
    if (!Particle)
        check.error(*this, "Particle", "must name the stream");
    else if (!Particle->getComponent<ui::Texture>())
        check.error(*this, "Particle", "'" + Particle->name + "' needs a Texture to grow through its fill");
    if (!cake) check.error(*this, "cake", "must name a Texture picture");
}
