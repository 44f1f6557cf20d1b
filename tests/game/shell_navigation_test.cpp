// Panel navigation in both modes: start-up, the game's transitions, popups, fresh copies,
// the device back key and calls the stack cannot serve.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/PerContext.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/shell/BasePanel.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "tests/game/shell_support.h"

using shelltest::World;
using Mode = GameNavigationController::Mode;

// A panel that notes its hooks and first runs.
class ProbePanel : public BasePanel {
    ENG_COMPONENT(ProbePanel)
public:
    // What the panels of the running test noted, kept in its engine's context.
    struct Notes {
        // Entries read "hook state", for example "will-appear ExitPopUp", in the order the hooks
        // ran. Tests compare the whole list, so an extra hook call fails them as surely as a
        // missing one.
        std::vector<std::string> journal;
        int starts = 0;
    };
    static Notes& notes() { return *eng::PerContext<Notes, ProbePanel>::here(); }
    // Counts first runs, not showings: a scene object shown a second time adds nothing, while a
    // fresh copy of a template adds one each time.
    void start() override { ++notes().starts; }
    void MenuWillAppear() override { note("will-appear"); }
    void MenuDidAppear() override { note("did-appear"); }
    void MenuWillDisappear() override { note("will-disappear"); }
    void MenuDidDisappear() override { note("did-disappear"); }

private:
    void note(const char* what) { notes().journal.push_back(std::string(what) + " " + gameStateName(state)); }
};
ENG_REGISTER(ProbePanel, BasePanel) {}

namespace {
// The order matters. The first entry is the panel expected at start-up, playTo() pushes from the
// second on, and tests index nav->panels by position, so panels[1] is SelectionScene.
const std::vector<GameState> kGamePanels = {
    GameState::MainMenu,     GameState::SelectionScene,  GameState::MixingScene,   GameState::PouringScreen,
    GameState::BakingScreen, GameState::DecorationScene, GameState::ToppingScreen, GameState::SprinklesScene};

// Builds a camera, play state, sound and controller with one ProbePanel per state, then runs
// start-up, so a test begins with the first panel already on the stack. The listener below
// captures `this`, so a NavWorld must stay where it was built.
struct NavWorld : World {
    GameNavigationController* nav = nullptr;
    SoundManager* sound = nullptr;
    GameManager* gm = nullptr;
    eng::Object* camera = nullptr;
    // Start-up changes are moved to startRaised, so `raised` holds just what the test itself
    // caused.
    std::vector<GameState> raised, startRaised;

    // ExitPopUp is not in kGamePanels, so with the default arguments no panel is a popup. Without
    // a camera the object is still made, but untagged, so a lookup by tag finds nothing.
    explicit NavWorld(Mode mode, std::vector<GameState> states = kGamePanels,
                      GameState popup = GameState::ExitPopUp, bool withCamera = true) {
        camera = make("Camera", withCamera ? "Camera" : "Untagged");
        // An offset and a scale other than 1 make world and local coordinates differ, so a panel
        // put under the camera without converting its position would be noticed.
        camera->localPosition = {5.f, 0.f, 0.f};
        camera->localScale = {2.f, 2.f, 1.f};
        gm = make("GameManager", "GameManager")->addComponent<GameManager>();
        eng::Object* so = make("SoundManager");
        so->addComponent<eng::AudioSource>()->channel = eng::AudioChannel::Main;
        eng::Object* loop = make("InGameLoop", "Untagged", so);
        auto* loopSource = loop->addComponent<eng::AudioSource>();
        loopSource->channel = eng::AudioChannel::Loop;
        sound = so->addComponent<SoundManager>();
        sound->inGameLoopAudioSource = loopSource;
        eng::Object* navObj = make("GameNavigationController", "GameNavigationController");
        nav = navObj->addComponent<GameNavigationController>();
        nav->mode = mode;
        for (GameState s : states) {
            std::string name = gameStateName(s);
            // Prefabs mode gets templates that the controller copies. Objects mode gets scene
            // objects that are switched on and off themselves.
            eng::Object* o = mode == Mode::Prefabs ? engine.scene().createTemplate(name) : make(name);
            auto* p = o->addComponent<ProbePanel>();
            p->state = s;
            p->isPopup = s == popup;
            nav->panels.push_back(p);
        }
        // Added before the first frame, because the change to the initial state is raised during
        // start-up and would otherwise be missed.
        nav->AddGameStateChangedListener([this](GameState g) { raised.push_back(g); });
        frame();
        frame();
        startRaised = raised;
        raised.clear();
    }

