// The button bar's presses, its slide animation and the sound switch.
#include "game/shell/BaseButtonsMenu.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BasePanel.h"
#include "game/shell/GameManager.h"
#include "ui/Bindings.h"
#include "ui/Button.h"
#include "ui/Picture.h"
#include "ui/Tween.h"

// Drives a panel's button bar. A tap on the menu button flips the expanded state, plays three
// slides and closes the isEnable gate until toogleEnable opens it again. Home and replay only
// pulse and log here; the navigation hangs on a click binding to a panel, which validate insists
// on. The sound state lives in GameManager rather than in the bar, so start copies a muted state
// to the picture and the sound manager.
ENG_REGISTER(BaseButtonsMenu, eng::Component) {
    r.field("isNextButtonVisible", &BaseButtonsMenu::isNextButtonVisible);
    r.field("isBackButtonVisible", &BaseButtonsMenu::isBackButtonVisible);
    r.field("MenuButton", &BaseButtonsMenu::MenuButton);
    r.field("HomeButton", &BaseButtonsMenu::HomeButton);
    r.field("ReplayButton", &BaseButtonsMenu::ReplayButton);
    r.field("SoundButton", &BaseButtonsMenu::SoundButton);
    r.field("backButton", &BaseButtonsMenu::backButton);
    r.field("nextButton", &BaseButtonsMenu::nextButton);
    r.op("OnMenuButtonClicked", &BaseButtonsMenu::OnMenuButtonClicked);
    r.op("OnHomeButtonClicked", &BaseButtonsMenu::OnHomeButtonClicked);
    r.op("OnReplayButtonClicked", &BaseButtonsMenu::OnReplayButtonClicked);
    r.op("OnSoundButtonClicked", &BaseButtonsMenu::OnSoundButtonClicked);
    r.op("toogleEnable", &BaseButtonsMenu::toogleEnable);
    r.op("showNextButton", &BaseButtonsMenu::showNextButton);
}

namespace {
const char* const kSoundOn = "button_sound";
const char* const kSoundOff = "button_mute";

// Whether a tap on `button` also reaches a panel (the bar itself only pulses and logs).
bool navigates(const eng::Object& button) {
    const auto* b = button.getComponent<ui::Bindings>();
    if (!b) return false;
    // One click binding to an object with a BasePanel is enough; bindings for other events, or to
    // the bar alone, do not count.
    for (const eng::Binding& binding : b->bindings)
        if (binding.event == eng::BindingEvent::Click && binding.target &&
            binding.target->getComponent<BasePanel>())
            return true;
    return false;
}

void hide(const eng::Ref<eng::Object>& o) {
    if (o) o->setActive(false);
}

void slide(const eng::Ref<eng::Object>& o, bool out) {
    if (!o) return;
    // True plays the tween outwards and false plays the same tween back, so one tween serves both
    // directions.
    if (auto* t = ui::tweenAt<ui::TweenPosition>(*o, 0)) t->play(out);
}

// The whole game goes silent with the switch, loops and the shine included.
void applyMute(bool muted) {
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->SetSoundPaused(muted);
}
}  // namespace

void BaseButtonsMenu::start() {
    isMenuExpanded = false;
    isEnable = true;
    hideInvisibleButtons();
    GameManager* gm = Singleton<GameManager>::Instance();
    // Only the muted state is applied; with sound on, the picture and the sound manager are left
    // as they are.
    if (gm && gm->isSoundPaused) {
        setSoundPicture(kSoundOff);
        applyMute(true);
    }
}

void BaseButtonsMenu::onDisable() {
    // Only an open bar is folded: the handler toggles, so calling it on a closed bar would open
    // it.
    if (isMenuExpanded) OnMenuButtonClicked();
    // Undoes showNextButton: unless isNextButtonVisible is set, the next button is hidden again
    // when the bar is disabled.
    hideInvisibleButtons();
}

void BaseButtonsMenu::hideInvisibleButtons() {
    if (!isBackButtonVisible) hide(backButton);
    if (!isNextButtonVisible) hide(nextButton);
}

