// The single-instance lookup (its log lines and what it makes) and the play state's start-up,
// reload survival and pause switch.
#include <gtest/gtest.h>

#include "game/audio/SoundManager.h"
#include "game/shell/GameManager.h"
#include "tests/game/shell_support.h"

using shelltest::World;

namespace {
// Compared with the log as a whole line, so the odd spelling and the double space must stay the
// same as in the code that logs it.
const char* const kMoreThanOne =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
    "scene "
    "might fix it.";
const char* const kSoundQuit =
    "[Singleton] Instance 'SoundManager' already destroyed on application quit. Won't create again - "
    "returning null.";

GameManager* addGameManager(World& w) {
    return w.make("GameManager", "GameManager")->addComponent<GameManager>();
}
}  // namespace

TEST(ShellSingleton, FirstLookupOfASceneInstanceLogsOnceAndNamesItsObject) {
    World w;
    GameManager* gm = addGameManager(w);  // its creation already asks for the instance
    EXPECT_EQ(Singleton<GameManager>::Instance(), gm);
    EXPECT_EQ(Singleton<GameManager>::Instance(), gm);
    // Three lookups have taken place, one during creation and two above, and only the first may
    // log.
    EXPECT_EQ(w.linesStarting("[Singleton]"),
              std::vector<std::string>{"[Singleton] Using instance already created: GameManager"});
    EXPECT_TRUE(gm->object().dontDestroyOnLoad);
}

TEST(ShellSingleton, MissingInstanceIsMadeOnceOnAKeptObject) {
    World w;
    SoundManager* s = Singleton<SoundManager>::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->object().name, "(singleton) SoundManager");
    EXPECT_TRUE(s->object().dontDestroyOnLoad);
    EXPECT_EQ(Singleton<SoundManager>::Instance(), s);
    // The lookup adds one object, and the second lookup must find that one instead of adding
    // another.
    EXPECT_EQ(w.engine.scene().roots().size(), 1u);
    EXPECT_EQ(w.linesStarting("[Singleton]"),
              std::vector<std::string>{
                  "[Singleton] An instance of SoundManager is needed in the scene, so "
                  "'(singleton) SoundManager (eng::Object)' was created with DontDestroyOnLoad."});
    // A bare one has no sources: its cues are silent, not a crash.
    s->PlayButtonClickSound();
    s->PlayPouringSound();
    s->PlayMuteSound();
}

TEST(ShellSingleton, AMadePlayStateThatAsksForItselfOnCreationDoesNotHang) {
    World w;
    // Creating a GameManager asks for the instance while this lookup is still making it. The inner
    // call has to return without starting another creation, or the two would call each other
    // forever.
    GameManager* gm = Singleton<GameManager>::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->object().name, "(singleton) GameManager");
    EXPECT_EQ(Singleton<GameManager>::Instance(), gm);
    EXPECT_FALSE(gm->isSoundPaused);
    // One root shows that the inner lookup did not leave a second object behind.
    EXPECT_EQ(w.engine.scene().roots().size(), 1u);
}

TEST(ShellSingleton, TwoInScenesIsAnErrorAndNothingIsMade) {
    World w;
    SoundManager* a = w.make("A")->addComponent<SoundManager>();
    SoundManager* b = w.make("B")->addComponent<SoundManager>();
    SoundManager* got = Singleton<SoundManager>::Instance();
    // Which of the two is returned is left open; callers may rely only on getting one that exists.
    EXPECT_TRUE(got == a || got == b);
    EXPECT_EQ(w.logged(kMoreThanOne), 1);
    EXPECT_EQ(w.engine.scene().roots().size(), 2u);
}

TEST(ShellSingleton, AfterTheInstanceIsDestroyedLookupsYieldNothingForGood) {
    World w;
    SoundManager* s = w.make("SoundManager")->addComponent<SoundManager>();
    ASSERT_EQ(Singleton<SoundManager>::Instance(), s);
    w.engine.scene().destroy(&s->object());
    // Destruction is carried out during the frame, so the lookups below must come after it.
    w.frame();
    // A living instance in the scene makes no difference: once the class is marked as ended, the
    // lookup does not search again.
    w.make("Another")->addComponent<SoundManager>();
    EXPECT_EQ(Singleton<SoundManager>::Instance(), nullptr);
    EXPECT_EQ(Singleton<SoundManager>::Instance(), nullptr);
    // One line for each of the two lookups; unlike the line for a found instance, this one
    // repeats.
    EXPECT_EQ(w.logged(kSoundQuit), 2);
    EXPECT_TRUE(Singleton<SoundManager>::applicationIsQuitting);
    // The play state has its own flag.
    EXPECT_FALSE(Singleton<GameManager>::applicationIsQuitting);
}

TEST(ShellSingleton, ReloadedSceneKeepsTheFirstPlayStateAndClearsTheSoundFlag) {
    World w;
    GameManager* first = addGameManager(w);
    // These values differ from a new play state's choices, so they show below that the first
    // object was kept and not replaced by the scene's own.
    first->selectedFruitNo = 3;
    first->cupNumber = 2;
    first->isSoundPaused = true;
    // The speaker follows the flag: muted while it is set, as the sound button leaves it.
    eng::Object* so = w.make("SoundManager");
    // Set by hand so that the speaker survives the load and its mute can be compared before and
    // after.
    so->dontDestroyOnLoad = true;
    eng::AudioSource* main = so->addComponent<eng::AudioSource>();
    so->addComponent<SoundManager>()->PlayMuteSound();
    w.frame();
    // The new scene brings its own GameManager, as a reload does. It finds the first one still
    // there and is gone after the next frame, but its arrival clears the sound flag on the
    // survivor.
    w.engine.scene().load([&](eng::Scene&) { addGameManager(w); });
    w.frame();
    ASSERT_EQ(w.engine.scene().countWithTag("GameManager"), 1);
    GameManager* gm = Singleton<GameManager>::Instance();
    EXPECT_EQ(gm, first);
    EXPECT_EQ(gm->selectedFruitNo, 3);
    EXPECT_EQ(gm->cupNumber, 2);
    EXPECT_FALSE(gm->isSoundPaused);
    EXPECT_FALSE(main->mute) << "cleared flag, sound on again";
    // Removing the duplicate must not mark the class as ended, or each later lookup would return
    // null while the first play state is still alive.
    EXPECT_FALSE(Singleton<GameManager>::applicationIsQuitting);
}

TEST(ShellSingleton, LastPlayStateGoingAwayEndsTheClass) {
    World w;
    GameManager* gm = addGameManager(w);
    w.engine.scene().destroy(&gm->object());
    w.frame();
    // Here the object destroyed is the instance itself, so the flag is set, and the lookup returns
    // null where it would otherwise make a new one.
    EXPECT_TRUE(Singleton<GameManager>::applicationIsQuitting);
    EXPECT_EQ(Singleton<GameManager>::Instance(), nullptr);
}

TEST(ShellSingleton, PauseStopsTheClockAndUnpauseRestoresIt) {
    World w;
    GameManager* gm = addGameManager(w);
    gm->UnPauseGame();  // without a pause: harmless
    EXPECT_FALSE(gm->isPaused);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.f);
    gm->PauseGame();
    EXPECT_TRUE(gm->isPaused);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 0.f);
    double before = w.engine.time().time();
    w.frame();
    // At time scale 0 a frame still runs but adds nothing to the game time, so whatever waits on
    // that time stands still during a pause.
    EXPECT_DOUBLE_EQ(w.engine.time().time(), before);
    gm->UnPauseGame();
    EXPECT_FALSE(gm->isPaused);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1.f);
}
