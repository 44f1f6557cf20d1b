// The panel base's registration and its back button.
#include "game/shell/BasePanel.h"

#include "engine/Engine.h"
#include "engine/RegistryBuilderImpl.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BaseButtonsMenu.h"

// Exposes the panel's fields and button handlers by name, then turns each click into a request to
// the navigation controller. Back drops just the top state, while home and replay share a helper
// that unwinds to a fixed state. The controller does all the hiding and showing, so no handler
// here touches a panel object.
ENG_REGISTER(BasePanel, eng::Component) {
    r.field("state", &BasePanel::state);
    r.field("isPopup", &BasePanel::isPopup);
    r.field("baseButtonsMenu", &BasePanel::baseButtonsMenu);
    r.op("BackBtnPressed", &BasePanel::BackBtnPressed);
    r.op("OnBarHomeButtonClick", &BasePanel::OnBarHomeButtonClick);
    r.op("OnBarReplayButtonClick", &BasePanel::OnBarReplayButtonClick);
}

namespace {
void clickThenPopTo(GameNavigationController::GameState state) {
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->PlayButtonClickSound();
    // The click sounds even when the pop is refused: PopMenuToState ignores a state that is not on
    // the stack.
    if (GameNavigationController* nav = GameNavigationController::Instance()) nav->PopMenuToState(state);
}
}  // namespace

void BasePanel::OnBarHomeButtonClick() { clickThenPopTo(GameNavigationController::GameState::MainMenu); }

void BasePanel::OnBarReplayButtonClick() {
    clickThenPopTo(GameNavigationController::GameState::SelectionScene);
}

void BasePanel::BackBtnPressed() {
    GameNavigationController* nav = GameNavigationController::Instance();
    if (!nav) return;
    // On the last screen a back button has nowhere to go (the device key quits instead).
    if (nav->navigationStack.size() < 2) {
        engine().log().warning("[Navigation] back button on the last screen; nothing to go back to");
        return;
    }
    nav->PopMenu();
}
