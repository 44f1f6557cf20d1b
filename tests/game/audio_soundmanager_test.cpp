// The sound manager: start-up music, one-shots over the music, one activity loop at a time,
// mute that leaves the loop audible, and the random praise draw.
#include <gtest/gtest.h>

#include <set>

#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "tests/game/shell_support.h"

using shelltest::World;
using S = std::vector<std::string>;

namespace {
// Sets up a sound manager with two audio sources, a looping main one on its own object and a loop
// one on a child, then lets one frame run the start-up. The tests call the manager's Play and Stop
// methods and compare the engine's audio journal, in lines such as "main once buttonClickSound",
// with what they expect. Start-up already writes to that journal, so most tests take mark() first
// and read only the lines after it. Two tests build their own plain worlds, for the seeded draw
// and for the scene check.
struct SoundWorld : World {
    SoundManager* sm = nullptr;
    eng::AudioSource* main = nullptr;
    eng::AudioSource* loop = nullptr;

    explicit SoundWorld(bool isSound = true, bool multiple = true) {
        engine.audio().setClipFolder(shelltest::clipFolder(
            {"buttonClickSound", "menuBGSound", "gameBGSound", "endGameBGSound", "PouringSound",
             "mixtureSound", "welldoneSound0", "welldoneSound1", "welldoneSound2"}));
        eng::Object* o = make("SoundManager");
        main = o->addComponent<eng::AudioSource>();
        main->channel = eng::AudioChannel::Main;
        main->loop = true;
        eng::Object* l = make("InGameLoop", "Untagged", o);
        loop = l->addComponent<eng::AudioSource>();
        loop->channel = eng::AudioChannel::Loop;
        loop->loop = true;
        sm = o->addComponent<SoundManager>();
        sm->inGameLoopAudioSource = loop;
        sm->isSound = isSound;
        sm->isMultipleSounds = multiple;
        sm->buttonClickSound = {"buttonClickSound"};
        sm->menuBGSound = {"menuBGSound"};
        sm->gameBGSound = {"gameBGSound"};
        sm->endGameBGSound = {"endGameBGSound"};
        sm->PouringSound = {"PouringSound"};
        sm->mixtureSound = {"mixtureSound"};
        sm->eggBreakingSound = {"eggBreakingSound"};  // names a clip that does not exist
        // Start-up happens in this frame and depends on isSound and isMultipleSounds, so the
        // fields have to be filled in before it.
        frame();
    }
    // The journal only needs its length remembered here: sounds(m) then returns just the lines
    // written after this point.
    size_t mark() const { return engine.audio().events().size(); }
};
}  // namespace

TEST(AudioSoundManager, StartUpChoosesTheMusicAndPlaysIt) {
    struct Case {
        bool isSound, multiple;
        S events;
    };
    // The second flag picks the menu music when true and the game music when false. A start with
    // sound off still sets and plays the clip on a muted source, so a later unmute has music to
    // reveal. Mute lines end in a space because no clip name follows the verb.
    const Case cases[] = {
        {true, true, {"main unmute ", "main clip menuBGSound", "main play menuBGSound"}},
        {true, false, {"main unmute ", "main clip gameBGSound", "main play gameBGSound"}},
        {false, true, {"main mute ", "main clip menuBGSound", "main play menuBGSound"}},
    };
    for (const Case& c : cases) {
        SoundWorld w(c.isSound, c.multiple);
        EXPECT_EQ(w.sounds(), c.events);
        EXPECT_EQ(w.main->mute, !c.isSound);
        EXPECT_TRUE(w.sm->object().dontDestroyOnLoad);
    }
}

TEST(AudioSoundManager, OneShotsOverlapAndUnsetCuesAreSilent) {
    SoundWorld w;
    size_t m = w.mark();
    w.sm->PlayButtonClickSound();
    w.sm->PlayButtonClickSound();
    w.sm->PlayDoorClickSound();  // no clip set
    w.sm->PlayYummSound();
    // Two clicks in a row give two lines with no stop between them, so the second does not cut off
    // the first. The two cues without a clip leave no line.
    EXPECT_EQ(w.sounds(m), (S{"main once buttonClickSound", "main once buttonClickSound"}));
    EXPECT_TRUE(w.main->isPlaying());  // the music goes on under them
}

TEST(AudioSoundManager, OneActivityLoopAtATime) {
    SoundWorld w;
    size_t m = w.mark();
    w.sm->StopInGameLoop();  // nothing plays: nothing happens
    EXPECT_EQ(w.sounds(m), S{});
    w.sm->PlayPouringSound();
    w.sm->PlayMixtureSound();
    // The running loop is stopped before the next one starts, since both use the same source.
    EXPECT_EQ(w.sounds(m), (S{"loop play PouringSound", "loop stop PouringSound", "loop play mixtureSound"}));
    EXPECT_TRUE(w.loop->isPlaying());
    // A loop cue without a clip still stops the running one.
    m = w.mark();
    w.sm->PlayEggBreakingSound();
    EXPECT_EQ(w.sounds(m), (S{"loop stop mixtureSound"}));
    EXPECT_FALSE(w.loop->isPlaying());
}

