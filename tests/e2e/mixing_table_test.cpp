// Plays the mixing table through the real binary: from the main menu to a recipe, each tool
// dragged onto the bowl in turn, then the pouring button on to the pouring table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/Driver.h"
#include "tests/e2e/support/GameProcess.h"

using e2e::GameProcess;
using Json = nlohmann::json;

namespace {

// The game is a base ahead of the driver, so it is started before the driver takes it.
struct WithGame {
    // No ad fill: an interstitial over the recipe book would take the taps meant for the game.
    GameProcess game{{"--seed", "3", "--ads-fill", "none"}};
};

// GoogleTest builds a new fixture for each test, so each one here starts its own game process and
// plays from the main menu. Bases are constructed in the order listed: with WithGame behind
// Driver, the constructor would hand over a game that does not exist yet.
class MixingTable : public ::testing::Test, protected WithGame, protected e2e::Driver {
protected:
    MixingTable() : e2e::Driver(game) {}

    // The counter is 0 on arrival, 1 once the first tool is out and 7 after the sixth hand-over. A
    // missing field reads as -1, so it cannot pass for the 0 of a fresh table.
    int mixed() { return state()["play"].value("OnMixingItemNumber", -1); }
    bool panelShown(const std::string& cls) {
        const Json panels = state()["panels"];
        for (auto& p : panels)
            if (p == cls) return true;
        return false;
    }

