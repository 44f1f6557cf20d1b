// A first launch from the privacy answer to the mixing table with the ads running, and a
// rewarded video whose reward, sent from the ad service's own thread, unlocks the locked recipe
// on the main thread for this launch and the next.
#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/e2e/support/Driver.h"
#include "tests/e2e/support/GameProcess.h"

using e2e::GameProcess;
using Json = nlohmann::json;

namespace {

// The shared driver, with the way to the recipe book and its locked recipe.
struct Driver : e2e::Driver {
    using e2e::Driver::Driver;

    // Play from the main menu; the book's interstitial is closed once it is up.
    void openBook() {
        ASSERT_EQ(hit("handler:OnClickPlayButton"), "PlayButton") << g.errors();
        ASSERT_EQ(state()["stack"], Json::array({"MainMenu", "SelectionScene"}));
        ASSERT_EQ(adCount("show", "interstitial"), 1) << "the book asks for one as it opens";
        EXPECT_EQ(hit("handler:OnClickPageRight"), "(nothing)") << "the ad is in front";
        ASSERT_TRUE(send({{"cmd", "ad"}, {"action", "close"}}).value("ok", false));
        advance(0.1);
    }
    void showLockedRecipe() {
        ASSERT_EQ(hit("handler:OnClickPageRight"), "Turn");
        advance(1.5);
        ASSERT_TRUE(shown("name:Recipe3"));
    }
};

}  // namespace

TEST(AdsFlow, AFirstLaunchRunsFromThePrivacyAnswerToTheMixingTable) {
    GameProcess game;
    Driver d{game};
    d.advance(0.5);
    ASSERT_TRUE(d.shown("name:PrivacyMenu"));
    ASSERT_EQ(d.hit("handler:agreetoPrivacy"), "AgreeButton");
    d.advance(1.2);
    EXPECT_EQ(d.adCount("show", "interstitial"), 0) << "nothing had loaded 0.5 s after the answer";
    EXPECT_EQ(d.adCount("loaded", "banner"), 1);
    EXPECT_EQ(d.logCount("banner"), 1);
    d.openBook();
    EXPECT_EQ(d.logCount("HandleAdOpened event received"), 1);
    EXPECT_EQ(d.logCount("HandleAdClosed event received"), 1);

    ASSERT_EQ(d.hit("handler:OnClickPageLeft"), "Turn");
    d.advance(1.5);
    ASSERT_TRUE(d.shown("name:Recipe2"));
    EXPECT_EQ(d.hit("name:Recipe2"), "Recipe2");
    EXPECT_EQ(d.state()["play"].value("selectedFruitNo", -1), 2);
    d.advance(0.8);
    Json st = d.state();
    EXPECT_EQ(st["stack"], Json::array({"MainMenu", "SelectionScene", "MixingScene"}));
    EXPECT_EQ(st["play"].value("selectedFruitNo", -1), 2);
}

TEST(AdsFlow, ARewardFromTheServicesThreadUnlocksTheRecipeOnTheNextFrameAndForTheNextLaunch) {
    testutil::TempDir data;
    const std::string key = "Recipe3LeafRight2";
    {
        GameProcess game({}, data.path());
        Driver d{game};
        d.advance(0.2);
        ASSERT_EQ(d.hit("handler:agreetoPrivacy"), "AgreeButton");
        d.advance(1.2);
        d.openBook();
        d.showLockedRecipe();
        EXPECT_TRUE(d.object("name:Lock").value("colliderEnabled", false));
        ASSERT_EQ(d.hit("name:Recipe3"), "Lock");
        EXPECT_EQ(d.adCount("show", "rewarded"), 1);
        EXPECT_EQ(d.logCount("rewarded vedio Called"), 1);

        ASSERT_TRUE(d.send({{"cmd", "ad"}, {"action", "reward"}}).value("ok", false));
        EXPECT_EQ(d.adCount("reward", "rewarded"), 1);
        EXPECT_EQ(d.adCount("closed", "rewarded"), 1);
        EXPECT_FALSE(d.send({{"cmd", "settings"}})["settings"].contains(key))
            << "not before the main thread's frame";
        EXPECT_TRUE(d.object("name:Lock").value("pictureEnabled", false));
        d.send({{"cmd", "advance"}, {"frames", 1}});
        EXPECT_EQ(d.send({{"cmd", "settings"}})["settings"].value(key, 0), 1);
        EXPECT_TRUE(d.object("name:Recipe3").value("colliderEnabled", false));
        EXPECT_FALSE(d.object("name:Lock").value("pictureEnabled", true));
        EXPECT_FALSE(d.object("name:Lock").value("colliderEnabled", true));
        EXPECT_FALSE(d.send({{"cmd", "ad"}, {"action", "reward"}}).value("ok", true)) << "the video is gone";
        // Already on disk while the game still runs: a crash now would not lose it.
        eng::Log log;
        log.echo = false;
        eng::Settings onDisk(log);
        onDisk.open(eng::makeSqliteStore(data.path()));
        EXPECT_EQ(onDisk.getInt(key, 0), 1);
        game.closeInput();
        EXPECT_EQ(game.wait(), 0);
    }
    GameProcess game({}, data.path());
    Driver d{game};
    EXPECT_EQ(d.send({{"cmd", "settings"}})["settings"].value(key, 0), 1);
    d.advance(1.2);
    ASSERT_FALSE(d.shown("name:PrivacyMenu"));
    d.openBook();
    d.showLockedRecipe();
    EXPECT_TRUE(d.object("name:Recipe3").value("colliderEnabled", false));
    EXPECT_FALSE(d.object("name:Lock").value("pictureEnabled", true));
    EXPECT_EQ(d.hit("name:Recipe3"), "Recipe3");
    EXPECT_EQ(d.state()["play"].value("selectedFruitNo", -1), 3);
}