    // Bottom entry first, so the last name is the current state.
    std::vector<std::string> stack() const {
        std::vector<std::string> out;
        for (GameState g : nav->navigationStack) out.push_back(gameStateName(g));
        return out;
    }
    // States of the panels shown now, in hierarchy order.
    std::vector<std::string> shown() const {
        // The `false` leaves out inactive panels, so a panel counts as shown only while its object
        // is active.
        std::vector<std::string> out;
        for (ProbePanel* p : engine.scene().findObjectsOfType<ProbePanel>(false))
            out.push_back(gameStateName(p->state));
        return out;
    }
    // Pushes the road of one play from the main menu up to `last`.
    void playTo(GameState last) {
        // Starts at 1 because the main menu is expected to be on the stack already. The stack
        // itself is not consulted: each call pushes from SelectionScene again, so go back to the
        // menu before calling it twice. With a `last` that is never pushed, MainMenu included, all
        // seven states are pushed.
        for (size_t i = 1; i < kGamePanels.size(); ++i) {
            nav->PushPanel(kGamePanels[i]);
            frame();
            if (kGamePanels[i] == last) return;
        }
    }
    void backKey() {
        // The key is only queued here; the frame that follows is what lets the controller see it.
        engine.input().queueBackKey();
        frame();
    }
};

using S = std::vector<std::string>;

class ShellNavigationModes : public ::testing::TestWithParam<Mode> {};
INSTANTIATE_TEST_SUITE_P(BothModes, ShellNavigationModes, ::testing::Values(Mode::Prefabs, Mode::Objects),
                         [](const auto& info) {
                             // GoogleTest makes this text part of the test name, so it must be
                             // unique for each value and use only letters, digits and underscores.
                             return info.param == Mode::Prefabs ? "Prefabs" : "Objects";
                         });
}  // namespace

TEST_P(ShellNavigationModes, StartUpRegistersInOrderAndShowsOnlyTheInitialPanel) {
    NavWorld w(GetParam());
    EXPECT_EQ(w.linesStarting("Creating Menu "),
              (S{"Creating Menu MainMenu", "Creating Menu SelectionScene", "Creating Menu MixingScene",
                 "Creating Menu PouringScreen", "Creating Menu BakingScreen", "Creating Menu DecorationScene",
                 "Creating Menu ToppingScreen", "Creating Menu SprinklesScene"}));
    EXPECT_EQ(w.stack(), S{"MainMenu"});
    EXPECT_EQ(w.shown(), S{"MainMenu"});
    EXPECT_EQ(w.startRaised, std::vector<GameState>{GameState::MainMenu});
    // Eight panels are registered but one has started, so registering a panel must not activate
    // it, not even for a moment.
    EXPECT_EQ(ProbePanel::notes().starts, 1);
    // The templates themselves must stay inactive, since only their copies are shown.
    if (GetParam() == Mode::Prefabs)
        for (auto& p : w.nav->panels) EXPECT_FALSE(p->object().activeSelf()) << p->object().name;
}

TEST_P(ShellNavigationModes, TheGamesTransitionsLeaveTheirStacks) {
    NavWorld w(GetParam());
    w.playTo(GameState::MixingScene);
    EXPECT_EQ(w.stack(), (S{"MainMenu", "SelectionScene", "MixingScene"}));
    EXPECT_EQ(w.raised, (std::vector<GameState>{GameState::SelectionScene, GameState::MixingScene}));
    EXPECT_EQ(w.shown(), S{"MixingScene"});

    // The pouring screen's book button pushes, so the recipe book stands twice.
    w.nav->PushPanel(GameState::PouringScreen);
    // A push does not look for the state further down, so SelectionScene now stands at positions 2
    // and 5 of the stack.
    w.nav->PushPanel(GameState::SelectionScene);
    EXPECT_EQ(w.stack(), (S{"MainMenu", "SelectionScene", "MixingScene", "PouringScreen", "SelectionScene"}));
    w.raised.clear();
    w.nav->PopMenuToState(GameState::SelectionScene);  // already on top: stops at the upper one
    w.frame();
    EXPECT_EQ(w.stack(), (S{"MainMenu", "SelectionScene", "MixingScene", "PouringScreen", "SelectionScene"}));
    // Nothing was popped, yet the change is raised once, so listeners hear of a pop to the current
    // state too.
    EXPECT_EQ(w.raised, std::vector<GameState>{GameState::SelectionScene});
    EXPECT_EQ(w.shown(), S{"SelectionScene"});
}

