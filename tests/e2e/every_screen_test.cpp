// What a child meets on every screen, through the real binary: the back key under full-screen
// ads, the button bar's home and replay on every stage, the sound switch heard at the mixer,
// the book refusing taps while a leaf turns, buttons that answer the finger, and a docked tool
// that a held finger cannot make jump.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/e2e/support/GameProcess.h"
#include "tests/e2e/support/Round.h"

using e2e::GameProcess;
using Json = nlohmann::json;

namespace {

const Json kBook = Json::array({"MainMenu", "SelectionScene"});

struct Screen : e2e::Round {
    using e2e::Round::Round;

    std::string onScreen() { return send({{"cmd", "ads"}}).dump(); }
    bool adUp() { return adCount("show", "interstitial") + adCount("show", "rewarded") > adsClosed(); }
    int adsClosed() { return adCount("closed", "interstitial") + adCount("closed", "rewarded"); }
    Json back() { return send({{"cmd", "key"}, {"key", "back"}}); }
    double listen() {
        const Json r = send({{"cmd", "listen"}, {"buffers", 4}});
        EXPECT_TRUE(r.value("ok", false)) << r.dump();
        return r.value("peak", -1.0);
    }
    // Slides the bar out and taps one of its buttons.
    std::string barTap(const std::string& op) {
        if (!shown("handler:" + op) ||
            object("handler:" + op)["position"] == object("handler:OnMenuButtonClicked")["position"]) {
            tap("handler:OnMenuButtonClicked");
            advance(0.5);
        }
        return hit("handler:" + op);
    }
    // The screen point of an object's centre (the 1280x720 layout).
    std::pair<double, double> screenPoint(const std::string& sel) {
        const Json p = object(sel)["position"];
        return {640.0 + p[0].get<double>(), 360.0 - p[1].get<double>()};
    }
    Json pointer(const char* action, double x, double y) {
        return send({{"cmd", "pointer"}, {"action", action}, {"x", x}, {"y", y}});
    }
};

// Settings stored before a launch, as an earlier launch would have left them.
void store(const std::string& dir, const std::vector<std::pair<std::string, int>>& values) {
    eng::Log log;
    log.echo = false;
    eng::Settings s(log);
    s.open(eng::makeSqliteStore(dir));
    for (const auto& [k, v] : values) s.setInt(k, v);
    s.flush();
}

}  // namespace

// ---- the back key under a full-screen ad --------------------------------------------------

struct BackUnderAd {
    const char* name;
    // Brings the ad up; the stack it must leave after back.
    std::function<void(Screen&)> bringUp;
    Json stackAfter;
    int rewards;  // reward notices the back key gives
};

class BackKeyUnderAds : public ::testing::TestWithParam<BackUnderAd> {};

TEST_P(BackKeyUnderAds, ClosesTheAdAndReachesNothingUnderneath) {
    const BackUnderAd& c = GetParam();
    GameProcess game({"--ads-latency", "0.1"});
    Screen d{game};
    c.bringUp(d);
    ASSERT_TRUE(d.adUp()) << d.onScreen();
    const Json before = d.stack();
    ASSERT_TRUE(d.back().value("ok", false)) << game.errors();
    d.advance(0.1);
    EXPECT_TRUE(game.running());
    EXPECT_FALSE(d.adUp()) << "the back key closes the ad";
    EXPECT_EQ(d.stack(), before) << "and the screen under it stays";
    EXPECT_EQ(d.stack(), c.stackAfter);
    EXPECT_EQ(d.adCount("reward", "rewarded"), c.rewards);
    // With the ad gone, the back key is the game's again.
    if (c.stackAfter.size() > 1) {
        d.back();
        EXPECT_EQ(d.stack().size(), c.stackAfter.size() - 1);
    }
}

