// The fruit bowl's chain of five steps after docking.
#include "game/mixing/BowlFruit.h"

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"

// Plays the fruit bowl as a chain of timed calls in which a step schedules its successor through
// invoke. Contact with the target starts it, and DeactiveItem closes it five kStep waits later.
// The steps check no shared flag, so their order rests on these delays alone.
ENG_REGISTER(BowlFruit, ToolPattern) {
    r.field("palcement", &BowlFruit::palcement);
    r.field("FruitInBowl", &BowlFruit::FruitInBowl);
    r.field("fruit", &BowlFruit::fruit);
    r.op("Resetbowl", &BowlFruit::Resetbowl);
    r.op("PlayOtherTween", &BowlFruit::PlayOtherTween);
    r.op("ActiveBowlFruit", &BowlFruit::ActiveBowlFruit);
    r.op("ActiveToolControler", &BowlFruit::ActiveToolControler);
    r.op("SendBowlBack", &BowlFruit::SendBowlBack);
    r.op("DeactiveItem", &BowlFruit::DeactiveItem);
}

void BowlFruit::OnTargetContact() {
    lockTool();
    glideTo(palcement);
    playRotation(0, true);
    invoke(&BowlFruit::Resetbowl, kStep);
}

void BowlFruit::Resetbowl() {
    playPositionOf(fruit.get(), 0, true);
    // Both timers start now. PlayOtherTween schedules nothing itself, so the chain runs on through
    // ActiveBowlFruit.
    invoke(&BowlFruit::ActiveBowlFruit, kStep);
    invoke(&BowlFruit::PlayOtherTween, kSecondTween);
}

void BowlFruit::PlayOtherTween() { playPositionOf(fruit.get(), 1, true); }

void BowlFruit::ActiveBowlFruit() {
    // Both changes happen in one call, so the fruit passes from the moving object to the one in
    // the bowl without a gap.
    setShown(FruitInBowl, true);
    setShown(fruit, false);
    playRotation(0, false);
    invoke(&BowlFruit::ActiveToolControler, kStep);
}

void BowlFruit::ActiveToolControler() {
    setControllerEnabled(true);
    invoke(&BowlFruit::SendBowlBack, kStep);
}

void BowlFruit::SendBowlBack() {
    playPosition(1, false);
    shine();
    invoke(&BowlFruit::DeactiveItem, kStep);
}

void BowlFruit::validate(eng::SceneCheck& check) const {
    validateTool(check, 1, 2);
    validateRef(check, palcement, "palcement");
    validateRef(check, FruitInBowl, "FruitInBowl");
    validateRef(check, fruit, "fruit");
    // Tweens 0 and 1 are both played, hence two; the null test guards the dereference.
    if (fruit && positionCount(*fruit) < 2)
        check.error(*this, "fruit", "'" + fruit->name + "' needs 2 position tweens");
}
