// Plays the real binary from the mixing table's pouring button to the cream topping: every
// bowl poured into the mould, the oven's door, tray, knobs and countdown, the baked tray, and
// paper cups chosen on the cup tray; and the pouring table's book button, which pushes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/support/Driver.h"
#include "tests/e2e/support/GameProcess.h"

using e2e::GameProcess;
using Json = nlohmann::json;

namespace {

struct WithGame {
    // Ads fill, so the interstitials the stages ask for as they start can be seen (and closed).
    GameProcess game{{"--seed", "3"}};
};

// Each test runs its own game, and the helpers build on one another: reachThePouringTable ends on
// the pouring table with that table's interstitial still open, so callers close it before
// pourEveryBowl. WithGame stays ahead of Driver because the driver's constructor is given the
// running game.
class PouringOvenCups : public ::testing::Test, protected WithGame, protected e2e::Driver {
protected:
    PouringOvenCups() : e2e::Driver(game) {}

    Json play() { return state()["play"]; }
    // Single steps are for watching a movement, where a longer advance would jump over the frames
    // that matter.
    void frame() { send({{"cmd", "advance"}, {"frames", 1}}); }
    // The count runs from the start of the game, so the tests expect running totals: 1 at the
    // recipe book, 2 at the pouring table, still 2 at the oven and 3 at the cup tray.
    int shownAds() { return adCount("show", "interstitial"); }
    // Closes the interstitial on screen, which would otherwise take the taps meant for the game.
    void closeAd() {
        send({{"cmd", "ad"}, {"action", "close"}});
        advance(0.1);
    }
    Json drag(const std::string& from, const std::string& to) {
        Json r = send({{"cmd", "drag"}, {"from", from}, {"to", to}, {"frames", 20}});
        // GoogleTest's ASSERT macros need a void function, so helpers that return a value use
        // EXPECT: the failure is recorded and the run goes on.
        EXPECT_TRUE(r.value("ok", false)) << r.dump();
        return r;
    }

    // Main menu, recipe 1, the six mixing tools, the pouring button. On the way, the fruit
    // bowl that leaves the table must not come back into view before it is handed over.
    bool reachThePouringTable() {
        advance(0.5);
        tap("handler:agreetoPrivacy");
        advance(1.0);
        tap("handler:OnClickPlayButton");
        advance(1.0);
        // The book must have shown exactly one interstitial by now; without it there is nothing to
        // close and the walk gives up.
        if (shownAds() != 1) return false;
        closeAd();
        if (hit("handler:OnPageClick#1") == "(nothing)") return false;
        advance(0.8);
        EXPECT_EQ(top(), "MixingScene");
        advance(1.6);
        for (int i = 0; i < 6; ++i) {
            const std::string tool = "MixingScene.onScreenItems[" + std::to_string(i) + "]";
            EXPECT_TRUE(waitFor([&] { return object(tool).value("colliderEnabled", false); }, 2.0));
            drag(tool, "tag:bowl");
            // Tool 4 is the fruit bowl. Its way out has to be followed before the wait below,
            // which would run the game on without looking at the bowl's position.
            if (i == 4) watchTheFruitBowlLeave(tool);
            EXPECT_TRUE(waitFor([&] { return play().value("OnMixingItemNumber", 0) == i + 2; }, 15.0, 0.25));
        }
        tap("MixingScene.PuringButton");
        advance(0.2);
        return top() == "PouringScreen";
    }
    // Each bowl in turn onto the mould, until the last one shows the oven button.
    void pourEveryBowl(int fruit) {
        // Void, so ASSERT may be used, but a fatal failure leaves just this helper; callers wrap
        // it in ASSERT_NO_FATAL_FAILURE to end the test as well.
        EXPECT_FALSE(shown("handler:OnBakingButtonClick")) << "the way on comes after the last bowl";
        std::vector<std::string> bowls;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("bowl " + std::to_string(i));
            const std::string bowl = "handler:OnParentPress";  // the one bowl on the table
            ASSERT_TRUE(waitFor([&] { return shown(bowl); }, 2.0));
            // One selector serves all three bowls, so the object's name is what tells them apart.
            bowls.push_back(object(bowl).value("name", ""));
            EXPECT_EQ(object("PouringBowl").value("picture", ""), "batter_bowl_" + std::to_string(fruit));
            EXPECT_EQ(object("PouringBowl.cake").value("alpha", -1.0), 0.0);
            advance(0.7);  // the bowl has slid in
            drag(bowl, "tag:CakeShaper");
            EXPECT_FALSE(object(bowl).value("controllerEnabled", true)) << "docked";
            ASSERT_TRUE(
                waitFor([&] { return object("PouringBowl.cake").value("alpha", 0.0) > 0.999; }, 2.5, 0.05))
                << "the batter in its cup fades in";
            EXPECT_FALSE(object("PouringBowl.Particle").value("activeSelf", true)) << "the stream has gone";
            // Waiting for this bowl's name to go keeps the next round from finding the same bowl
            // again through the shared selector.
            ASSERT_TRUE(waitFor([&] { return !shown("name:" + bowls.back()); }, 1.0, 0.05)) << "handed on";
        }
        EXPECT_NE(bowls[0], bowls[1]);
        EXPECT_NE(bowls[1], bowls[2]);
        ASSERT_TRUE(shown("handler:OnBakingButtonClick")) << "the last bowl shows the oven button";
        // The five entries date from the mixing table; pouring must add none.
        EXPECT_EQ(logCount("bowl"), 5) << "the bowls dock silently";
    }
    void watchTheFruitBowlLeave(const std::string& bowl) {
        // The position is the bowl's centre, so its right edge is x + 110, and it is out of view
        // from about x = -750 on.
        const float halfWidth = 110.f, screenLeft = -640.f;  // the small bowl's picture is 220 wide
        bool outOfView = false;
        int framesBack = 0;
        // Ends when the bowl is switched off at its hand-over, or after 300 frames if that does
        // not happen.
        for (int f = 0; f < 60 * 5; ++f) {
            const Json o = object(bowl);
            if (!o.value("activeSelf", false)) break;
            const float right = o["position"][0].get<float>() + halfWidth;
            if (right <= screenLeft + 0.5f) outOfView = true;
            // outOfView stays set once reached. A bowl at -760 (edge -650) sets it; if it then
            // shows up at -700 (edge -590), that frame counts as a return.
            if (outOfView && right > screenLeft + 0.5f) ++framesBack;
            frame();
        }
        EXPECT_TRUE(outOfView) << "the fruit bowl leaves the table";
        EXPECT_EQ(framesBack, 0) << "frames in which the fruit bowl came back into view";
    }
};

