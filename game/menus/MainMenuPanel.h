// The main menu: a blinking character, cake particles a few seconds in, Play (on to the
// recipe book) and three buttons that only click.
#pragma once

#include "engine/Ref.h"
#include "game/shell/BasePanel.h"

class MainMenuPanel : public BasePanel {
    ENG_COMPONENT(MainMenuPanel)
public:
    eng::Ref<eng::Object> character;  // the closed-eyes picture: shown = eyes closed
    eng::Ref<eng::Object> cakeParticles;
    eng::Ref<eng::Object> playbtn;

    void OnClickPlayButton();
    void OnClickMoreGameButton();
    void OnClickRemoveAdsButton();
    void OnClickRateUsButton();
    void BlinkingEyesClose();
    void BlinkingEyesOpen();
    void CkParticles();

    void start() override;
    void validate(eng::SceneCheck& check) const override;

    static constexpr float kFirstBlink = 1.f;
    static constexpr float kEyesClosed = 0.3f;
    static constexpr float kEyesOpen = 1.5f;
    static constexpr float kParticlesAt = 3.5f;
};
