// The mixing table: the fruit it dresses, the order and timing in which it hands out the
// tools, the pouring button after the sixth, its buttons, and its load-time checks.
#include <functional>

#include "engine/SceneLoader.h"
#include "game/mixing/BowlFruit.h"
#include "game/mixing/Egg.h"
#include "game/mixing/MixingScene.h"
#include "game/mixing/Mixture.h"
#include "game/mixing/PourTool.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "tests/game/mixing_fixture.h"
#include "tests/game/mixing_rig.h"

namespace {

// Runs a mixing table with six real tool components and checks how it hands them out, dresses its
// bowls, validates its fields and answers its buttons. makeTable fills a hidden table panel, and a
// test then activates it, directly or through the navigation controller, and steps time past the
// 1.5 s before the first tool. From there each ActiveNextITem message moves the table on by one,
// and the tests follow it through the game manager's OnMixingItemNumber and shownTool. The fruit
// and button tests build on the same fixture, so they share its tools, bowls and sound journal.
class MixingSceneTest : public MixingFixture {
protected:
    MixingRig rig{scene()};
    GameManager* gm = nullptr;
    MixingScene* table = nullptr;
    std::vector<eng::Object*> tools;
    eng::Object* pouring = nullptr;
    ui::Texture* mainBowl = nullptr;
    ui::Texture* smallBowl = nullptr;

    // The game manager and the sound manager are in the scene before a table exists, so a table
    // can use both from its first frame.
    MixingSceneTest() {
        eng::Object* g = scene().createObject("GameManager");
        g->tag = "GameManager";
        gm = g->addComponent<GameManager>();
        rig.sounds();
    }