TEST_F(PouringOvenCups, EveryBowlPoursTheOvenBakesAndACupIsChosenBeforeTheTopping) {
    ASSERT_TRUE(reachThePouringTable());
    const int fruit = play().value("selectedFruitNo", -1);
    // Pinned because the picture names below depend on it, and the oven's book-button test passes
    // 1 directly.
    ASSERT_EQ(fruit, 1);

    // ---- pouring: an interstitial as the table starts, then the bowls one after another.
    EXPECT_EQ(shownAds(), 2) << "the pouring table asks for one as it starts";
    closeAd();
    ASSERT_NO_FATAL_FAILURE(pourEveryBowl(fruit));

    // ---- the oven.
    tap("handler:OnBakingButtonClick");
    advance(0.2);
    ASSERT_EQ(top(), "BakingScreen");
    EXPECT_FALSE(play().value("isGameOver", true));
    EXPECT_EQ(shownAds(), 2) << "the oven asks for no ad";
    // hit() really taps and returns the name of what took the press, so these lines also try to
    // turn both knobs too early; the rotation check after them shows that knob 1 did not move.
    EXPECT_NE(hit("BakingScene.button1"), "OvenButton1") << "knob 1 waits for the tray";
    EXPECT_NE(hit("BakingScene.button2"), "OvenButton2");
    EXPECT_EQ(object("BakingScene.button1")["rotation"][2], 0.0);
    // Sounds from before the mark do not count in played(), so an earlier click cannot satisfy the
    // check.
    size_t mark = soundMark();
    EXPECT_EQ(hit("BakingScene.doorClosed"), object("BakingScene.doorClosed").value("name", "?"));
    advance(0.1);
    EXPECT_TRUE(played(mark, "doorClickSound"));
    EXPECT_TRUE(object("BakingScene.doorOpen").value("activeSelf", false));
    EXPECT_NE(hit("BakingScene.button1"), "OvenButton1") << "still waiting for the tray";

    // The contact comes during the drag, some frames before the finger lifts.
    drag("BakingScene.cakeShaper", "tag:Oven");
    // The contact came shortly before the drag ended, so slightly more than 0.6 s has passed here
    // and slightly more than 1.1 s after the next advance; the door's 1 s falls between the two.
    advance(0.6);
    EXPECT_TRUE(object("BakingScene.doorOpen").value("activeSelf", false)) << "the door shuts 1 s after";
    advance(0.5);
    EXPECT_FALSE(object("BakingScene.doorOpen").value("activeSelf", true));
    EXPECT_FALSE(object("BakingScene.doorClosed").value("colliderEnabled", true)) << "shut for good";
    EXPECT_TRUE(object("BakingScene.button1Gesture").value("activeSelf", false));
    EXPECT_NE(hit("BakingScene.doorClosed"), object("BakingScene.doorClosed").value("name", "?"));

    EXPECT_EQ(hit("BakingScene.button1"), "OvenButton1");
    // The same tap as the line above, and it must now miss: the first press used the knob up.
    EXPECT_NE(hit("BakingScene.button1"), "OvenButton1") << "a knob turns once";
    EXPECT_EQ(hit("BakingScene.button2"), "OvenButton2");
    EXPECT_EQ(object("BakingScene.timer").value("text", ""), "00:16") << "just after knob 2";
    EXPECT_EQ(soundCount("loop", "play", "microwaveSound"), 1);
    // Of the 16 s this leaves 0.1 s, which the timer still shows as 00:01; the 0.2 s further down
    // carries the bake past its end.
    advance(15.9);
    EXPECT_TRUE(object("BakingScene.timer").value("active", false)) << "still baking";
    EXPECT_EQ(object("BakingScene.timer").value("text", ""), "00:01");
    EXPECT_FALSE(object("BakingScene.cakeShaper2").value("activeSelf", true));
    advance(0.2);
    EXPECT_FALSE(object("BakingScene.timer").value("activeSelf", true)) << "baked 16 s after knob 2";
    EXPECT_TRUE(object("BakingScene.cakeShaper2").value("active", false));
    EXPECT_FALSE(object("BakingScene.cakeShaper").value("activeSelf", true));
    EXPECT_TRUE(object("BakingScene.doorOpen").value("active", false));
    EXPECT_EQ(soundCount("loop", "stop", "microwaveSound"), 1) << "the oven sound stops";
    EXPECT_TRUE(play().value("isGameOver", false));
    const Json baked = send({{"cmd", "get"}, {"sel", "BakingScene.ItemsToFadeIn"}});
    // Without items the loop below would pass unchecked.
    ASSERT_GT(baked.value("length", 0), 0);
    for (auto& b : baked["items"]) {
        EXPECT_EQ(b.value("alpha", 0.0), 1.0);
        EXPECT_EQ(b.value("picture", ""), "baked_top_" + std::to_string(fruit));
    }

    // Set before the tray is dragged, so the click sound looked for on the cup tray has to come
    // from this stretch, the Next button included.
    mark = soundMark();
    drag("BakingScene.cakeShaper2", "tag:CakeShaperPlacement2");
    advance(0.6);
    EXPECT_FALSE(shown("handler:OnNextButtonClick"));
    advance(0.5);
    ASSERT_TRUE(shown("handler:OnNextButtonClick")) << "1 s after the baked tray is out";
    EXPECT_EQ(soundCount("main", "once", "awsomeSound"), 1);
    tap("handler:OnNextButtonClick");
    advance(0.2);
    ASSERT_EQ(top(), "DecorationScene");
    EXPECT_TRUE(played(mark, "buttonClickSound"));

    // ---- the cup tray.
    EXPECT_EQ(shownAds(), 3) << "the cup tray asks for one as it starts";
    closeAd();
    EXPECT_EQ(play().value("cupNumber", -1), 0);
    EXPECT_EQ(soundCount("main", "once", "decorationSound"), 1);
    // The texture names are plain numbers, which std::stoi turns into the design number expected
    // in cupNumber.
    const Json textures = send({{"cmd", "get"}, {"sel", "DecorationPanel.cupTextures"}})["items"];
    const int slots = send({{"cmd", "get"}, {"sel", "DecorationPanel.cupPlacments"}}).value("length", 0);
    ASSERT_GE(slots, 4) << "at least four designs on the shelf";
    // Run again after every chosen cup: the shelf must be refilled to the same count, with the
    // same design in the same place. A fatal failure in here leaves just the lambda.
    auto expectAFullShelf = [&] {
        ASSERT_EQ(object("DecorationPanel.cupParent").value("children", 0), slots);
        for (int i = 0; i < slots; ++i) {
            const std::string cup = "CupOnShelf#" + std::to_string(i);
            EXPECT_EQ(object(cup).value("picture", ""), textures[i].get<std::string>()) << cup;
            EXPECT_EQ(object(cup)["position"],
                      object("DecorationPanel.cupPlacments[" + std::to_string(i) + "]")["position"])
                << cup;
        }
    };
    expectAFullShelf();
    // Two rounds, so that the second also shows a new choice replacing an earlier one.
    for (int slot : {2, 4}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const int design = std::stoi(textures[slot].get<std::string>());
        mark = soundMark();
        drag("CupOnShelf#" + std::to_string(slot), "tag:Cup");
        advance(0.5);
        // 0.5 s is too soon for the choice, so the old value must still stand: 0 in the first
        // round, the design from slot 2 in the second.
        EXPECT_EQ(play().value("cupNumber", -1), slot == 2 ? 0 : std::stoi(textures[2].get<std::string>()))
            << "the choice comes 0.8 s after the contact";
        advance(0.5);
        EXPECT_EQ(play().value("cupNumber", -1), design);
        EXPECT_EQ(object("CupOnShelf.frontCup").value("picture", ""), "cup_front_" + std::to_string(design));
        EXPECT_EQ(object("CupOnShelf.BackCup").value("picture", ""), "cup_back_" + std::to_string(design));
        EXPECT_TRUE(played(mark, "doorClickSound"));
        expectAFullShelf();
    }
    mark = soundMark();
    tap("handler:Next1ButtonClick");
    advance(0.2);
    EXPECT_EQ(top(), "ToppingScreen");
    EXPECT_TRUE(played(mark, "buttonClickSound"));
    // Each stage was pushed on the one before, so the whole way from the menu is still on the
    // stack.
    EXPECT_EQ(stack(), Json({"MainMenu", "SelectionScene", "MixingScene", "PouringScreen", "BakingScreen",
                             "DecorationScene", "ToppingScreen"}));
}

