// The main menu: the blinking timeline, the particles, Play shown only with a stored answer,
// the interstitial asked for with it, and the buttons' sounds and navigation.
#include <gtest/gtest.h>

#include "game/audio/SoundManager.h"
#include "game/menus/MainMenuPanel.h"
#include "game/shell/GameNavigationController.h"
#include "tests/game/ads_support.h"
#include "tests/game/shell_support.h"

using shelltest::World;
using S = std::vector<std::string>;

namespace {
// Drives a main menu through hand-stepped frames and checks what it shows, plays and asks for.
// MenuWorld builds the sound manager, the navigation controller and a hidden menu, hands the menu
// its eyes, particles and Play objects, then runs two frames so that the controller opens it. The
// tests read the objects' active flags, the sound journal and the navigation stack. The
// interstitial test uses an ads world instead, because it needs an ad manager running before the
// menu starts.
struct MenuWorld : World {
    MainMenuPanel* menu = nullptr;
    GameNavigationController* nav = nullptr;
    eng::Object *eyes = nullptr, *particles = nullptr, *play = nullptr;

    // `agreed` < 0: nothing stored.
    explicit MenuWorld(int agreed) {
        // The answer must be stored before the frames at the end of this constructor, during which
        // the menu starts.
        if (agreed >= 0) engine.settings().setInt("agreedprivacy", agreed);
        engine.audio().setClipFolder(shelltest::clipFolder({"buttonClickSound"}));
        eng::Object* so = make("SoundManager");
        so->addComponent<eng::AudioSource>()->channel = eng::AudioChannel::Main;
        so->addComponent<SoundManager>()->buttonClickSound = {"buttonClickSound"};

        nav = make("GameNavigationController", "GameNavigationController")
                  ->addComponent<GameNavigationController>();
        nav->mode = GameNavigationController::Mode::Objects;
        eng::Object* panel = make("MainMenu");
        // Hidden while it is being filled, so the menu starts with its fields already set.
        panel->setActive(false);
        menu = panel->addComponent<MainMenuPanel>();
        eyes = make("CharacterBlink", "Untagged", panel);
        eyes->setActive(false);
        particles = make("CakeParticles", "Untagged", panel);
        particles->setActive(false);
        play = make("PlayButton", "Untagged", panel);
        play->setActive(false);
        menu->character = eyes;
        menu->cakeParticles = particles;
        menu->playbtn = play;
        eng::Object* book = make("Book");
        auto* bookPanel = book->addComponent<BasePanel>();
        bookPanel->state = GameState::SelectionScene;
        nav->panels = {menu, bookPanel};
        frame(0.f);  // the controller shows the menu; the menu starts at time 0
        frame(0.f);
    }
};
}  // namespace

TEST(MenusMainMenu, TheCharacterBlinksOnItsTimelineAndTheParticlesComeAt3500ms) {
    MenuWorld w(1);
    struct Probe {
        double at;
        bool eyesClosed, particles;
    };
    // Eyes close at 1 s for 0.3 s, then stay open 1.5 s: closed again at 2.8 s, 4.6 s, ...
    const Probe probes[] = {{0.95, false, false}, {1.05, true, false},  {1.25, true, false},
                            {1.35, false, false}, {2.75, false, false}, {2.85, true, false},
                            {3.15, false, false}, {3.45, false, false}, {3.55, false, true},
                            {4.55, false, true},  {4.65, true, true},   {9.0, false, true}};
    // One world serves the whole table and its time only moves forward, so the probes must stay in
    // ascending order. The last one, 9.0 s, falls in the open stretch from 8.5 s to 10.0 s, after
    // five blinks.
    for (const Probe& p : probes) {
        while (w.engine.time().time() < p.at - 1e-9) w.frame(0.05f);
        SCOPED_TRACE(p.at);
        EXPECT_EQ(w.eyes->activeSelf(), p.eyesClosed);
        EXPECT_EQ(w.particles->activeSelf(), p.particles);
    }
}

TEST(MenusMainMenu, PlayIsShownOnlyWithAStoredAnswer) {
    // A stored 0 must hide Play just as nothing stored does, and 2 checks that the value need not
    // be exactly 1.
    for (int agreed : {-1, 0, 1, 2}) {
        SCOPED_TRACE(agreed);
        MenuWorld w(agreed);
        EXPECT_EQ(w.play->activeSelf(), agreed > 0);
    }
}

TEST(MenusMainMenu, PlayClicksBeforeTheRecipeBookIsPushed) {
    MenuWorld w(1);
    size_t soundsAtPush = 0;
    // Notes how many sounds were journalled when the state changed: before + 1 means the click
    // came first, while a push ahead of the click would give before.
    w.nav->AddGameStateChangedListener([&](GameState) { soundsAtPush = w.sounds().size(); });
    size_t before = w.sounds().size();
    w.menu->OnClickPlayButton();
    EXPECT_EQ(w.sounds(before), S{"main once buttonClickSound"});
    EXPECT_EQ(soundsAtPush, before + 1);
    ASSERT_EQ(w.nav->navigationStack.size(), 2u);
    EXPECT_EQ(w.nav->navigationStack.back(), GameState::SelectionScene);
}

TEST(MenusMainMenu, TheOtherThreeButtonsOnlyClick) {
    MenuWorld w(1);
    size_t before = w.sounds().size();
    w.menu->OnClickMoreGameButton();
    w.menu->OnClickRemoveAdsButton();
    w.menu->OnClickRateUsButton();
    // Three equal entries, one click per button, and nothing else journalled.
    EXPECT_EQ(w.sounds(before), S(3, "main once buttonClickSound"));
    EXPECT_EQ(w.nav->navigationStack.size(), 1u);
    EXPECT_TRUE(w.menu->object().activeSelf());
}

TEST(MenusMainMenu, OnlyAStoredAgreementAsksForAnInterstitialAsTheMenuStarts) {
    // The ad manager is up with an interstitial loaded, as after an answer earlier in this run.
    for (int stored : {-1, 0, 1}) {
        SCOPED_TRACE(stored);
        adstest::AdsWorld w(0.1);
        w.startManager(stored);
        w.run(0.2f);
        // Taken once the manager has settled, so a show counted below belongs to the menu's start.
        size_t mark = w.mark();
        eng::Object* panel = w.make("MainMenu");
        panel->setActive(false);
        panel->addComponent<MainMenuPanel>();
        panel->setActive(true);
        w.step();
        int shown = 0;
        // rfind from position 0 can match at the start of the text alone, so this is a prefix
        // test.
        for (const auto& e : w.events(mark)) shown += e.rfind("show interstitial", 0) == 0;
        EXPECT_EQ(shown, stored == 1 ? 1 : 0);
    }
}
