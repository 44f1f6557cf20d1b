// The flour bag, the milk and the water: one pouring design with a shake or a pouring sound.
#include "game/mixing/PourTool.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "ui/Picture.h"

// Pours one layer into the bowl and clears the tool away. Contact docks the tool, ShakeFlourBag
// starts the stream and the routine, and the routine raises the layer's fill until it passes
// kFull; two delayed calls then take the tool home and hand over. The three concrete tools differ
// only in shakes().
ENG_REGISTER_ABSTRACT(PourTool, ToolPattern) {
    r.field("flourParticle", &PourTool::flourParticle);
    r.field("palcement", &PourTool::palcement);
    r.field("flourBowl", &PourTool::flourBowl);
    r.op("ShakeFlourBag", &PourTool::ShakeFlourBag);
    r.op("SendFlourBack", &PourTool::SendFlourBack);
    r.op("DeactiveItem", &PourTool::DeactiveItem);
}
ENG_REGISTER(FlourFunction, PourTool) {}
ENG_REGISTER(Milk, PourTool) {}
ENG_REGISTER(Water, PourTool) {}

void PourTool::OnTargetContact() {
    engine().log().info("bowl");
    lockTool();
    playRotation(0, true);
    glideTo(palcement);
    invoke(&PourTool::ShakeFlourBag, kStep);
}

void PourTool::ShakeFlourBag() {
    setShown(flourParticle, true);
    if (shakes()) playRotation(1, true);
    if (flourBowl) flourBowl->object().setActive(true);
    if (!shakes()) startLoop(&SoundManager::PlayPouringSound);
    startRoutine(flourFilling());
}

eng::Routine PourTool::flourFilling() {
    while (true) {
        if (isToolDone) co_return;
        if (!flourBowl) {
            engine().log().error(object().name + ": the layer picture is gone; pouring stops");
            co_return;
        }
        flourBowl->setFillAmount(flourBowl->fillAmount() + kFillStep);
        // From an empty layer, 99 steps give about 0.99 and the hundredth about 1; the limit lies
        // just under 1, so a small rounding loss does not cost an extra step.
        if (flourBowl->fillAmount() > kFull) {
            if (shakes())
                stopRotation(1);
            else
                stopLoop();
            playRotation(0, false);
            setControllerEnabled(true);
            invoke(&PourTool::SendFlourBack, kStep);
            setShown(flourParticle, false);
            // Makes the next pass return after one more wait, and keeps OnParentRelease from
            // showing the hand hint again.
            isToolDone = true;
        }
        co_await eng::WaitSeconds{kStepWait};
    }
}

void PourTool::SendFlourBack() {
    // The controller has been pulling the tool home for kStep; it must stop before the tween moves
    // the same position.
    setControllerEnabled(false);
    playPosition(2, true);
    shine();
    if (SoundManager* s = sound()) s->PlayWelldoneSound();
    invoke(&PourTool::DeactiveItem, kStep);
}

void PourTool::validate(eng::SceneCheck& check) const {
    // The shaking bag plays rotations 0 and 1, the others only 0; position 2 needs three tweens.
    validateTool(check, shakes() ? 2 : 1, 3);
    validateRef(check, flourParticle, "flourParticle");
    validateRef(check, palcement, "palcement");
    if (!flourBowl) check.error(*this, "flourBowl", "must name a Texture picture");
}