    // Main menu -> recipe book -> the first recipe; false when the book cannot choose yet.
    bool reachTheTable() {
        advance(0.5);
        if (shown("handler:agreetoPrivacy")) {
            tap("handler:agreetoPrivacy");
            advance(1.0);
        }
        Json play = tap("handler:OnClickPlayButton");
        // A failed tap is recorded but does not end the walk; what the caller acts on is the scene
        // found at the end.
        EXPECT_TRUE(play.value("ok", false)) << play.dump();
        advance(1.0);
        EXPECT_EQ(top(), "SelectionScene");
        if (!shown("handler:OnPageClick")) return false;
        Json page = tap("handler:OnPageClick");
        EXPECT_TRUE(page.value("ok", false)) << page.dump();
        advance(0.8);
        return top() == "MixingScene";
    }
};

TEST_F(MixingTable, EverySixToolsDockInTurnAndThePouringButtonLeadsOn) {
    ASSERT_TRUE(reachTheTable()) << "the recipe book's recipe did not open the mixing table";
    ASSERT_TRUE(panelShown("MixingScene"));
    EXPECT_EQ(mixed(), 0);
    // The number comes from the game's state, so both bowl pictures are checked against the recipe
    // really chosen: fruit 1 needs fruit_main_1 and fruit_small_1.
    const std::string fruit = std::to_string(state()["play"].value("selectedFruitNo", -1));
    EXPECT_EQ(object("MixingScene.fruitInmainBowl").value("picture", ""), "fruit_main_" + fruit);
    EXPECT_EQ(object("MixingScene.fruitInSmallBowl").value("picture", ""), "fruit_small_" + fruit);
    // The fallback is the opposite of what is expected, here and in the similar checks below, so a
    // missing object or field fails the test.
    EXPECT_FALSE(object("MixingScene.onScreenItems[0]").value("activeSelf", true));
    advance(1.6);
    EXPECT_EQ(mixed(), 1) << "the first tool comes 1.5 s after the table starts";
    EXPECT_FALSE(object("MixingScene.PuringButton").value("activeSelf", true));

    // In the order of onScreenItems: index i picks both the tool on the table and the class
    // expected there.
    const char* toolClasses[] = {"FlourFunction", "Milk", "Water", "Egg", "BowlFruit", "Mixture"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(toolClasses[i]);
        const std::string tool = "MixingScene.onScreenItems[" + std::to_string(i) + "]";
        // Read before the drag, because the name is compared below with what the press hit.
        Json onTable = object(tool);
        ASSERT_TRUE(onTable.value("active", false));
        ASSERT_TRUE(shown(toolClasses[i])) << "the tool on the table is the " << toolClasses[i];
        ASSERT_TRUE(waitFor([&] { return object(tool).value("colliderEnabled", false); }, 2.0))
            << "armed 1 s after it is shown";
        Json drag = send({{"cmd", "drag"}, {"from", tool}, {"to", "tag:bowl"}, {"frames", 20}});
        ASSERT_TRUE(drag.value("ok", false)) << drag.dump();
        EXPECT_EQ(drag.value("hit", ""), onTable.value("name", "?")) << "the tool object takes the press";
        EXPECT_FALSE(object(tool).value("controllerEnabled", true)) << "docked: the spring-back is off";
        // The counter is already 1 while tool 0 is out, so handing over tool i makes it i + 2: 2
        // after the flour, 7 after the mixer.
        ASSERT_TRUE(waitFor([&] { return mixed() == i + 2; }, 15.0, 0.25)) << "hand-over";
        EXPECT_FALSE(object(tool).value("activeSelf", true));
        // The tolerance takes in a completely full 1.0, which is 0.0000007 away, while a layer
        // that stopped at 0.999 fails.
        if (i == 0) EXPECT_NEAR(object("name:FlourLayer").value("fill", 0.0), 0.9999993, 1e-6);
    }

    EXPECT_EQ(mixed(), 7);
    Json items = send({{"cmd", "get"}, {"sel", "MixingScene.onScreenItems"}});
    // Fatal on purpose: over an empty list the loop below would check nothing and pass.
    ASSERT_EQ(items.value("length", 0), 6);
    for (auto& item : items["items"]) EXPECT_FALSE(item.value("activeSelf", true)) << item.dump();
    EXPECT_TRUE(object("MixingScene.PuringButton").value("active", false));

    // What the tools left in the bowl and the cues they gave on the way.
    EXPECT_EQ(soundCount("loop", "play", "PouringSound"), 2) << "milk and water";
    EXPECT_EQ(soundCount("loop", "play", "eggBreakingSound"), 1);
    EXPECT_EQ(soundCount("loop", "play", "mixtureSound"), 1);
    EXPECT_EQ(soundCount("main", "once", "welldoneSound"), 4) << "flour, milk, water, mixer";
    EXPECT_EQ(soundCount("shine", "play", "shine"), 6);
    const int docked = logCount("bowl");
    EXPECT_EQ(docked, 5) << "each tool docks once (the fruit bowl silently): none comes back over the bowl";

    Json tap = send({{"cmd", "tap"}, {"sel", "MixingScene.PuringButton"}});
    ASSERT_TRUE(tap.value("ok", false)) << tap.dump();
    advance(0.2);
    EXPECT_EQ(top(), "PouringScreen");
    EXPECT_GE(soundCount("main", "once", "buttonClickSound"), 2) << "Play and pouring at least";
}

TEST_F(MixingTable, BookButtonInTheMiddleOfMixingGoesBackToTheBook) {
    ASSERT_TRUE(reachTheTable()) << "the recipe book's recipe did not open the mixing table";
    advance(2.0);
    ASSERT_EQ(mixed(), 1);
    Json tap = send({{"cmd", "tap"}, {"sel", "handler:OnBookButtonClick"}});
    ASSERT_TRUE(tap.value("ok", false)) << tap.dump();
    advance(0.2);
    // The table is gone from the stack and the book beneath it is on top again, with no second
    // book pushed.
    const std::vector<std::string> stack = state()["stack"];
    EXPECT_EQ(stack, (std::vector<std::string>{"MainMenu", "SelectionScene"}));
    EXPECT_FALSE(panelShown("MixingScene"));
}

TEST_F(MixingTable, LeavingMidPourStopsThePouringSound) {
    ASSERT_TRUE(reachTheTable()) << "the recipe book's recipe did not open the mixing table";
    advance(1.6);
    for (int i = 0; i < 2; ++i) {  // the flour bag, then the milk
        const std::string tool = "MixingScene.onScreenItems[" + std::to_string(i) + "]";
        ASSERT_TRUE(waitFor([&] { return object(tool).value("colliderEnabled", false); }, 2.0));
        Json drag = send({{"cmd", "drag"}, {"from", tool}, {"to", "tag:bowl"}, {"frames", 20}});
        ASSERT_TRUE(drag.value("ok", false)) << drag.dump();
        // Waited for after the flour alone, since that hand-over brings out the milk. The loop
        // ends right after the milk's drag, which leaves its pour running for the rest of the
        // test.
        if (i == 0) ASSERT_TRUE(waitFor([&] { return mixed() == 2; }, 15.0, 0.25));
    }
    // Proves that the milk is pouring before the table is left; otherwise the stop counted at the
    // end would mean nothing.
    ASSERT_TRUE(waitFor([&] { return soundCount("loop", "play", "PouringSound") == 1; }, 2.0));
    Json tap = send({{"cmd", "tap"}, {"sel", "handler:OnMainMenuButtonClick"}});
    ASSERT_TRUE(tap.value("ok", false)) << tap.dump();
    advance(0.2);
    EXPECT_EQ(top(), "MainMenu");
    EXPECT_EQ(soundCount("loop", "stop", "PouringSound"), 1) << "the milk's sound ends with the table";
}

}  // namespace

