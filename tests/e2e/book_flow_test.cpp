// The recipe book through the real binary: a leaf turned over and back with its timings, a
// recipe chosen on to the mixing table with its fruit, and the locked recipe opened by a
// rewarded video and still open at the next launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/Driver.h"
#include "tests/e2e/support/GameProcess.h"

using e2e::GameProcess;
using Json = nlohmann::json;

namespace {

// The shared driver, with the book's own readings and the way to the open book.
struct Book : e2e::Driver {
    using e2e::Driver::Driver;

    // Every collider of the book is in the given state, but for the locked recipe (no unlock is
    // stored in these launches), which stays off either way: only its lock takes its taps.
    bool pagesTappable(bool on) {
        const Json reply = send({{"cmd", "get"}, {"sel", "SelectionScrene.bookPages"}});
        for (const auto& item : reply["items"]) {
            const bool want = on && item.value("name", "") != "Recipe3";
            if (item.value("colliderEnabled", !want) != want) return false;
        }
        return true;
    }
    // From the first launch's privacy question to the open book.
    void open(bool answerPrivacy) {
        advance(0.5);
        if (answerPrivacy) {
            ASSERT_EQ(tap("handler:agreetoPrivacy").value("hit", ""), "AgreeButton");
            advance(1.0);
        }
        ASSERT_EQ(tap("handler:OnClickPlayButton").value("hit", ""), "PlayButton") << g.errors();
        advance(1.5);
        send({{"cmd", "ad"}, {"action", "close"}});  // the book's interstitial, when one has loaded
        ASSERT_EQ(stack(), Json::array({"MainMenu", "SelectionScene"}));
    }
};

}  // namespace

TEST(BookFlow, ALeafTurnsOverAndBackThenARecipeOpensTheMixingTableWithItsFruit) {
    GameProcess game({"--ads-fill", "none"});
    Book b{game};
    b.open(true);
    ASSERT_TRUE(b.shown("name:Recipe0"));
    EXPECT_FALSE(b.shown("name:Recipe2")) << "the banana recipe is on the back of the left leaf";

    size_t mark = b.soundMark();
    EXPECT_EQ(b.tap("handler:OnClickPageLeft").value("hit", ""), "Turn");
    EXPECT_TRUE(b.played(mark, "doorClickSound"));
    EXPECT_FALSE(b.object("SelectionScrene.gesture").value("activeSelf", true));
    EXPECT_TRUE(b.pagesTappable(false));
    b.advance(0.75);
    EXPECT_EQ(b.object("name:LeafLeft1").value("tag", ""), "LeftBeComeRight");
    EXPECT_TRUE(b.pagesTappable(false));
    b.advance(0.7);
    EXPECT_TRUE(b.pagesTappable(true)) << "1.4 s after the tap";
    EXPECT_EQ(b.logCount("Background"), 1);
    ASSERT_TRUE(b.shown("name:Recipe2"));
    EXPECT_GT(b.object("name:Recipe2")["position"][0].get<float>(), 0.f) << "it now lies on the right";
    EXPECT_FALSE(b.shown("name:Recipe0"));

    EXPECT_EQ(b.tap("handler:OnClickPageLeft").value("hit", ""), "Turn");
    b.advance(1.45);
    EXPECT_EQ(b.object("name:LeafLeft1").value("tag", ""), "Left");
    EXPECT_TRUE(b.shown("name:Recipe0"));
    EXPECT_FALSE(b.shown("name:Recipe2"));
    EXPECT_EQ(b.logCount("Background"), 1) << "turning back writes nothing";

    mark = b.soundMark();
    EXPECT_EQ(b.tap("name:Recipe1").value("hit", ""), "Recipe1");
    EXPECT_TRUE(b.played(mark, "magicalSound"));
    EXPECT_EQ(b.fruit(), 1);
    Json sparkle = b.object("SelectionScrene.pageParticles");
    EXPECT_TRUE(sparkle.value("activeSelf", false));
    EXPECT_EQ(sparkle["localPosition"], Json::array({200.0, 75.0, 0.0}));
    EXPECT_TRUE(b.pagesTappable(false));
    b.advance(0.6);
    EXPECT_EQ(b.stack(), Json::array({"MainMenu", "SelectionScene"}));
    b.advance(0.15);
    EXPECT_EQ(b.stack(), Json::array({"MainMenu", "SelectionScene", "MixingScene"}));
    EXPECT_EQ(b.object("MixingScene.fruitInmainBowl").value("picture", ""), "fruit_main_1");
    EXPECT_EQ(b.object("MixingScene.fruitInSmallBowl").value("picture", ""), "fruit_small_1");
}

TEST(BookFlow, TheLockedRecipeOpensWithARewardedVideoAndStaysOpenAtTheNextLaunch) {
    testutil::TempDir data;
    {
        GameProcess game({}, data.path());
        Book b{game};
        b.open(true);
        EXPECT_EQ(b.adCount("show", "interstitial"), 1) << "the book asks for one as it opens";
        b.tap("handler:OnClickPageRight");
        b.advance(1.5);
        ASSERT_TRUE(b.shown("name:Recipe3"));
        EXPECT_EQ(b.tap("name:Recipe3").value("hit", ""), "Lock") << "the lock takes the tap";
        b.advance(1.0);
        EXPECT_EQ(b.stack(), Json::array({"MainMenu", "SelectionScene"}));
        EXPECT_EQ(b.fruit(), 0);
        ASSERT_TRUE(b.send({{"cmd", "ad"}, {"action", "reward"}}).value("ok", false))
            << "a video is on screen";
        b.advance(0.1);
        b.send({{"cmd", "ad"}, {"action", "close"}});
        EXPECT_EQ(b.send({{"cmd", "settings"}})["settings"].value("Recipe3LeafRight2", 0), 1);

        EXPECT_EQ(b.tap("name:Recipe3").value("hit", ""), "Recipe3");
        EXPECT_EQ(b.fruit(), 3);
        b.advance(0.8);
        EXPECT_EQ(b.stack(), Json::array({"MainMenu", "SelectionScene", "MixingScene"}));
        EXPECT_EQ(b.object("MixingScene.fruitInmainBowl").value("picture", ""), "fruit_main_3");
        b.send({{"cmd", "quit"}});
        EXPECT_EQ(game.wait(), 0);
    }
    GameProcess game({}, data.path());
    Book b{game};
    b.open(false);
    b.tap("handler:OnClickPageRight");
    b.advance(1.5);
    EXPECT_EQ(b.tap("name:Recipe3").value("hit", ""), "Recipe3") << "the unlock was kept";
    EXPECT_EQ(b.fruit(), 3);
}

TEST(BookFlow, HomeClicksAndGoesBackToTheMainMenu) {
    GameProcess game({"--ads-fill", "none"});
    Book b{game};
    b.open(true);
    size_t mark = b.soundMark();
    EXPECT_EQ(b.tap("handler:OnHomeButtonclick").value("hit", ""), "HomeButton");
    EXPECT_TRUE(b.played(mark, "buttonClickSound"));
    EXPECT_EQ(b.stack(), Json::array({"MainMenu"}));
    b.advance(0.1);
    EXPECT_EQ(b.send({{"cmd", "state"}})["panels"], Json::array({"MainMenuPanel"}));
}
