// The second tray's own step: praise, and the way on to the cup tray.
#include "game/baking/CakeShaper2.h"

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"

ENG_REGISTER(CakeShaper2, CakeTray) {
    r.field("nextButton", &CakeShaper2::nextButton);
    r.op("ActiveNextButton", &CakeShaper2::ActiveNextButton);
}

void CakeShaper2::scheduleFirstStep() { invoke(&CakeShaper2::ActiveNextButton, kFirstStepDelay); }

void CakeShaper2::ActiveNextButton() {
    if (SoundManager* s = sound()) s->PlayAwsomeSound();
    setShown(nextButton, true);
}

void CakeShaper2::validate(eng::SceneCheck& check) const {
    CakeTray::validate(check);
    validateRef(check, nextButton, "nextButton");
}