    // The panel with six tools as the table lists them; `shown` leaves them visible to see
    // the table hide them.
    void makeTable(int fruitNo, bool shown = false) {
        gm->selectedFruitNo = fruitNo;
        // A value the table would not reach in these tests, so a later 0 proves that the table
        // reset the counter itself.
        gm->OnMixingItemNumber = 99;
        eng::Object* panel = rig.table;
        // Hidden first, so that the table does not start before the lists and references below are
        // filled; each test decides when to activate it.
        panel->setActive(false);
        table = panel->addComponent<MixingScene>();
        table->state = GameState::MixingScene;
        // List order is hand-out order, with the mixer last as validate wants. The two numbers are
        // how many rotation and position tweens the tool object gets; the mixer's third position
        // tween, index 2, is its send-away.
        tools = {rig.tool<FlourFunction>("Flour", {}, 2, 3).tool, rig.tool<Milk>("Milk", {}, 1, 3).tool,
                 rig.tool<Water>("Water", {}, 1, 3).tool,         rig.tool<Egg>("Egg", {}, 0, 3).tool,
                 rig.tool<BowlFruit>("FruitBowl", {}, 1, 2).tool, rig.tool<Mixture>("Mixer", {}, 1, 3).tool};
        for (eng::Object* t : tools) {
            table->onScreenItems.emplace_back(t);
            // The rig builds tools hidden, so they need showing when a test wants to see the table
            // hide them.
            t->setActive(shown);
        }
        pouring = rig.make("PouringButton", panel, {});
        pouring->setActive(false);
        table->PuringButton = pouring;
        mainBowl = rig.picture("fruit_main_0", panel, {});
        smallBowl = rig.picture("fruit_small_0", panel, {});
        table->fruitInmainBowl = mainBowl;
        table->fruitInSmallBowl = smallBowl;
        // Four fruits, so 0 to 3 are valid numbers and 4 is the first one past the end. Both lists
        // must have the same length.
        for (int i = 0; i < 4; ++i) {
            table->mainFruits.push_back(eng::PictureName{"fruit_main_" + std::to_string(i)});
            table->smallFruits.push_back(eng::PictureName{"fruit_small_" + std::to_string(i)});
        }
    }
    // Index of the one tool shown, -1 for none, -2 for several.
    int shownTool() const {
        // The first shown tool sets the index and a second turns it into -2, which further ones
        // leave alone. With tools 0, 1 and 2 shown it goes -1, 0, -2, -2.
        int at = -1;
        for (size_t i = 0; i < tools.size(); ++i)
            if (tools[i]->activeSelf()) at = at == -1 ? static_cast<int>(i) : -2;
        return at;
    }
};

TEST_F(MixingSceneTest, FirstToolComesAfterOneAndAHalfSecondsAndTheRestAreHidden) {
    makeTable(0, true);
    rig.table->setActive(true);
    frames(1);
    EXPECT_EQ(gm->OnMixingItemNumber, 0);
    // One frame and 1.45 s come to about 1.47 s, just short of the first hand-out; the 0.1 s
    // further down carries the time past 1.5 s.
    seconds(1.45);
    EXPECT_EQ(shownTool(), -2) << "nothing changes before 1.5 s";
    seconds(0.1);
    EXPECT_EQ(shownTool(), 0);
    EXPECT_EQ(gm->OnMixingItemNumber, 1);
    EXPECT_FALSE(pouring->activeSelf());
}

TEST_F(MixingSceneTest, EachHandOverShowsTheNextToolAndTheSixthShowsThePouringButton) {
    makeTable(0);
    rig.table->setActive(true);
    seconds(1.6);
    // The counter runs one ahead of the list index: the first tool left it at 1, so the hand-over
    // that makes it 2 shows tools[1], and the one that makes it 6 shows the mixer, tools[5].
    for (int k = 2; k <= 6; ++k) {
        table->ActiveNextITem();
        EXPECT_EQ(gm->OnMixingItemNumber, k);
        EXPECT_EQ(shownTool(), k - 1);
        EXPECT_FALSE(pouring->activeSelf());
    }
    table->ActiveNextITem();
    EXPECT_EQ(gm->OnMixingItemNumber, 7);
    EXPECT_EQ(shownTool(), -1);
    EXPECT_TRUE(pouring->activeSelf());
    // The counter still rises to 8, past the end of the six-tool list, while the button stays and
    // no tool comes back.
    table->ActiveNextITem();  // one more message after the end
    EXPECT_EQ(gm->OnMixingItemNumber, 8);
    EXPECT_EQ(shownTool(), -1);
    EXPECT_TRUE(pouring->activeSelf());
}

TEST_F(MixingSceneTest, HandOverMessageFromAToolReachesTheTable) {
    makeTable(0);
    rig.table->setActive(true);
    seconds(1.6);
    ASSERT_EQ(shownTool(), 0);
    // Child 0 holds the tool component, as the rig creates it before the hint. Calling it there
    // checks the message's way up to the table, which the direct ActiveNextITem calls elsewhere
    // skip.
    tools[0]->child(0)->getComponent<ToolPattern>()->DeactiveItem();
    EXPECT_EQ(shownTool(), 1);
    EXPECT_EQ(gm->OnMixingItemNumber, 2);
}

// The mixer's own message ends the table in the same call that starts its send-away tween.
TEST_F(MixingSceneTest, MixerSendsItselfAwayAsTheTableHidesItAndShowsThePouringButton) {
    makeTable(0);
    rig.table->setActive(true);
    seconds(1.6);
    for (int k = 2; k <= 6; ++k) table->ActiveNextITem();
    ASSERT_EQ(shownTool(), 5);
    auto* mixer = tools[5]->child(0)->getComponent<Mixture>();
    // Fetched before the call, because the table hides the tool during it. The tween's own enabled
    // flag can still be read on a hidden object.
    auto* away = ui::tweenAt<ui::TweenPosition>(*tools[5], 2);
    mixer->SendMixtureBack();
    EXPECT_TRUE(away->enabled());
    EXPECT_TRUE(away->forward());
    EXPECT_EQ(shownTool(), -1);
    EXPECT_TRUE(pouring->activeSelf());
    EXPECT_EQ(gm->OnMixingItemNumber, 7);
}

// One fruit number with the pictures, sizes and number of logged errors it should lead to.
struct FruitCase {
    int fruitNo;
    const char* main;
    const char* small;
    int errors;
    float mainSize[2];  // 0: left as the scene had it
    float smallSize[2];
};
class MixingFruitTest : public MixingSceneTest, public ::testing::WithParamInterface<FruitCase> {};

TEST_P(MixingFruitTest, BowlsTakeTheChosenFruitAndABadNumberIsLoggedAndSkipped) {
    const FruitCase& c = GetParam();
    // Every picture has a different size, so a match identifies the picture. Fruit 0 has sizes
    // here too: when a bad number leaves its pictures in place, a width of 0 shows that no resize
    // was done.
    ArtScope art{{"fruit_main_0", 300, 100}, {"fruit_small_0", 180, 90}, {"fruit_main_2", 310, 104},
                 {"fruit_small_2", 170, 86}, {"fruit_main_3", 296, 98},  {"fruit_small_3", 176, 80}};
    makeTable(c.fruitNo);
    rig.table->setActive(true);
    seconds(1.6);
    EXPECT_EQ(mainBowl->pictureName(), c.main);
    EXPECT_EQ(smallBowl->pictureName(), c.small);
    EXPECT_EQ(mainBowl->width, c.mainSize[0]) << "resized to the picture's own size";
    EXPECT_EQ(mainBowl->height, c.mainSize[1]);
    EXPECT_EQ(smallBowl->width, c.smallSize[0]);
    EXPECT_EQ(smallBowl->height, c.smallSize[1]);
    // Counts every error in the log, so a bad number must give one error for both bowls together,
    // and an unrelated error would fail the case as well.
    int errors = 0;
    for (auto& line : engine.log().lines())
        if (line.level == eng::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(shownTool(), 0) << "the table plays on";
}
INSTANTIATE_TEST_SUITE_P(
    Fruits, MixingFruitTest,
    ::testing::Values(FruitCase{2, "fruit_main_2", "fruit_small_2", 0, {310, 104}, {170, 86}},
                      FruitCase{3, "fruit_main_3", "fruit_small_3", 0, {296, 98}, {176, 80}},
                      FruitCase{-1, "fruit_main_0", "fruit_small_0", 1, {0, 0}, {0, 0}},
                      FruitCase{4, "fruit_main_0", "fruit_small_0", 1, {0, 0}, {0, 0}}));

TEST_F(MixingSceneTest, ValidateWantsSixToolsMixerLastAndMatchingFruitLists) {
    struct Case {
        const char* what;
        std::function<void(MixingScene&)> spoil;
        int errors;
    };
    // Each entry breaks one rule and expects one error. The lambdas take the table as a parameter
    // because the member is still null when this list is built.
    const Case cases[] = {
        {"complete", [](MixingScene&) {}, 0},
        {"five tools", [](MixingScene& t) { t.onScreenItems.pop_back(); }, 1},
        {"mixer not last", [](MixingScene& t) { std::swap(t.onScreenItems[0], t.onScreenItems[5]); }, 1},
        {"an empty entry", [](MixingScene& t) { t.onScreenItems[2].reset(); }, 1},
        {"fruit lists differ", [](MixingScene& t) { t.smallFruits.pop_back(); }, 1},
        {"no fruit at all",
         [](MixingScene& t) {
             // Both lists are emptied so that their lengths still match and the error comes from
             // having no fruit.
             t.mainFruits.clear();
             t.smallFruits.clear();
         },
         1},
        {"no pouring button", [](MixingScene& t) { t.PuringButton.reset(); }, 1},
        {"no bowl to dock on", [this](MixingScene&) { rig.bowl->tag = "Untagged"; }, 1},
        {"a tool outside the panel",
         [this](MixingScene& t) {
             // Another Milk takes the place of the first, so the parent is the one thing wrong
             // with it.
             eng::Object* stray = rig.tool<Milk>("Stray", {}, 1, 3).tool;
             stray->setParent(nullptr, false);
             t.onScreenItems[1] = stray;
         },
         1},
    };
    makeTable(0);
    // Copies of the good values, put back before each case so that damage does not add up. The
    // table is never activated here; validate reads its fields as they stand.
    const auto items = table->onScreenItems;
    const auto mains = table->mainFruits;
    const auto smalls = table->smallFruits;
    const eng::Ref<eng::Object> button = table->PuringButton;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        table->onScreenItems = items;
        table->mainFruits = mains;
        table->smallFruits = smalls;
        table->PuringButton = button;
        // The bowl's tag lives in the scene and not in the table, so it needs its own reset.
        rig.bowl->tag = "bowl";
        c.spoil(*table);
        eng::SceneCheck check;
        table->validate(check);
        EXPECT_EQ(static_cast<int>(check.errors().size()), c.errors);
    }
}

// The buttons with a navigation controller over plain panels.
class MixingButtonsTest : public MixingSceneTest {
protected:
    GameNavigationController* nav = nullptr;

