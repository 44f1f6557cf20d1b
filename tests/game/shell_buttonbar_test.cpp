// The panel button bar: the menu button's one-press lock, the slide directions, the sound
// switch with its pictures and the speaker, and the buttons hidden again on disable.
#include <gtest/gtest.h>

#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BaseButtonsMenu.h"
#include "game/shell/GameManager.h"
#include "tests/game/shell_support.h"
#include "ui/Button.h"
#include "ui/Picture.h"
#include "ui/Tween.h"

using shelltest::World;

namespace {
// Builds a complete button bar with its game manager, sound manager and three sound sources, then
// calls the click handlers directly and checks the flags, tweens, pictures and recorded sound
// events. The managers and sources are made first and the bar is wired while inactive, so it finds
// everything in place when it is switched on. A press of the menu button locks it until
// toogleEnable is called, so a test that wants a second press, or a collapse on disable, has to
// unlock it in between.
struct BarWorld : World {
    GameManager* gm = nullptr;
    eng::AudioSource* main = nullptr;
    eng::AudioSource* loop = nullptr;
    eng::AudioSource* shine = nullptr;
    eng::Object* barObj = nullptr;
    BaseButtonsMenu* bar = nullptr;

    // Buttons become children of the bar object, which must exist before this is called. All of
    // them get a scale tween for the press pulse, and those that fly out of the menu also get a
    // position tween. Both start disabled, so a test can tell when a click has started them.
    eng::Object* button(const char* name, bool slides) {
        eng::Object* o = make(name, "Untagged", barObj);
        o->addComponent<ui::Sprite>()->picture = {"button_sound"};
        auto* pulse = o->addComponent<ui::TweenScale>();
        pulse->from = {0.8f, 0.8f, 1.f};
        pulse->duration = 0.2f;
        pulse->setEnabled(false);
        if (slides) {
            auto* slide = o->addComponent<ui::TweenPosition>();
            slide->to = {0.f, -100.f, 0.f};
            slide->duration = 0.3f;
            slide->setEnabled(false);
        }
        return o;
    }

    explicit BarWorld(bool soundPaused = false, bool nextVisible = false) {
        gm = make("GameManager", "GameManager")->addComponent<GameManager>();
        // Set before the bar is switched on, because the bar takes over the current sound state
        // when it starts.
        gm->isSoundPaused = soundPaused;
        eng::Object* so = make("SoundManager");
        main = so->addComponent<eng::AudioSource>();
        main->channel = eng::AudioChannel::Main;
        loop = make("InGameLoop", "Untagged", so)->addComponent<eng::AudioSource>();
        loop->channel = eng::AudioChannel::Loop;
        so->addComponent<SoundManager>()->inGameLoopAudioSource = loop;
        // Sits on an object of its own and is not handed to the sound manager, so silencing it
        // shows that the switch reaches beyond the manager's own sources.
        shine = make("ShineBurst")->addComponent<eng::AudioSource>();
        shine->channel = eng::AudioChannel::Shine;
        barObj = make("ButtonBar");
        barObj->setActive(false);
        bar = barObj->addComponent<BaseButtonsMenu>();
        bar->isNextButtonVisible = nextVisible;
        bar->isBackButtonVisible = true;
        bar->MenuButton = button("MenuButton", false);
        bar->HomeButton = button("HomeButton", true);
        bar->ReplayButton = button("ReplayButton", true);
        eng::Object* sound = button("SoundButton", true);
        auto* b = sound->addComponent<ui::Button>();
        b->normalSprite = b->hoverSprite = b->pressedSprite = b->disabledSprite = {"button_sound"};
        bar->SoundButton = sound;
        bar->backButton = button("BackButton", false);
        bar->nextButton = button("NextButton", false);
        // Switching the bar on and running one frame lets its start-up work finish before a test
        // looks at it.
        barObj->setActive(true);
        frame();
    }

    ui::TweenPosition* slide(const eng::Ref<eng::Object>& o) { return ui::tweenAt<ui::TweenPosition>(*o, 0); }
    // Returns the picture on show and the four state pictures of the button. All five have to
    // change together, or the old icon would come back on hover, press or disable.
    std::vector<std::string> soundPictures() {
        auto* b = bar->SoundButton->getComponent<ui::Button>();
        return {bar->SoundButton->getComponent<ui::Picture>()->pictureName(), b->disabledSprite.name,
                b->pressedSprite.name, b->hoverSprite.name, b->normalSprite.name};
    }
};
using S = std::vector<std::string>;
}  // namespace

TEST(ShellButtonBar, TheMenuButtonIsDeafAfterOnePressUntilToogleEnable) {
    BarWorld w;
    w.bar->OnMenuButtonClicked();
    // This second press falls into the lock: it is not logged and does not collapse the menu the
    // first one opened.
    w.bar->OnMenuButtonClicked();
    EXPECT_EQ(w.logged("Menu Button Clicked"), 1);
    EXPECT_TRUE(w.bar->menuExpanded());
    for (auto* b : {&w.bar->HomeButton, &w.bar->ReplayButton, &w.bar->SoundButton}) {
        EXPECT_TRUE(w.slide(*b)->enabled());
        EXPECT_TRUE(w.slide(*b)->forward());
    }
    EXPECT_TRUE(ui::tweenAt<ui::TweenScale>(*w.bar->MenuButton, 0)->enabled());  // the press pulse

    w.bar->toogleEnable();
    w.bar->OnMenuButtonClicked();
    EXPECT_EQ(w.logged("Menu Button Clicked"), 2);
    EXPECT_FALSE(w.bar->menuExpanded());
    // The same tweens now run backwards, so the buttons return the way they came.
    for (auto* b : {&w.bar->HomeButton, &w.bar->ReplayButton, &w.bar->SoundButton})
        EXPECT_FALSE(w.slide(*b)->forward());
}

