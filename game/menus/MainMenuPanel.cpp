// The main menu's start (blinking, particles, Play with a stored consent) and its buttons.
#include "game/menus/MainMenuPanel.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/shell/Ads.h"

// Keeps the main menu alive with delayed calls: the two blink methods schedule each other without
// end, and the particles come on once. A stored consent decides at the start whether Play is shown
// right away along with an interstitial. Of the buttons, Play opens another panel through the
// navigation controller and the others just sound the click.
ENG_REGISTER(MainMenuPanel, BasePanel) {
    r.field("character", &MainMenuPanel::character);
    r.field("cakeParticles", &MainMenuPanel::cakeParticles);
    r.field("playbtn", &MainMenuPanel::playbtn);
    r.op("OnClickPlayButton", &MainMenuPanel::OnClickPlayButton);
    r.op("OnClickMoreGameButton", &MainMenuPanel::OnClickMoreGameButton);
    r.op("OnClickRemoveAdsButton", &MainMenuPanel::OnClickRemoveAdsButton);
    r.op("OnClickRateUsButton", &MainMenuPanel::OnClickRateUsButton);
    r.op("BlinkingEyesClose", &MainMenuPanel::BlinkingEyesClose);
    r.op("BlinkingEyesOpen", &MainMenuPanel::BlinkingEyesOpen);
    r.op("CkParticles", &MainMenuPanel::CkParticles);
}

namespace {
void clickSound() {
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->PlayButtonClickSound();
}
void setShown(const eng::Ref<eng::Object>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void MainMenuPanel::start() {
    // This first call sets the blink going: the eyes close at about 1 s, open at 1.3 s, close
    // again at 2.8 s, and so on every 1.8 s.
    invoke(&MainMenuPanel::BlinkingEyesClose, kFirstBlink);
    invoke(&MainMenuPanel::CkParticles, kParticlesAt);
    // Without a stored answer the privacy screen decides when Play can be used.
    if (engine().settings().getInt("agreedprivacy", 0) != 0) {
        setShown(playbtn, true);
        showInterstitial();
    }
}

void MainMenuPanel::OnClickPlayButton() {
    clickSound();
    if (GameNavigationController* nav = GameNavigationController::Instance())
        nav->PushPanel(GameNavigationController::GameState::SelectionScene);
}

void MainMenuPanel::OnClickMoreGameButton() { clickSound(); }
void MainMenuPanel::OnClickRemoveAdsButton() { clickSound(); }
void MainMenuPanel::OnClickRateUsButton() { clickSound(); }

// Must schedule its counterpart each time; if either method left that out, the blinking would stop
// in that state.
void MainMenuPanel::BlinkingEyesClose() {
    setShown(character, true);
    invoke(&MainMenuPanel::BlinkingEyesOpen, kEyesClosed);
}

void MainMenuPanel::BlinkingEyesOpen() {
    setShown(character, false);
    invoke(&MainMenuPanel::BlinkingEyesClose, kEyesOpen);
}

// Schedules nothing further, so the particles stay on once shown.
void MainMenuPanel::CkParticles() { setShown(cakeParticles, true); }

void MainMenuPanel::validate(eng::SceneCheck& check) const {
    if (!character) check.error(*this, "character", "refers to no object");
    if (!cakeParticles) check.error(*this, "cakeParticles", "refers to no object");
    if (!playbtn) check.error(*this, "playbtn", "refers to no object");
}