TEST_P(ShellNavigationModes, FromTheLastStageBookAndHomePopToTheirStates) {
    NavWorld w(GetParam());
    w.playTo(GameState::SprinklesScene);
    // Start-up gives one entry and playTo() seven more, which makes sure the pop below really has
    // six states to pass over.
    ASSERT_EQ(w.stack().size(), 8u);
    w.raised.clear();
    w.nav->PopMenuToState(GameState::SelectionScene);
    w.frame();
    EXPECT_EQ(w.stack(), (S{"MainMenu", "SelectionScene"}));
    EXPECT_EQ(w.shown(), S{"SelectionScene"});
    EXPECT_EQ(w.raised, std::vector<GameState>{GameState::SelectionScene});  // once, not per state passed
    w.nav->PopMenuToState(GameState::MainMenu);
    w.frame();
    EXPECT_EQ(w.stack(), S{"MainMenu"});
    EXPECT_EQ(w.shown(), S{"MainMenu"});
    EXPECT_EQ(w.nav->NavigationStackPeek(), GameState::MainMenu);
}

TEST_P(ShellNavigationModes, TheStateChangeIsRaisedAfterTheStackMovesAndBeforeTheNewPanelShows) {
    NavWorld w(GetParam());
    std::vector<std::string> seen;
    // Takes a picture from inside the event: the state raised, the top of the stack, then the name
    // of each panel shown at that moment.
    w.nav->AddGameStateChangedListener([&](GameState g) {
        std::string line =
            std::string(gameStateName(g)) + " on top:" + gameStateName(w.nav->navigationStack.back());
        for (const auto& s : w.shown()) line += " " + s;
        seen.push_back(line);
    });
    w.nav->PushPanel(GameState::SelectionScene);
    w.nav->PushPanel(GameState::MixingScene);
    w.nav->PopMenu();
    w.nav->PushPanel(GameState::MixingScene);
    // The stack is MainMenu, SelectionScene, MixingScene here, so this passes over SelectionScene
    // and must raise MainMenu alone.
    w.nav->PopMenuToState(GameState::MainMenu);
    // No line ends with a panel name, so at each event the old panel is already hidden and the new
    // one not yet shown. No frame runs between the calls, so hiding has to take effect at once,
    // not at the end of the frame.
    EXPECT_EQ(seen, (S{"SelectionScene on top:SelectionScene", "MixingScene on top:MixingScene",
                       "SelectionScene on top:SelectionScene", "MixingScene on top:MixingScene",
                       "MainMenu on top:MainMenu"}));
}

TEST_P(ShellNavigationModes, APopupKeepsThePanelBelowShown) {
    NavWorld w(GetParam(), {GameState::MainMenu, GameState::ExitPopUp});
    // Drops the main menu's own appear notes from start-up, leaving just what the popup causes.
    ProbePanel::notes().journal.clear();
    w.nav->PushPanel(GameState::ExitPopUp);
    w.frame();
    EXPECT_EQ(w.shown(), (S{"MainMenu", "ExitPopUp"}));
    // There is no will-disappear for MainMenu: pushing a popup runs no hooks on the panel below
    // it.
    EXPECT_EQ(ProbePanel::notes().journal, (S{"will-appear ExitPopUp", "did-appear ExitPopUp"}));
    ProbePanel::notes().journal.clear();
    w.nav->PopMenu();
    w.frame();
    EXPECT_EQ(w.shown(), S{"MainMenu"});
    // The panel below was never hidden: it is shown again and its appear hooks run again.
    EXPECT_EQ(ProbePanel::notes().journal, (S{"will-disappear ExitPopUp", "did-disappear ExitPopUp",
                                              "will-appear MainMenu", "did-appear MainMenu"}));
}

