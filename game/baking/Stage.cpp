// The stage panels' shared button actions and scene check.
#include "game/baking/Stage.h"

#include "engine/Object.h"
#include "game/audio/SoundManager.h"

namespace stage {

// Forwards button clicks to the sound manager and the navigation controller, each call doing
// nothing while its instance is null.
void clickSound() {
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->PlayButtonClickSound();
}

void pushPanel(GameState g) {
    if (GameNavigationController* nav = GameNavigationController::Instance()) nav->PushPanel(g);
}

void popMenuToState(GameState g) {
    if (GameNavigationController* nav = GameNavigationController::Instance()) nav->PopMenuToState(g);
}

bool isBelow(const eng::Object& part, const eng::Object& panel) {
    // The climb starts at the parent, so a panel does not count as lying below itself.
    for (const eng::Object* o = part.parent(); o; o = o->parent())
        if (o == &panel) return true;
    return false;
}

}  // namespace stage
