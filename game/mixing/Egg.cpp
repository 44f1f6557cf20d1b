// The egg tool's chain: knock on the rim, move over the bowl, break, egg in the bowl.
#include "game/mixing/Egg.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "ui/FrameAnimation.h"
#include "ui/Picture.h"

// Runs the egg as a chain of delayed calls: contact glides it to palcement1, a knocking tween and
// looping sound follow, then it glides to palcement2, plays its frames and reveals eggInBowl.
// DeactiveItem comes two kStep waits plus 0.5 + 0.35 + 0.5 = 1.35 s after contact. A step
// schedules only its successor, so leaving out an invoke would end the chain there.
ENG_REGISTER(Egg, ToolPattern) {
    r.field("palcement1", &Egg::palcement1);
    r.field("palcement2", &Egg::palcement2);
    r.field("eggInBowl", &Egg::eggInBowl);
    r.op("BreakEggs", &Egg::BreakEggs);
    r.op("SendEggToPlacement2", &Egg::SendEggToPlacement2);
    r.op("PlayEggAnimation", &Egg::PlayEggAnimation);
    r.op("StopEggAnimation", &Egg::StopEggAnimation);
    r.op("DeactiveItem", &Egg::DeactiveItem);
}

void Egg::OnTargetContact() {
    engine().log().info("bowl");
    lockTool();
    glideTo(palcement1);
    invoke(&Egg::BreakEggs, kStep);
}

void Egg::BreakEggs() {
    playPosition(2, true);
    startLoop(&SoundManager::PlayEggBreakingSound);
    invoke(&Egg::SendEggToPlacement2, kKnockSeconds);
}

void Egg::SendEggToPlacement2() {
    // The loop begun in BreakEggs has no other stop among these steps, and the knock tween must
    // end before the glide so that both don't move the egg at once.
    stopLoop();
    stopPosition(2);
    glideTo(palcement2);
    invoke(&Egg::PlayEggAnimation, kStep);
}

void Egg::PlayEggAnimation() {
    if (auto* anim = object().getComponent<ui::FrameAnimation>()) anim->play();
    invoke(&Egg::StopEggAnimation, kBreakSeconds);
}

void Egg::StopEggAnimation() {
    if (auto* anim = object().getComponent<ui::FrameAnimation>()) anim->setEnabled(false);
    setShown(eggInBowl, true);
    shine();
    invoke(&Egg::DeactiveItem, 0.5f);
}

void Egg::validate(eng::SceneCheck& check) const {
    validateTool(check, 0, 3);
    validateRef(check, palcement1, "palcement1");
    validateRef(check, palcement2, "palcement2");
    validateRef(check, eggInBowl, "eggInBowl");
    if (!object().getComponent<ui::FrameAnimation>())
        check.error(*this, "", "the egg needs its breaking FrameAnimation on '" + object().name + "'");
}