TEST_F(MixingTable, AToolLetGoAwayFromTheBowlGlidesHomeEightPercentAFrame) {
    ASSERT_TRUE(reachTheTable()) << "the recipe book's recipe did not open the mixing table";
    const std::string flour = "MixingScene.onScreenItems[0]";
    advance(1.6);
    ASSERT_TRUE(waitFor([&] { return object(flour).value("colliderEnabled", false); }, 2.0));
    advance(0.2);  // the start pose has been copied by now
    // The glide is measured from this resting place, so it has to be read before the bag is
    // lifted.
    const Json home = object(flour)["localPosition"];

    // Lift the bag straight up with the raw pointer (layout 1280x720: screen = centre + (x, -y)).
    const Json at = object(flour)["position"];
    // Positions count from the centre with y upwards, the pointer from the top left with y
    // downwards: a bag at (100, -50) is pressed at (740, 410).
    const float sx = 640.f + at[0].get<float>();
    const float sy = 360.f - at[1].get<float>();
    // x stays at sx for the whole gesture, so the lift is vertical and the x axis should show no
    // drift.
    auto pointer = [&](const char* action, float y) {
        return send({{"cmd", "pointer"}, {"action", action}, {"x", sx}, {"y", y}});
    };
    EXPECT_EQ(pointer("down", sy).value("hit", ""), object(flour).value("name", "?"));
    pointer("move", sy - 120.f);
    pointer("move", sy - 230.f);
    pointer("up", sy - 230.f);

    // Every free frame covers 8% of what is left in x and y; z stays.
    Json before = object(flour)["localPosition"];
    for (int frame = 0; frame < 5; ++frame) {
        send({{"cmd", "advance"}, {"frames", 1}});
        const Json now = object(flour)["localPosition"];
        for (int axis = 0; axis < 2; ++axis) {
            // The distance left is taken from the previous measured frame, so rounding does not
            // add up over the five frames. From 230 above home the next frame should read 211.6,
            // then about 194.7.
            const float left = before[axis].get<float>() - home[axis].get<float>();
            EXPECT_NEAR(now[axis].get<float>() - home[axis].get<float>(), left * 0.92f, 0.01f)
                << "frame " << frame << " axis " << axis;
        }
        EXPECT_EQ(now[2], before[2]);
        before = now;
    }
    // A bag that had not moved would pass the loop, since 0.92 times nothing is nothing. A real
    // lift of 230 still leaves about 152 after five frames (230 x 0.92^5).
    EXPECT_GT(before[1].get<float>() - home[1].get<float>(), 100.f) << "the bag was really lifted";
    advance(3.0);
    // At 8% a frame the rest fades without landing exactly, hence the 0.5 margin; from 152 it
    // takes about 69 frames to get below it.
    EXPECT_NEAR(object(flour)["localPosition"][1].get<float>(), home[1].get<float>(), 0.5f);
    EXPECT_EQ(mixed(), 1) << "let go away from the bowl, the bag docks nowhere";
}