TEST_P(ShellNavigationModes, BackKeyPopsOrQuitsUnlessPausedOrBlocked) {
    // With `pushes` 1 the stack holds two entries before the key, with 0 just one. So stackAfter 1
    // means a pop in the first case, but an untouched stack in the second, where the key quits
    // instead.
    struct Case {
        const char* what;
        int pushes;
        bool paused, blocked;
        size_t stackAfter;
        bool quits, loopStopped;
    };
    const Case cases[] = {
        {"two entries pop", 1, false, false, 1, false, true},
        {"one entry quits", 0, false, false, 1, true, true},
        {"paused: ignored", 1, true, false, 2, false, false},
        {"blocked: ignored", 1, false, true, 2, false, false},
        {"paused on the last screen: no quit", 0, true, false, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shelltest::clipFolder({"PouringSound"});
        // Each case gets its own world, so a quit request, a pause or a playing loop cannot carry
        // over into the next one.
        NavWorld w(GetParam());
        w.engine.audio().setClipFolder(shelltest::clipFolder({"PouringSound"}));
        w.sound->PouringSound = {"PouringSound"};
        if (c.pushes) w.nav->PushPanel(GameState::SelectionScene);
        w.frame();
        w.sound->PlayPouringSound();
        // Without this check the loopStopped cases would also pass if the loop had never begun to
        // play.
        ASSERT_TRUE(w.sound->inGameLoopAudioSource->isPlaying());
        w.gm->isPaused = c.paused;
        w.nav->isBackBtnPressed = c.blocked;
        w.backKey();
        EXPECT_EQ(w.nav->navigationStack.size(), c.stackAfter);
        EXPECT_EQ(w.engine.quitRequested(), c.quits);
        // The pouring loop stops when the key is accepted, whether it pops or quits, and plays on
        // when the key is ignored.
        EXPECT_EQ(!w.sound->inGameLoopAudioSource->isPlaying(), c.loopStopped);
        // Holds for the popping case alone; in the others the stack either did not shrink or had
        // one entry from the start.
        if (c.pushes && c.stackAfter == 1) EXPECT_EQ(w.shown(), S{"MainMenu"});
    }
}

TEST_P(ShellNavigationModes, CallsTheStackCannotServeChangeNothing) {
    NavWorld w(GetParam());
    w.nav->PopMenu();                                  // one entry
    w.nav->PopMenuToState(GameState::SelectionScene);  // not on the stack
    // LevelSelection is a valid state but not in kGamePanels, so no panel was registered for it.
    w.nav->PushPanel(GameState::LevelSelection);       // no panel
    w.frame();
    EXPECT_EQ(w.stack(), S{"MainMenu"});
    EXPECT_EQ(w.shown(), S{"MainMenu"});
    EXPECT_TRUE(w.raised.empty());
    int errors = 0;
    // The comparison adds 1 for an error and 0 for other levels. Three refused calls must give
    // exactly three errors, so start-up may not log one either.
    for (const auto& l : w.engine.log().lines()) errors += l.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 3);
    // A bound back button on the last screen: a warning, no quit.
    auto* panel = w.engine.scene().findObjectOfType<ProbePanel>(false);
    ASSERT_NE(panel, nullptr);
    // Differs from the device back key, which quits the game when one entry is left.
    panel->BackBtnPressed();
    EXPECT_EQ(w.stack(), S{"MainMenu"});
    EXPECT_FALSE(w.engine.quitRequested());
    EXPECT_EQ(w.engine.log().lines().back().level, eng::LogLevel::Warning);
}

TEST_P(ShellNavigationModes, APurgedStackPeeksTheFirstStateAndTakesANewPush) {
    NavWorld w(GetParam());
    w.nav->PurgeNavigationStack();
    // With nothing to peek at, the call logs an error and still returns a usable state, so callers
    // get MainMenu although the stack is empty.
    EXPECT_EQ(w.nav->NavigationStackPeek(), GameState::MainMenu);
    EXPECT_EQ(w.engine.log().lines().back().level, eng::LogLevel::Error);
    // Both pops must cope with an empty stack, even when the state asked for is the one the peek
    // has just returned.
    w.nav->PopMenu();
    w.nav->PopMenuToState(GameState::MainMenu);
    EXPECT_TRUE(w.nav->navigationStack.empty());
    w.nav->PushPanel(GameState::SelectionScene);
    w.frame();
    // The push does not put MainMenu back underneath, so SelectionScene becomes the only entry,
    // and so the bottom one.
    EXPECT_EQ(w.stack(), S{"SelectionScene"});
    EXPECT_EQ(w.nav->NavigationStackPeek(), GameState::SelectionScene);
}

