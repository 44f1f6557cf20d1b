// A panel's button bar: the menu button slides home, replay and sound out and back, the
// sound button switches sound off and on with its picture, back and next can stay hidden.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"

class BaseButtonsMenu : public eng::Component {
    ENG_COMPONENT(BaseButtonsMenu)
public:
    bool isNextButtonVisible = false;
    bool isBackButtonVisible = false;
    eng::Ref<eng::Object> MenuButton;
    eng::Ref<eng::Object> HomeButton;
    eng::Ref<eng::Object> ReplayButton;
    eng::Ref<eng::Object> SoundButton;
    eng::Ref<eng::Object> backButton;
    eng::Ref<eng::Object> nextButton;

    void OnMenuButtonClicked();
    void OnHomeButtonClicked();
    void OnReplayButtonClicked();
    void OnSoundButtonClicked();
    void toogleEnable();
    void showNextButton();

    bool menuExpanded() const { return isMenuExpanded; }
    bool menuEnabled() const { return isEnable; }

    void start() override;
    void onDisable() override;
    void validate(eng::SceneCheck& check) const override;

private:
    bool isMenuExpanded = false;
    bool isEnable = true;

    void runScaleTween(eng::Object* parent);
    void setSoundPicture(const char* name);
    void hideInvisibleButtons();
};