TEST(AudioSoundManager, MuteSilencesTheMainSourceOnly) {
    SoundWorld w;
    w.sm->PlayPouringSound();
    // The mark comes after the pouring loop has started, so its play line stays out of the list
    // compared at the end.
    size_t m = w.mark();
    w.sm->PlayMuteSound();
    EXPECT_FALSE(w.sm->isSound);
    EXPECT_TRUE(w.main->mute);
    EXPECT_FALSE(w.loop->mute);
    EXPECT_TRUE(w.loop->isPlaying());
    w.sm->PlayUnMuteSound();
    EXPECT_TRUE(w.sm->isSound);
    EXPECT_FALSE(w.main->mute);
    // Unmuting does not restart the music.
    EXPECT_EQ(w.sounds(m), (S{"main mute ", "main unmute "}));
}

TEST(AudioSoundManager, MusicOperationsOnlyChangeTheClip) {
    SoundWorld w;
    size_t m = w.mark();
    w.sm->PlayEndGameSound();
    w.sm->PlayBackgroundSound();
    // There is no play line after either clip change: these methods swap the clip and leave
    // starting it to others.
    EXPECT_EQ(w.sounds(m), (S{"main clip endGameBGSound", "main clip gameBGSound"}));
    // An unset cue must leave the clip as it was. The last one set was gameBGSound, so that name
    // has to survive the call.
    w.sm->endGameBGSound = {};
    w.sm->PlayEndGameSound();
    EXPECT_EQ(w.main->clip.name, "gameBGSound");
}

TEST(AudioSoundManager, PraiseDrawsAnyElementAndAnUnsetOneIsSilent) {
    SoundWorld w;
    w.sm->welldoneSound = {{"welldoneSound0"}, {"welldoneSound1"}, {"welldoneSound2"}};
    std::set<std::string> heard;
    size_t m = w.mark();
    // With three equally likely elements, the chance that 60 draws miss one of them is below one
    // in a billion, so hearing all three is a fair demand.
    for (int i = 0; i < 60; ++i) w.sm->PlayWelldoneSound();
    S events = w.sounds(m);
    EXPECT_EQ(events.size(), 60u);
    for (const auto& e : events) heard.insert(e);
    EXPECT_EQ(heard, (std::set<std::string>{"main once welldoneSound0", "main once welldoneSound1",
                                            "main once welldoneSound2"}));

    // With a single element the draw has one possible result, so three calls must give the same
    // line three times.
    w.sm->welldoneSound = {{"welldoneSound1"}};
    m = w.mark();
    for (int i = 0; i < 3; ++i) w.sm->PlayWelldoneSound();
    EXPECT_EQ(w.sounds(m), S(3, "main once welldoneSound1"));

    m = w.mark();
    // First a list whose one element has no clip, then a list with no elements at all. Both must
    // stay silent, and the empty one must not be indexed.
    w.sm->welldoneSound = {{}};
    w.sm->PlayWelldoneSound();
    w.sm->awsomeSound = {};
    w.sm->PlayAwsomeSound();
    EXPECT_EQ(w.sounds(m), S{});
}

TEST(AudioSoundManager, TheSameSeedDrawsTheSamePraise) {
    // Each call builds a fresh world from the same date and the given seed, so no random state
    // carries over between the two runs. Twelve draws from four clips allow 4^12, about 16.8
    // million, sequences, so a match by luck is very unlikely.
    auto draws = [](unsigned seed) {
        World w("2026-03-01T12:00:00", seed);
        w.engine.audio().setClipFolder(shelltest::clipFolder({"a0", "a1", "a2", "a3"}));
        SoundManager* sm = w.make("SoundManager")->addComponent<SoundManager>();
        auto* main = sm->object().addComponent<eng::AudioSource>();
        main->channel = eng::AudioChannel::Main;
        sm->awsomeSound = {{"a0"}, {"a1"}, {"a2"}, {"a3"}};
        size_t m = w.engine.audio().events().size();
        for (int i = 0; i < 12; ++i) sm->PlayAwsomeSound();
        return w.sounds(m);
    };
    EXPECT_EQ(draws(11), draws(11));
}

TEST(AudioSoundManager, TheSceneCheckWantsTwoSeparateSources) {
    struct Case {
        const char* what;
        bool mainSource;
        int loop;  // 0: none, 1: its own source, 2: the main source
        // A null here marks the setup that must pass; otherwise it is a piece of text the error
        // has to contain.
        const char* mentions;
    };
    const Case cases[] = {
        {"both", true, 1, nullptr},
        {"no main source", false, 1, "own object"},
        {"no loop source", true, 0, "inGameLoopAudioSource"},
        {"the loop is the main source", true, 2, "second audio source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        eng::Object* o = w.make("SoundManager");
        eng::AudioSource* main = c.mainSource ? o->addComponent<eng::AudioSource>() : nullptr;
        SoundManager* sm = o->addComponent<SoundManager>();
        if (c.loop == 1)
            sm->inGameLoopAudioSource = w.make("Loop", "Untagged", o)->addComponent<eng::AudioSource>();
        // Here the loop field is set, but to the music's own source. A check for null alone would
        // let this through, so the sources have to be compared as well.
        if (c.loop == 2) sm->inGameLoopAudioSource = main;
        eng::SceneCheck check;
        sm->validate(check);
        if (!c.mentions) {
            EXPECT_TRUE(check.ok());
            continue;
        }
        // One fault must give exactly one error, not a chain of them. The assertion also protects
        // the index below when the list is empty.
        ASSERT_EQ(check.errors().size(), 1u);
        EXPECT_NE(check.errors()[0].find(c.mentions), std::string::npos) << check.errors()[0];
    }
}