TEST_P(ShellNavigationModes, BackButtonStepsBackOneScreen) {
    NavWorld w(GetParam());
    w.playTo(GameState::MixingScene);
    auto* panel = w.engine.scene().findObjectOfType<ProbePanel>(false);
    // One panel is active after playTo(), so the search must return the mixing panel; the check
    // guards against pressing the button of another.
    ASSERT_EQ(panel->state, GameState::MixingScene);
    panel->BackBtnPressed();
    w.frame();
    EXPECT_EQ(w.stack(), (S{"MainMenu", "SelectionScene"}));
    EXPECT_EQ(w.shown(), S{"SelectionScene"});
}

TEST(ShellNavigation, PrefabsMakeAFreshCopyAtEachShowingUnderTheCamera) {
    NavWorld w(Mode::Prefabs);
    auto* first = w.nav->createdPanels.at(GameState::MainMenu).get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object().parent(), w.camera);
    EXPECT_EQ(first->object().localScale, (eng::Vec3{1.f, 1.f, 1.f}));
    EXPECT_FALSE(first->object().isTemplate());

    // The copy keeps the template's place in the world under the moved, scaled camera.
    w.nav->panels[1]->object().localPosition = {100.f, 50.f, 0.f};
    // The position above is set before this call because the copy takes its place from the
    // template when it is shown.
    w.playTo(GameState::SelectionScene);
    auto* book = w.nav->createdPanels.at(GameState::SelectionScene).get();
    EXPECT_EQ(book->object().parent(), w.camera);
    // World position less the camera's, divided by its scale: (100 - 5) / 2 = 47.5 and (50 - 0) /
    // 2 = 25.
    EXPECT_EQ(book->object().localPosition, (eng::Vec3{47.5f, 25.f, 0.f}));
    // Only the position is converted. Keeping the world size too would give 0.5 under a camera
    // scaled by 2, but the local scale stays 1.
    EXPECT_EQ(book->object().localScale, (eng::Vec3{1.f, 1.f, 1.f}));
    w.nav->PopMenu();
    w.frame();

    w.playTo(GameState::BakingScreen);
    EXPECT_EQ(w.nav->createdPanels.count(GameState::SelectionScene), 0u);  // hidden states keep no copy
    w.nav->PopMenuToState(GameState::SelectionScene);
    w.frame();
    ASSERT_EQ(w.nav->createdPanels.size(), 1u);
    EXPECT_TRUE(w.nav->createdPanels.count(GameState::SelectionScene));
    // Every copy hidden on the way is gone by the end of the frame; each showing ran a first run.
    EXPECT_EQ(w.engine.scene().findObjectsOfType<ProbePanel>(true).size(), 1u);
    EXPECT_EQ(ProbePanel::notes().starts, 8);  // menu, book, menu, book, mixing, pouring, baking, book again
    EXPECT_EQ(w.camera->childCount(), 1u);
}

TEST(ShellNavigation, WithoutACameraThePanelCopiesStandAtTheRootWithAWarning) {
    NavWorld w(Mode::Prefabs, kGamePanels, GameState::ExitPopUp, /*withCamera=*/false);
    w.playTo(GameState::SelectionScene);
    EXPECT_EQ(w.shown(), S{"SelectionScene"});
    EXPECT_EQ(w.nav->createdPanels.at(GameState::SelectionScene)->object().parent(), nullptr);
    // One warning for each copy made, not one for each run.
    EXPECT_EQ(w.linesStarting("[Navigation] no object tagged \"Camera\"").size(), 2u);  // menu, book
}

TEST(ShellNavigation, ObjectsModeShowsTheSamePanelObjectAgain) {
    NavWorld w(Mode::Objects);
    auto* menu = w.nav->panels[0].get();
    w.playTo(GameState::SelectionScene);
    EXPECT_FALSE(menu->object().activeSelf());
    w.nav->PopMenu();
    w.frame();
    EXPECT_TRUE(menu->object().activeSelf());
    // The menu was shown twice but started once, because the same object was switched on again. In
    // Prefabs mode the second showing would count as another start.
    EXPECT_EQ(ProbePanel::notes().starts, 2);  // menu and book, each once
}