void BaseButtonsMenu::OnMenuButtonClicked() {
    if (!isEnable) return;
    // Deaf until the slide has finished and the scene calls toogleEnable.
    isEnable = false;
    runScaleTween(MenuButton.get());
    isMenuExpanded = !isMenuExpanded;
    // All three slides get the state already flipped above: from a closed bar isMenuExpanded is
    // now true, so they go out.
    slide(HomeButton, isMenuExpanded);
    slide(ReplayButton, isMenuExpanded);
    slide(SoundButton, isMenuExpanded);
    engine().log().info("Menu Button Clicked");
}

void BaseButtonsMenu::OnHomeButtonClicked() {
    runScaleTween(HomeButton.get());
    engine().log().info("Home Button Clicked");
}

void BaseButtonsMenu::OnReplayButtonClicked() {
    runScaleTween(ReplayButton.get());
    engine().log().info("Replay Button Clicked");
}

void BaseButtonsMenu::OnSoundButtonClicked() {
    GameManager* gm = Singleton<GameManager>::Instance();
    // Without a GameManager there is no state to flip, so picture and sound stay as they are and
    // no pulse plays.
    if (!gm) return;
    gm->isSoundPaused = !gm->isSoundPaused;
    setSoundPicture(gm->isSoundPaused ? kSoundOff : kSoundOn);
    runScaleTween(SoundButton.get());
    applyMute(gm->isSoundPaused);
}

// Flips the gate rather than opening it: after a menu tap one call makes the button listen again,
// a second would make it deaf.
void BaseButtonsMenu::toogleEnable() { isEnable = !isEnable; }

void BaseButtonsMenu::showNextButton() {
    if (nextButton) nextButton->setActive(true);
}

void BaseButtonsMenu::setSoundPicture(const char* name) {
    if (!SoundButton) return;
    if (auto* pic = SoundButton->getComponent<ui::Picture>()) pic->setPicture(name);
    if (auto* b = SoundButton->getComponent<ui::Button>()) {
        // Every state shows the same picture, so a press or hover never flips it back.
        b->disabledSprite.name = name;
        b->pressedSprite.name = name;
        b->hoverSprite.name = name;
        b->normalSprite.name = name;
    }
}

void BaseButtonsMenu::runScaleTween(eng::Object* parent) {
    if (!parent) return;
    if (auto* t = ui::tweenAt<ui::TweenScale>(*parent, 0)) {
        // Rewound first, so a second tap plays the whole pulse again instead of going on from
        // where the tween stands.
        t->resetToBeginning();
        t->playForward();
    }
}

void BaseButtonsMenu::validate(eng::SceneCheck& check) const {
    // What the presses address: a pulse on every bar button, a slide on the three that slide
    // out, and the pictures the sound button switches.
    auto need = [&](const eng::Ref<eng::Object>& o, const char* field, bool slides) {
        if (!o) return check.error(*this, field, "refers to no object");
        if (!o->getComponent<ui::TweenScale>())
            check.error(*this, field, "has no scale tween for the press pulse");
        if (slides && !o->getComponent<ui::TweenPosition>())
            check.error(*this, field, "has no position tween to slide");
    };
    // The menu button stays in place, so it needs only the pulse. backButton and nextButton are
    // not checked, as hide and showNextButton accept them empty.
    need(MenuButton, "MenuButton", false);
    need(HomeButton, "HomeButton", true);
    need(ReplayButton, "ReplayButton", true);
    need(SoundButton, "SoundButton", true);
    // Home goes to the main menu and replay to the recipe book through a panel's handler.
    if (HomeButton && !navigates(*HomeButton))
        check.error(*this, "HomeButton", "needs a click binding to its panel's home handler");
    if (ReplayButton && !navigates(*ReplayButton))
        check.error(*this, "ReplayButton", "needs a click binding to its panel's book handler");
    // setSoundPicture skips a missing picture or button component without a word, and the button
    // would then fail to show the sound state.
    if (SoundButton &&
        (!SoundButton->getComponent<ui::Picture>() || !SoundButton->getComponent<ui::Button>()))
        check.error(*this, "SoundButton", "needs a picture and a button component");
}
