// Base of every screen panel: the state it shows, popup flag, its button bar, the back button
// handler and the four appear/disappear hooks the navigation controller calls.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"
#include "game/shell/BaseButtonsMenu.h"
#include "game/shell/GameNavigationController.h"

class BasePanel : public eng::Component {
    ENG_COMPONENT(BasePanel)
public:
    GameNavigationController::GameState state = GameNavigationController::GameState::MainMenu;
    bool isPopup = false;
    eng::Ref<BaseButtonsMenu> baseButtonsMenu;

    // Back buttons are bound here: one step back; on the last screen it does nothing.
    virtual void BackBtnPressed();
    // The button bar's home and replay on a panel that has no home or book handler of its own:
    // a click, then back to the main menu or to the recipe book.
    void OnBarHomeButtonClick();
    void OnBarReplayButtonClick();

    virtual void MenuWillAppear() {}
    virtual void MenuDidAppear() {}
    virtual void MenuWillDisappear() {}
    virtual void MenuDidDisappear() {}
};