    void SetUp() override {
        makeTable(1);
        eng::Object* navObject = scene().createObject("Navigation");
        navObject->tag = "GameNavigationController";
        // Kept inactive until its panel list is complete, so the controller does not start on a
        // partial one.
        navObject->setActive(false);
        nav = navObject->addComponent<GameNavigationController>();
        nav->mode = GameNavigationController::Mode::Objects;
        const GameState others[] = {GameState::MainMenu, GameState::SelectionScene, GameState::PouringScreen};
        for (GameState s : others) {
            eng::Object* p = scene().createObject(gameStateName(s));
            auto* panel = p->addComponent<BasePanel>();
            panel->state = s;
            nav->panels.emplace_back(panel);
        }
        // The table is registered like the plain panels, so pushing MixingScene is what activates
        // it.
        nav->panels.emplace_back(table);
        navObject->setActive(true);
        frames(1);
        nav->PushPanel(GameState::SelectionScene);
        nav->PushPanel(GameState::MixingScene);
        // Lets the table get past its first hand-out; a shown tool 0 confirms that the push really
        // started it.
        seconds(1.6);
        ASSERT_EQ(shownTool(), 0);
    }
};

TEST_F(MixingButtonsTest, EachButtonClicksThenLeadsToItsState) {
    struct Case {
        const char* what;
        std::function<void(MixingScene&)> click;
        std::vector<GameState> stack;
    };
    const Case cases[] = {
        {"book",
         [](MixingScene& t) { t.OnBookButtonClick(); },
         {GameState::MainMenu, GameState::SelectionScene}},
        {"main menu", [](MixingScene& t) { t.OnMainMenuButtonClick(); }, {GameState::MainMenu}},
        {"pouring",
         [](MixingScene& t) { t.OnPouringButtonClick(); },
         {GameState::MainMenu, GameState::SelectionScene, GameState::MixingScene, GameState::PouringScreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings the stack back to MainMenu, SelectionScene, MixingScene whatever the previous
        // case left. After the book case it holds two states, is cut to one, then grows to three.
        nav->PopMenuToState(GameState::MainMenu);
        nav->PushPanel(GameState::SelectionScene);
        nav->PushPanel(GameState::MixingScene);
        frames(1);
        const size_t before = cues().size();
        c.click(*table);
        EXPECT_EQ(nav->navigationStack, c.stack);
        // Exactly one new cue, so a double click sound would fail. The assert also guards the
        // back() call that follows.
        ASSERT_EQ(cues().size(), before + 1);
        EXPECT_EQ(cues().back(), "buttonClickSound");
    }
}

}  // namespace