TEST_F(PouringOvenCups, ThePouringTablesBookButtonPushesTheBookOnTop) {
    ASSERT_TRUE(reachThePouringTable());
    closeAd();
    tap("handler:OnBookButtonClick");
    advance(0.2);
    // The book appears twice: the one the recipe was chosen from, and a new one above the pouring
    // table, which stays on the stack.
    EXPECT_EQ(stack(),
              Json({"MainMenu", "SelectionScene", "MixingScene", "PouringScreen", "SelectionScene"}));
    // The panel's name is spelled differently from the stack's SelectionScene; both strings have
    // to match the game exactly.
    EXPECT_EQ(state()["panels"], Json({"SelectionScrene"}));
}

}  // namespace

// The book button leaves the oven from any step; in the middle of a bake that also ends the
// oven's sound, which would otherwise hum on over the recipe book.
TEST_F(PouringOvenCups, TheOvensBookButtonGoesBackToTheBookInTheMiddleOfABake) {
    ASSERT_TRUE(reachThePouringTable());
    closeAd();
    ASSERT_NO_FATAL_FAILURE(pourEveryBowl(1));
    tap("handler:OnBakingButtonClick");
    advance(0.2);
    ASSERT_EQ(top(), "BakingScreen");
    tap("BakingScene.doorClosed");
    drag("BakingScene.cakeShaper", "tag:Oven");
    // Longer than the 1 s the door takes to shut, after which knob 1 accepts a press.
    advance(1.2);
    EXPECT_EQ(hit("BakingScene.button1"), "OvenButton1");
    EXPECT_EQ(hit("BakingScene.button2"), "OvenButton2");
    // 5 of the 16 s, so the bake is well under way and the single stop counted at the end cannot
    // come from its finishing.
    advance(5.0);
    ASSERT_EQ(soundCount("loop", "play", "microwaveSound"), 1);
    const size_t mark = soundMark();
    // The same handler name as the button that led here from the pouring table, but on the oven it
    // belongs to the book button.
    tap("handler:OnBakingButtonClick");
    advance(0.2);
    // Unlike the pouring table's button, this one drops the stages above the first book and pushes
    // no second one.
    EXPECT_EQ(stack(), Json({"MainMenu", "SelectionScene"}));
    EXPECT_EQ(state()["panels"], Json({"SelectionScrene"}));
    EXPECT_EQ(soundCount("loop", "stop", "microwaveSound"), 1);
    EXPECT_TRUE(played(mark, "buttonClickSound"));
}
