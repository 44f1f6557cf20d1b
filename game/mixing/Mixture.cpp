// The mixer tool: docking, the cross-fade routine and the last hand-over of the table.
#include "game/mixing/Mixture.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/common/Messages.h"
#include "ui/FrameAnimation.h"
#include "ui/Picture.h"

// Runs the mixer from its contact with the bowl to the end of the table. Contact locks the tool
// and sends it to the docking spot; one step later the docked mixer is shown and a routine shifts
// alpha from the ingredient pictures to the batter. The flour's alpha alone decides when that
// ends, and isToolDone then lets the routine return on its next pass.
ENG_REGISTER(Mixture, ToolPattern) {
    r.field("palcement", &Mixture::palcement);
    r.field("mixture", &Mixture::mixture);
    r.field("flour", &Mixture::flour);
    r.field("milk", &Mixture::milk);
    r.field("egg", &Mixture::egg);
    r.field("fruit", &Mixture::fruit);
    r.field("mistureOrignalSprite", &Mixture::mistureOrignalSprite);
    r.op("ActivePlacementItem", &Mixture::ActivePlacementItem);
    r.op("SendMixtureBack", &Mixture::SendMixtureBack);
}

namespace {
// Alphas are stored as set: the fade is not clamped, so egg and fruit go below zero.
void addAlpha(const eng::Ref<ui::Texture>& p, float amount) {
    if (p) p->setAlpha(p->alpha() + amount);
}
}  // namespace

void Mixture::OnTargetContact() {
    engine().log().info("bowl");
    lockTool();
    playRotation(0, true);
    glideTo(palcement);
    // The glide above also lasts kStep (0.7 s), so the swap to the docked mixer comes as the tool
    // arrives.
    invoke(&Mixture::ActivePlacementItem, kStep);
}

void Mixture::ActivePlacementItem() {
    setShown(palcement, true);
    if (auto* own = object().getComponent<ui::Texture>()) own->setEnabled(false);
    if (mixture) mixture->object().setActive(true);
    if (egg) egg->depth = 4;
    if (fruit) fruit->depth = 4;
    startLoop(&SoundManager::PlayMixtureSound);
    startRoutine(StartMixtureAnimation());
}

eng::Routine Mixture::StartMixtureAnimation() {
    while (true) {
        if (isToolDone) co_return;
        // Tested on each pass because the wait below lets other code run in between. Milk, egg and
        // fruit need no test here, as addAlpha skips an empty reference.
        if (!flour || !mixture) {
            engine().log().error(object().name + ": the batter or the flour picture is gone; mixing stops");
            co_return;
        }
        mixture->setAlpha(mixture->alpha() + kBatterStep);
        addAlpha(flour, -kLayerStep);
        addAlpha(milk, -kLayerStep);
        // Starting at alpha 1, egg and fruit reach zero after about 200 steps; the flour needs
        // about 500, by which time they stand near -1.5.
        addAlpha(egg, -kPieceStep);
        addAlpha(fruit, -kPieceStep);
        if (flour->alpha() < kMixed) finishMixing();
        co_await eng::WaitSeconds{kStepWait};
    }
}

void Mixture::finishMixing() {
    stopLoop();
    // Off before the picture is set, or the running animation could replace the resting batter
    // with its next frame.
    if (auto* anim = mixture->object().getComponent<ui::FrameAnimation>()) anim->setEnabled(false);
    mixture->setPicture(mistureOrignalSprite.name);
    mixture->makePixelPerfect();
    isToolDone = true;
    setShown(palcement, false);
    if (auto* own = object().getComponent<ui::Texture>()) {
        own->setEnabled(true);
        own->depth = 9;
    }
    // lockTool left isPress false, so the controller glides the tool home from here on; its box
    // and drag stay disabled.
    setControllerEnabled(true);
    shine();
    if (SoundManager* s = sound()) s->PlayWelldoneSound();
    invoke(&Mixture::SendMixtureBack, kStep);
}

void Mixture::SendMixtureBack() {
    setControllerEnabled(false);
    playPosition(2, true);
    // Tells the table directly instead of through DeactiveItem, so the tool object is not hidden
    // here as a pour tool's is.
    sendMessageUpwards(msg::ActiveNextITem);
}

void Mixture::validate(eng::SceneCheck& check) const {
    // One rotation tween and three position tweens, because the steps play rotation 0 and position
    // 2, counted from zero.
    validateTool(check, 1, 3);
    validateRef(check, palcement, "palcement");
    if (!mixture)
        check.error(*this, "mixture", "must name a Sprite picture");
    else if (!mixture->object().getComponent<ui::FrameAnimation>())
        check.error(*this, "mixture", "'" + mixture->object().name + "' needs a FrameAnimation");
    // The mixing ends when the flour has faded from its start by 0.002 a step: a start above
    // 1 (drawn the same) would only keep the player waiting, or for ever.
    if (!flour)
        check.error(*this, "flour", "must name a Texture picture");
    else if (!(flour->alpha() <= 1.f))
        check.error(*this, "flour",
                    "starts at alpha " + std::to_string(flour->alpha()) + "; the mixing needs at most 1");
    if (!milk) check.error(*this, "milk", "must name a Texture picture");
    if (!egg) check.error(*this, "egg", "must name a Texture picture");
    if (!fruit) check.error(*this, "fruit", "must name a Texture picture");
    if (mistureOrignalSprite.name.empty()) check.error(*this, "mistureOrignalSprite", "must name a picture");
    if (!object().getComponent<ui::Texture>())
        check.error(*this, "", "the mixer's own Texture picture must sit on '" + object().name + "'");
}