TEST(ShellButtonBar, HomeAndReplayPulseAndLog) {
    BarWorld w;
    w.bar->OnHomeButtonClicked();
    w.bar->OnReplayButtonClicked();
    EXPECT_EQ(w.logged("Home Button Clicked"), 1);
    EXPECT_EQ(w.logged("Replay Button Clicked"), 1);
    EXPECT_TRUE(ui::tweenAt<ui::TweenScale>(*w.bar->ReplayButton, 0)->enabled());
}

// The switch silences the whole game, the loop and the shine with the music and cues, and
// leaves the sound manager's own mute (isSound) alone.
TEST(ShellButtonBar, TheSoundButtonFlipsTheFlagThePicturesAndSilencesEverySource) {
    BarWorld w;
    auto* sm = Singleton<SoundManager>::Instance();
    // Remembers the length of the event log, so that sounds recorded while the world was built are
    // left out of the comparison below.
    size_t mark = w.engine.audio().events().size();
    w.bar->OnSoundButtonClicked();
    EXPECT_TRUE(w.gm->isSoundPaused);
    EXPECT_EQ(w.soundPictures(), S(5, "button_mute"));
    for (auto* s : {w.main, w.loop, w.shine}) EXPECT_TRUE(s->muted()) << s->sourceName();
    EXPECT_TRUE(sm->isSound);
    w.bar->OnSoundButtonClicked();
    EXPECT_FALSE(w.gm->isSoundPaused);
    EXPECT_EQ(w.soundPictures(), S(5, "button_sound"));
    for (auto* s : {w.main, w.loop, w.shine}) EXPECT_FALSE(s->muted()) << s->sourceName();
    EXPECT_EQ(w.sounds(mark), (S{"main mute ", "loop mute ", "shine mute ", "main unmute ", "loop unmute ",
                                 "shine unmute "}));
    // PlayMuteSound keeps its own contract: the main source only, and the switch gives back
    // only what it took.
    sm->PlayMuteSound();
    // The main source is already muted by PlayMuteSound when the switch goes off and on again. The
    // loop comes back, but main stays muted because the switch was not the one that silenced it.
    w.bar->OnSoundButtonClicked();
    w.bar->OnSoundButtonClicked();
    EXPECT_TRUE(w.main->muted());
    EXPECT_FALSE(w.loop->muted());
    EXPECT_FALSE(sm->isSound);
}

TEST(ShellButtonBar, ABarStartingWhileSoundIsOffShowsMutedAndKeepsItSilent) {
    BarWorld w(/*soundPaused=*/true);
    EXPECT_EQ(w.soundPictures(), S(5, "button_mute"));
    for (auto* s : {w.main, w.loop, w.shine}) EXPECT_TRUE(s->muted()) << s->sourceName();
    // Starting up applies the stored setting without flipping it, so the flag is still set
    // afterwards.
    EXPECT_TRUE(w.gm->isSoundPaused);
}

TEST(ShellButtonBar, DisablingCollapsesAndHidesTheButtonsKeptHidden) {
    BarWorld w;
    EXPECT_TRUE(w.bar->backButton->activeSelf());
    EXPECT_FALSE(w.bar->nextButton->activeSelf());
    w.bar->showNextButton();
    EXPECT_TRUE(w.bar->nextButton->activeSelf());
    w.bar->OnMenuButtonClicked();
    // Without this unlock the collapse on disable would be refused and the menu would stay
    // expanded.
    w.bar->toogleEnable();
    w.barObj->setActive(false);
    // The next button goes back to hidden, as isNextButtonVisible is false here, although
    // showNextButton had revealed it. The back button was set visible and stays.
    EXPECT_FALSE(w.bar->nextButton->activeSelf());
    EXPECT_TRUE(w.bar->backButton->activeSelf());
    EXPECT_FALSE(w.bar->menuExpanded());
    EXPECT_FALSE(w.slide(w.bar->HomeButton)->forward());
}

TEST(ShellButtonBar, ExpandedButLockedBarStaysExpandedWhenDisabled) {
    BarWorld w(false, /*nextVisible=*/true);
    w.bar->OnMenuButtonClicked();  // no toogleEnable: the collapse is refused
    w.barObj->setActive(false);
    EXPECT_TRUE(w.bar->menuExpanded());
    // Still one entry: the collapse attempted on disable is turned away before it is logged.
    EXPECT_EQ(w.logged("Menu Button Clicked"), 1);
    EXPECT_TRUE(w.bar->nextButton->activeSelf());
}

TEST(ShellButtonBar, ABarWithoutItsTweensOrButtonsIsRefusedAtLoad) {
    // Uses the plain world, since BarWorld would supply the tweens and buttons whose absence is
    // tested here.
    World w;
    eng::Object* o = w.make("ButtonBar");
    auto* bar = o->addComponent<BaseButtonsMenu>();
    bar->MenuButton = w.make("MenuButton", "Untagged", o);
    bar->HomeButton = w.make("HomeButton", "Untagged", o);
    bar->HomeButton->addComponent<ui::TweenScale>();
    eng::SceneCheck check;
    bar->validate(check);
    auto mentions = [&](const std::string& what) {
        int n = 0;
        // Adds one for each error text that contains the name, however often the name occurs in
        // that text.
        for (const auto& e : check.errors()) n += e.find(what) != std::string::npos;
        return n;
    };
    EXPECT_EQ(mentions("MenuButton"), 1);    // no pulse
    EXPECT_EQ(mentions("HomeButton"), 2);    // a pulse but no slide, and no way to its panel
    EXPECT_EQ(mentions("ReplayButton"), 1);  // nothing at all
    EXPECT_EQ(mentions("SoundButton"), 1);
}