TEST(ShellNavigation, ListenersAreASnapshotWhileTheEventIsRaised) {
    NavWorld w(Mode::Objects);
    std::vector<std::string> calls;
    // Declared first because the other listener captures it by reference; its real value is set
    // only after both have been added.
    GameNavigationController::ListenerId second = 0;
    GameNavigationController::ListenerId first = w.nav->AddGameStateChangedListener([&](GameState g) {
        calls.push_back(std::string("first ") + gameStateName(g));
        w.nav->RemoveGameStateChangedListener(second);  // takes effect at the next change
    });
    second = w.nav->AddGameStateChangedListener(
        [&](GameState g) { calls.push_back(std::string("second ") + gameStateName(g)); });
    w.nav->ChangeGameStateTo(GameState::SelectionScene);
    w.nav->ChangeGameStateTo(GameState::MixingScene);
    // At SelectionScene the list was taken with both listeners in it, so the second still runs
    // although the first has just removed it. At MixingScene it is gone, and removing its id again
    // does no harm.
    EXPECT_EQ(calls, (S{"first SelectionScene", "second SelectionScene", "first MixingScene"}));
    w.nav->RemoveGameStateChangedListener(first);
    EXPECT_EQ(w.nav->GameStateChangedListenerCount(), 2u);  // the controller's own and the world's
}

TEST(ShellNavigation, ASecondControllerRemovesItselfAndTheFirstKeepsItsStack) {
    NavWorld w(Mode::Prefabs);
    w.playTo(GameState::SelectionScene);
    // Given the same tag as the first controller, so the count below shows which objects remain
    // after a frame.
    eng::Object* dup = w.make("GameNavigationController", "GameNavigationController");
    dup->addComponent<GameNavigationController>();
    w.frame();
    EXPECT_EQ(w.engine.scene().countWithTag("GameNavigationController"), 1);
    EXPECT_EQ(GameNavigationController::Instance(), w.nav);
    EXPECT_EQ(w.stack(), (S{"MainMenu", "SelectionScene"}));
    EXPECT_EQ(w.shown(), S{"SelectionScene"});
    EXPECT_TRUE(w.nav->object().dontDestroyOnLoad);
}

TEST(ShellNavigation, ASecondPanelForOneStateIsNotRegisteredAndTheSceneCheckRefusesIt) {
    NavWorld w(Mode::Objects, {GameState::MainMenu, GameState::SelectionScene, GameState::SelectionScene});
    // The line is logged for each entry in the list, so the second SelectionScene shows up here
    // although the table below keeps two panels for three entries.
    EXPECT_EQ(w.linesStarting("Creating Menu "),
              (S{"Creating Menu MainMenu", "Creating Menu SelectionScene", "Creating Menu SelectionScene"}));
    EXPECT_EQ(w.nav->panelsTable.size(), 2u);
    w.nav->PushPanel(GameState::SelectionScene);
    w.frame();
    EXPECT_TRUE(w.nav->panels[1]->object().activeSelf());  // the first one serves
    EXPECT_FALSE(w.nav->panels[2]->object().activeSelf());

    struct Case {
        const char* what;
        GameState initial;
        S mentions;
    };
    const Case cases[] = {
        {"a second panel for a state", GameState::MainMenu, {"panels[2]"}},
        {"and a first state without a panel", GameState::MixingScene, {"panels[2]", "initialState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.nav->initialState = c.initial;
        // Made anew for each case so that errors do not add up from one case to the next.
        eng::SceneCheck check;
        w.nav->validate(check);
        // The count must match exactly, and the loop below pairs errors and mentions by index, so
        // panel errors have to come before the one for initialState.
        ASSERT_EQ(check.errors().size(), c.mentions.size());
        for (size_t i = 0; i < c.mentions.size(); ++i)
            EXPECT_NE(check.errors()[i].find(c.mentions[i]), std::string::npos) << check.errors()[i];
    }
}

TEST(ShellNavigation, TheSceneCheckRefusesTemplatesWhereTheSceneObjectsThemselvesAreShown) {
    for (Mode mode : {Mode::Prefabs, Mode::Objects}) {
        // No frame is run, so the check works on the scene as it was set up, before the controller
        // has registered any panel.
        World w;
        auto* nav = w.make("Nav")->addComponent<GameNavigationController>();
        nav->mode = mode;
        auto* p = w.engine.scene().createTemplate("MainMenu")->addComponent<BasePanel>();
        nav->panels = {p};
        eng::SceneCheck check;
        nav->validate(check);
        // A template is what this mode copies from, so the same set-up that is an error in Objects
        // mode passes here.
        if (mode == Mode::Prefabs) {
            EXPECT_TRUE(check.ok());
            continue;
        }
        ASSERT_EQ(check.errors().size(), 1u);
        EXPECT_NE(check.errors()[0].find("panels[0]"), std::string::npos) << check.errors()[0];
    }
}