namespace {
void toBookWithItsAd(Screen& d) {
    ASSERT_TRUE(d.answerPrivacy());
    d.advance(1.0);
    if (d.adUp()) d.send({{"cmd", "ad"}, {"action", "close"}});  // the one after the answer
    d.advance(0.5);
    ASSERT_TRUE(d.toRecipeBook());
    d.advance(0.1);
}
void toLockedVideo(Screen& d, double watch) {
    toBookWithItsAd(d);
    d.send({{"cmd", "ad"}, {"action", "close"}});
    d.advance(0.5);
    ASSERT_EQ(d.hit("handler:OnClickPageRight"), "Turn");
    d.advance(1.5);
    ASSERT_EQ(d.hit("name:Recipe3"), "Lock");
    d.advance(watch);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryKind, BackKeyUnderAds,
                         ::testing::Values(BackUnderAd{"InterstitialOnTheBook", toBookWithItsAd, kBook, 0},
                                           BackUnderAd{"InterstitialAfterThePrivacyAnswer",
                                                       [](Screen& d) {
                                                           ASSERT_TRUE(d.answerPrivacy());
                                                           d.advance(0.2);
                                                       },
                                                       Json::array({"MainMenu"}), 0},
                                           BackUnderAd{"RewardedVideoClosedEarly",
                                                       [](Screen& d) { toLockedVideo(d, 1.0); }, kBook, 0},
                                           BackUnderAd{"RewardedVideoWatchedToItsEnd",
                                                       [](Screen& d) { toLockedVideo(d, 5.1); }, kBook, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EveryScreen, ARewardedVideoWatchedToItsEndAndClosedWithBackUnlocksItsRecipe) {
    GameProcess game({"--ads-latency", "0.1"});
    Screen d{game};
    toLockedVideo(d, 5.1);
    d.back();
    d.advance(0.1);
    EXPECT_FALSE(d.object("name:Lock").value("pictureEnabled", true));
    EXPECT_EQ(d.hit("name:Recipe3"), "Recipe3");
}

// ---- the bar's home and replay on every stage ---------------------------------------------

struct BarCase {
    const char* stage;
    std::function<bool(Screen&)> reach;  // from the main menu to the stage
    const char* op;                      // the bar button
    Json stackAfter;
    bool clicks = true;  // the panel's own handler plays the click (the pouring table's does not)
};

class BarOnEveryStage : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarOnEveryStage, HomeGoesToTheMainMenuAndReplayToTheBook) {
    const BarCase& c = GetParam();
    GameProcess game({"--ads-fill", "none"});
    Screen d{game};
    ASSERT_TRUE(d.answerPrivacy() && d.toRecipeBook() && c.reach(d)) << c.stage << "\n" << game.errors();
    ASSERT_EQ(d.top(), c.stage);
    const size_t mark = d.soundMark();
    const std::string button = std::string(c.op) == "OnHomeButtonClicked" ? "HomeButton" : "ReplayButton";
    EXPECT_EQ(d.barTap(c.op), button);
    d.advance(0.1);
    EXPECT_EQ(d.stack(), c.stackAfter);
    EXPECT_EQ(d.played(mark, "buttonClickSound"), c.clicks);
    EXPECT_EQ(d.logCount(button == "HomeButton" ? "Home Button Clicked" : "Replay Button Clicked"), 1);
}

namespace {
bool none(Screen&) { return true; }
bool mixing(Screen& d) { return d.chooseRecipe(); }
bool pouring(Screen& d) { return mixing(d) && d.mix(); }
bool baking(Screen& d) { return pouring(d) && d.pour(); }
bool cups(Screen& d) { return baking(d) && d.bake(); }
bool topping(Screen& d) { return cups(d) && d.chooseCup(0); }
bool sprinkles(Screen& d) { return topping(d) && d.cream("0") && d.toSprinkles(); }
const Json kHome = Json::array({"MainMenu"});
}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryStage, BarOnEveryStage,
                         ::testing::Values(BarCase{"SelectionScene", none, "OnHomeButtonClicked", kHome},
                                           BarCase{"SelectionScene", none, "OnReplayButtonClicked", kBook},
                                           BarCase{"MixingScene", mixing, "OnHomeButtonClicked", kHome},
                                           BarCase{"MixingScene", mixing, "OnReplayButtonClicked", kBook},
                                           BarCase{"PouringScreen", pouring, "OnHomeButtonClicked", kHome},
                                           // The pouring table's own book handler pushes the book on top.
                                           BarCase{"PouringScreen", pouring, "OnReplayButtonClicked",
                                                   Json::array({"MainMenu", "SelectionScene", "MixingScene",
                                                                "PouringScreen", "SelectionScene"}),
                                                   false},
                                           BarCase{"BakingScreen", baking, "OnHomeButtonClicked", kHome},
                                           BarCase{"BakingScreen", baking, "OnReplayButtonClicked", kBook},
                                           BarCase{"DecorationScene", cups, "OnHomeButtonClicked", kHome},
                                           BarCase{"DecorationScene", cups, "OnReplayButtonClicked", kBook},
                                           BarCase{"ToppingScreen", topping, "OnHomeButtonClicked", kHome},
                                           BarCase{"ToppingScreen", topping, "OnReplayButtonClicked", kBook},
                                           BarCase{"SprinklesScene", sprinkles, "OnHomeButtonClicked", kHome},
                                           BarCase{"SprinklesScene", sprinkles, "OnReplayButtonClicked",
                                                   kBook}),
                         [](const auto& info) {
                             return std::string(info.param.stage) +
                                    (std::string(info.param.op) == "OnHomeButtonClicked" ? "Home" : "Replay");
                         });

// ---- the sound switch, heard at the mixer --------------------------------------------------

TEST(EveryScreen, TheSoundSwitchMutesEverySourceAndTheMixerGoesSilentThenComesBack) {
    GameProcess game({"--ads-fill", "none"});
    Screen d{game};
    ASSERT_TRUE(d.answerPrivacy() && d.toRecipeBook() && d.chooseRecipe());
    EXPECT_GT(d.listen(), 0.01) << "the music plays";
    // The flour, then the milk, whose pouring sound runs on the loop source.
    ASSERT_TRUE(d.waitFor(
        [&] { return d.object("MixingScene.onScreenItems[0]").value("colliderEnabled", false); }, 5.0));
    d.drag("MixingScene.onScreenItems[0]", "tag:bowl");
    ASSERT_TRUE(d.waitFor([&] { return d.play("OnMixingItemNumber") >= 2; }, 20.0, 0.25));
    ASSERT_TRUE(d.waitFor(
        [&] { return d.object("MixingScene.onScreenItems[1]").value("colliderEnabled", false); }, 5.0));
    size_t loopMark = d.soundMark();
    d.drag("MixingScene.onScreenItems[1]", "tag:bowl");
    ASSERT_TRUE(d.waitFor([&] { return d.soundCount("loop", "play", "PouringSound") > 0; }, 5.0));

    size_t mark = d.soundMark();
    ASSERT_EQ(d.barTap("OnSoundButtonClicked"), "SoundButton");
    std::set<std::string> muted, sources;
    const Json all = d.send({{"cmd", "sounds"}})["events"];
    for (const auto& e : all) {
        sources.insert(e.value("source", ""));
        if (e.value("i", 0u) >= mark && e.value("event", "") == "mute") muted.insert(e.value("source", ""));
    }
    EXPECT_EQ(muted, sources) << "every source the game has sounded is muted";
    for (const char* s : {"main", "loop", "shine"}) EXPECT_TRUE(muted.count(s)) << s;
    EXPECT_EQ(d.listen(), 0.0) << "music, cues, the pouring loop: nothing leaves the mixer";
    // The milk finishes meanwhile: praise and the shine play, and are not heard either.
    d.advance(4.0);
    EXPECT_GT(d.soundMark(), loopMark);
    EXPECT_EQ(d.listen(), 0.0);

    mark = d.soundMark();
    ASSERT_EQ(d.barTap("OnSoundButtonClicked"), "SoundButton");
    std::set<std::string> unmuted;
    const Json since = d.send({{"cmd", "sounds"}, {"since", mark}})["events"];
    for (const auto& e : since)
        if (e.value("event", "") == "unmute") unmuted.insert(e.value("source", ""));
    EXPECT_EQ(unmuted, sources);
    EXPECT_GT(d.listen(), 0.01) << "the music is back";
}

// ---- the book while a leaf turns -----------------------------------------------------------

TEST(EveryScreen, NoRecipeOrLockTakesATapWhileALeafTurnsWithOrWithoutARestoredUnlock) {
    for (bool restored : {true, false}) {
        SCOPED_TRACE(restored ? "unlock restored" : "locked");
        testutil::TempDir data;
        std::vector<std::pair<std::string, int>> values{{"agreedprivacy", 1}};
        if (restored) values.push_back({"Recipe3LeafRight2", 1});
        store(data.path(), values);
        GameProcess game({"--ads-fill", "none"}, data.path());
        Screen d{game};
        ASSERT_TRUE(d.toRecipeBook());
        d.advance(0.5);
        const int before = d.play("selectedFruitNo");
        // A tap that reached the lock would ask for a video: the request is journalled even
        // when none can load.
        const int videoAsks = d.adCount("request", "rewarded");
        ASSERT_EQ(d.hit("handler:OnClickPageRight"), "Turn");
        // 0.93 s into the turn, in its second half, the locked recipe has come into view.
        d.advance(0.9);
        ASSERT_TRUE(d.shown("name:Recipe3"));
        d.tap("name:Recipe3");
        d.tap("name:Lock");
        d.advance(1.0);
        EXPECT_EQ(d.play("selectedFruitNo"), before) << "no recipe chosen";
        EXPECT_EQ(d.stack(), kBook);
        EXPECT_EQ(d.adCount("request", "rewarded"), videoAsks) << "the lock took no tap";
        // Once the leaf lies still, the recipe takes taps only when it is unlocked.
        EXPECT_EQ(d.object("name:Recipe3").value("colliderEnabled", !restored), restored);
        EXPECT_EQ(d.hit("name:Recipe3"), restored ? "Recipe3" : "Lock");
        if (restored) EXPECT_EQ(d.play("selectedFruitNo"), 3);
    }
}

// ---- buttons answer the finger -------------------------------------------------------------

TEST(EveryScreen, APressShrinksTheButtonTheMomentTheFingerIsDownAndReleaseGivesItBack) {
    GameProcess game({"--ads-fill", "none"});
    Screen d{game};
    ASSERT_TRUE(d.answerPrivacy());
    d.advance(0.5);
    auto pressLooks = [&](const std::string& sel) {
        SCOPED_TRACE(sel);
        ASSERT_TRUE(d.shown(sel));
        const Json rest = d.object(sel)["size"];
        const auto [x, y] = d.screenPoint(sel);
        const std::string name = d.object(sel).value("name", "");
        EXPECT_EQ(d.pointer("down", x, y).value("hit", ""), name);
        const Json pressed = d.object(sel)["size"];
        EXPECT_NEAR(pressed[0].get<double>(), rest[0].get<double>() * 0.9, 0.01);
        EXPECT_NEAR(pressed[1].get<double>(), rest[1].get<double>() * 0.9, 0.01);
        d.pointer("move", 640, 700);  // slide off, so the release clicks nothing
        d.pointer("up", 640, 700);
        EXPECT_EQ(d.object(sel)["size"], rest);
    };
    for (const char* sel : {"handler:OnClickMoreGameButton", "handler:OnClickRemoveAdsButton",
                            "handler:OnClickRateUsButton", "handler:OnClickPlayButton"})
        pressLooks(sel);
    ASSERT_TRUE(d.toRecipeBook());
    d.advance(0.5);
    for (const char* sel :
         {"handler:OnHomeButtonclick", "handler:OnMenuButtonClicked", "handler:OnPageClick"})
        pressLooks(sel);
}

// ---- a held finger and a docked tool -------------------------------------------------------

TEST(EveryScreen, AFingerHeldOnADockedToolNeverMakesItJump) {
    GameProcess game({"--ads-fill", "none"});
    Screen d{game};
    ASSERT_TRUE(d.answerPrivacy() && d.toRecipeBook() && d.chooseRecipe());
    for (int i = 0; i < 2; ++i) {
        const std::string tool = "MixingScene.onScreenItems[" + std::to_string(i) + "]";
        SCOPED_TRACE(tool);
        ASSERT_TRUE(d.waitFor([&] { return d.object(tool).value("colliderEnabled", false); }, 5.0));
        d.drag(tool, "tag:bowl", /*release=*/false);  // the finger stays down through the tool's work
        Json last = d.object(tool)["position"];
        double worst = 0;
        for (int frame = 0; frame < 60 * 8 && d.object(tool).value("active", false); ++frame) {
            d.send({{"cmd", "advance"}, {"frames", 1}});
            const Json now = d.object(tool)["position"];
            if (now.is_array() && last.is_array())
                worst = std::max(worst, std::hypot(now[0].get<double>() - last[0].get<double>(),
                                                   now[1].get<double>() - last[1].get<double>()));
            last = now;
        }
        EXPECT_LT(worst, 40.0) << "the most the tool moved in one frame";
        d.pointer("up", 640, 700);
        ASSERT_TRUE(d.waitFor([&] { return d.play("OnMixingItemNumber") >= i + 2; }, 20.0, 0.25));
    }
}

// ---- the book shows where a leaf turns ------------------------------------------------------

TEST(EveryScreen, TheBooksHandShowsARecipeAndAPageCornerInTurnUntilTheFirstTap) {
    GameProcess game({"--ads-fill", "none"});
    Screen d{game};
    ASSERT_TRUE(d.answerPrivacy() && d.toRecipeBook());
    const Json recipe = d.object("name:HintAtRecipe")["position"];
    const Json corner = d.object("name:HintAtCorner")["position"];
    ASSERT_NE(recipe, corner);
    // The corner the hand points at is drawn on the leaf's tap area, and turns the leaf.
    EXPECT_TRUE(d.shown("name:PageCorner"));
    EXPECT_EQ(d.object("name:PageCorner").value("picture", ""), "page_corner");
    std::vector<Json> seen;
    for (int i = 0; i < 12; ++i) {
        const Json at = d.object("SelectionScrene.gesture")["position"];
        if (at == recipe || at == corner)
            if (seen.empty() || seen.back() != at) seen.push_back(at);
        d.advance(0.5);
    }
    EXPECT_EQ(seen, (std::vector<Json>{recipe, corner, recipe})) << "both choices, in turn, and again";
    // The corner's spot lies on the right leaf's tap area: the hand points at a turn.
    const auto [x, y] = d.screenPoint("name:HintAtCorner");
    EXPECT_EQ(d.pointer("down", x, y - 62).value("hit", ""), "Turn") << "the fingertip's point";
    d.pointer("up", x, y - 62);
    EXPECT_FALSE(d.object("SelectionScrene.gesture").value("activeSelf", true))
        << "the first tap ends the tour";
}
