// The cup tray on a hand-built panel: the shelf built from its template in slot order, a cup
// docking on the cupcake only, the design read from the cup's picture into the play state and
// onto the cupcake, the whole shelf rebuilt after each placement, and the scene check.
#include "engine/SceneLoader.h"
#include "game/baking/CupOnShelf.h"
#include "game/baking/DecorationPanel.h"
#include "game/common/NameNumber.h"
#include "game/mixing/ToolController.h"
#include "tests/game/baking_fixture.h"

namespace {

// Builds a decoration panel by hand with four slots, a hidden template cup and a cupcake to drop
// on, then starts it by switching its table on. A test hands the cupcake's collider straight to a
// shelf cup's trigger handler and lets time pass. The contact docks the cup at once, and 0.8 s
// later the number in its picture name becomes the design in gm and on the cupcake, and the shelf
// is rebuilt. A cup pointer taken before that belongs to the old shelf, so tests fetch cups again
// through cupAt().
class CupTrayTest : public BakingFixture {
protected:
    DecorationPanel* panel = nullptr;
    eng::Object *shelf, *cupTemplate, *hint, *cupcake;
    ui::Texture *front, *back;
    std::vector<eng::Object*> slots;

    CupTrayTest() {
        // The table is off while the panel is added and its fields are still empty; start()
        // switches it on once everything is wired.
        rig.table->setActive(false);
        panel = rig.table->addComponent<DecorationPanel>();
        shelf = rig.make("Shelf", rig.table, {});
        // The slots stand at x = -300, -100, 100 and 300, so a cup in the wrong place shows up as
        // a wrong position.
        for (int i = 0; i < 4; ++i)
            slots.push_back(
                rig.make("Slot" + std::to_string(i), rig.table, {-300.f + 200.f * i, 200.f, 0.f}));
        hint = rig.make("ShelfHint", rig.table, {});
        // The cupcake lies at depth 5 on purpose: a docked cup takes its x and y but must end at
        // depth 0.
        cupcake =
            target("Cupcake", CupOnShelf::kTableTag, rig.table, {0.f, -170.f, 5.f}, {200.f, 170.f, 0.f});
        back = rig.picture("cup_back_0", cupcake, {});
        front = rig.picture("cup_front_0", cupcake, {});

        cupTemplate = rig.make("ShelfCup", rig.table, {});
        // The template is hidden, so each copy made from it has to be switched on; the full-shelf
        // check looks for exactly that.
        cupTemplate->setActive(false);
        cupTemplate->addComponent<ToolController>()->initial_pos_flag = true;
        auto* box = cupTemplate->addComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {120.f, 100.f, 0.f};
        cupTemplate->addComponent<ui::Drag>();
        auto* grow = cupTemplate->addComponent<ui::TweenScale>();
        grow->to = {1.7f, 1.7f, 1.f};
        // The growth lasts 0.7 s and starts disabled. It begins with the contact and is over
        // before the choice at 0.8 s.
        grow->duration = 0.7f;
        grow->setEnabled(false);
        cupTemplate->addComponent<ui::Texture>()->picture = eng::PictureName{"01"};
        auto* cup = cupTemplate->addComponent<CupOnShelf>();
        cup->gesture = hint;
        cup->frontCup = front;
        cup->BackCup = back;
        // Five pictures serve designs 0 to 4, indexed by design number. The shelf offers only 1 to
        // 4; design 0 is what the cupcake wears before a choice.
        for (int n = 0; n < 5; ++n) {
            cup->frontCups.push_back(eng::PictureName{"cup_front_" + std::to_string(n)});
            cup->backCups.push_back(eng::PictureName{"cup_back_" + std::to_string(n)});
        }

        panel->cupPrefab = cupTemplate;
        panel->cupParent = shelf;
        for (eng::Object* s : slots) panel->cupPlacments.emplace_back(s);
        panel->cupTextures = {eng::PictureName{"01"}, eng::PictureName{"02"}, eng::PictureName{"03"},
                              eng::PictureName{"04"}};
    }

    void start() {
        rig.table->setActive(true);
        frames(1);
    }
    // Children follow slot order, so the index is also the slot. The result is good only until the
    // next rebuild replaces the cups.
    eng::Object* cupAt(size_t i) const { return shelf->child(i); }
    std::vector<std::string> shelfPictures() const {
        std::vector<std::string> out;
        for (auto& c : shelf->children()) out.push_back(c->getComponent<ui::Texture>()->pictureName());
        return out;
    }
    void expectAFullShelf() {
        // A failed assertion leaves only this helper, not the calling test. It is needed here so
        // that the loop does not ask for children that are missing.
        ASSERT_EQ(shelf->childCount(), slots.size());
        EXPECT_EQ(shelfPictures(), (std::vector<std::string>{"01", "02", "03", "04"}));
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(cupAt(i)->position(), slots[i]->position()) << "slot " << i;
            EXPECT_TRUE(cupAt(i)->activeSelf());
            EXPECT_TRUE(cupAt(i)->getComponent<eng::BoxCollider>()->enabled()) << "draggable again";
        }
    }
    // Drops the shelf cup in slot `i` on the cupcake and waits for its choice.
    void place(size_t i) {
        cupAt(i)->getComponent<CupOnShelf>()->onTriggerEnter(*cupcake->getComponent<eng::BoxCollider>());
        // A little more than the 0.8 s between contact and choice, so the design is set and the
        // shelf rebuilt when this returns.
        seconds(0.85);
    }
};

TEST_F(CupTrayTest, TheTrayStartsWithDesignZeroAndOneCupPerSlotInSlotOrder) {
    // A leftover that differs from 0 is needed, otherwise the test could not tell a reset from an
    // untouched value.
    gm->cupNumber = 4;  // left from an earlier play
    start();
    EXPECT_EQ(gm->cupNumber, 0);
    EXPECT_EQ(cues(), (std::vector<std::string>{"decorationSound"}));
    expectAFullShelf();
    EXPECT_FALSE(cupTemplate->activeSelf()) << "the template itself stays hidden";
}

TEST_F(CupTrayTest, ACupOnTheCupcakeGlidesGrowsAndGivesItsDesign) {
    start();
    eng::Object* cup = cupAt(2);
    auto* comp = cup->getComponent<CupOnShelf>();
    // The first contact is with a collider that does not carry the cupcake's tag. The cup must
    // stay draggable, or brushing past another object would use it up.
    comp->onTriggerEnter(*rig.otherBox);
    EXPECT_TRUE(cup->getComponent<ToolController>()->enabled()) << "another tag changes nothing";
    EXPECT_TRUE(cup->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_TRUE(cup->getComponent<ui::Drag>()->enabled());

    comp->onTriggerEnter(*cupcake->getComponent<eng::BoxCollider>());
    EXPECT_FALSE(cup->getComponent<ToolController>()->enabled());
    EXPECT_FALSE(cup->getComponent<eng::BoxCollider>()->enabled()) << "so the cup docks once";
    EXPECT_FALSE(cup->getComponent<ui::Drag>()->enabled());
    EXPECT_TRUE(ui::tweenAt<ui::TweenScale>(*cup, 0)->enabled());
    // 0.75 s falls between the end of the growth at 0.7 s and the choice at 0.8 s, so the cup is
    // in place but the design is still the old one. The further 0.06 s reaches 0.81 s.
    seconds(0.75);
    EXPECT_EQ(cup->position(), (eng::Vec3{0.f, -170.f, 0.f})) << "the cupcake's x and y, depth 0";
    EXPECT_NEAR(cup->localScale.x, 1.7f, 1e-4f);
    EXPECT_EQ(gm->cupNumber, 0) << "the choice comes 0.8 s after the contact";
    EXPECT_EQ(front->pictureName(), "cup_front_0");
    seconds(0.06);
    // The cup in slot 2 shows picture "03", so the design is 3: it comes from the picture's name
    // and not from the slot index.
    EXPECT_EQ(gm->cupNumber, 3);
    EXPECT_EQ(front->pictureName(), "cup_front_3");
    EXPECT_EQ(back->pictureName(), "cup_back_3");
    EXPECT_EQ(cues(), (std::vector<std::string>{"decorationSound", "doorClickSound"}));
    EXPECT_EQ(sounds("shine"), (std::vector<std::string>{"play:shine"}));
    expectAFullShelf();
}

TEST_F(CupTrayTest, TwoPlacementsLeaveTheSecondDesignAndAFullShelf) {
    start();
    place(1);
    EXPECT_EQ(gm->cupNumber, 2);
    expectAFullShelf();
    // Slot 3 now holds a cup made by the rebuild after the first placement. Its picture "04" gives
    // design 4, which shows that rebuilt cups work like the first ones.
    place(3);
    EXPECT_EQ(gm->cupNumber, 4);
    EXPECT_EQ(front->pictureName(), "cup_front_4");
    EXPECT_EQ(back->pictureName(), "cup_back_4");
    expectAFullShelf();
}

// The old cups go at the end of the frame, so a rebuild counts them with the new ones; a second
// rebuild in the same frame must still leave exactly one cup per slot.
TEST_F(CupTrayTest, RebuildsInOneFrameLeaveOneCupPerSlot) {
    start();
    panel->GenerateTableCupsAgain();
    EXPECT_EQ(shelf->childCount(), 8u) << "the old cups are still there until the frame ends";
    // Four old cups plus four new ones make 8, and the second rebuild adds four more for 12. The
    // frame's end removes the eight outdated ones and leaves 4.
    panel->GenerateTableCupsAgain();
    EXPECT_EQ(shelf->childCount(), 12u);
    frames(1);
    expectAFullShelf();
}

TEST_F(CupTrayTest, ThePressHidesTheShelfHintForGood) {
    start();
    auto* cup = cupAt(0)->getComponent<CupOnShelf>();
    cup->OnPressMe();
    EXPECT_FALSE(hint->activeSelf());
    cup->OnReleaseMe();
    EXPECT_FALSE(hint->activeSelf());
    // The rebuilt cups come from the template and point to the same hint, so making them must not
    // switch it on again.
    place(0);
    EXPECT_FALSE(hint->activeSelf()) << "the rebuilt shelf does not bring it back";
}

TEST_F(CupTrayTest, ACupPictureThatNamesNoDesignKeepsTheChoiceButRebuildsTheShelf) {
    // The name is changed before start() because the shelf cups receive their pictures when they
    // are built. "09" is a valid number, but the cupcake has pictures only up to 4.
    panel->cupTextures[1] = eng::PictureName{"09"};  // no front picture for design 9
    start();
    place(1);
    EXPECT_EQ(gm->cupNumber, 0);
    EXPECT_EQ(front->pictureName(), "cup_front_0");
    EXPECT_EQ(logCount("CupOnShelf: the cup picture '09' names no design; the cupcake keeps its cup"), 1);
    // Only the count is checked, since the full-shelf helper expects "02" in this slot.
    EXPECT_EQ(shelf->childCount(), slots.size());
}

TEST_F(CupTrayTest, TheSceneCheckNamesWhatTheShelfNeeds) {
    eng::SceneCheck ok;
    // The untouched panel must pass first, so that an error found below can be put down to the one
    // thing each case spoils.
    panel->validate(ok);
    EXPECT_TRUE(ok.ok()) << ::testing::PrintToString(ok.errors());
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* mentions;
    } cases[] = {
        {"a name that is no number", [&] { panel->cupTextures[0] = eng::PictureName{"pink"}; },
         "design number"},
        {"fewer pictures than slots", [&] { panel->cupTextures.pop_back(); }, "slots"},
        {"a design beyond the cup pictures", [&] { panel->cupTextures[2] = eng::PictureName{"07"}; },
         "design 7"},
        {"the template on the shelf", [&] { cupTemplate->setParent(shelf); }, "must not sit on the shelf"},
        {"no cupcake to drop on", [&] { cupcake->tag = "Untagged"; }, "'Cup'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto textures = panel->cupTextures;
        c.spoil();
        eng::SceneCheck check;
        panel->validate(check);
        const std::string all = ::testing::PrintToString(check.errors());
        // Exactly one error is wanted, so a single fault must not set off other messages as well.
        EXPECT_EQ(check.errors().size(), 1u) << all;
        EXPECT_NE(all.find(c.mentions), std::string::npos) << all;
        // All three things a case can change are put back after each pass, whichever was spoiled,
        // so the next case starts from a valid panel.
        panel->cupTextures = textures;
        cupTemplate->setParent(rig.table);
        cupcake->tag = CupOnShelf::kTableTag;
    }
}

TEST(NameNumber, OnlyAWholeNameOfDigitsIsANumber) {
    // Leading zeros are accepted, so "03" gives 3, while signs, spaces, letters and an empty name
    // are refused. Nine digits are the longest accepted name: 999999999 fits in 32 bits, but ten
    // digits can pass 2147483647, so even 1234567890, which would fit, is turned down.
    const struct {
        const char* name;
        bool ok;
        int32_t n;
    } cases[] = {{"3", true, 3},   {"03", true, 3},         {"0", true, 0},   {"123456789", true, 123456789},
                 {"", false, 0},   {"-1", false, 0},        {"+1", false, 0}, {"1a", false, 0},
                 {" 1", false, 0}, {"1234567890", false, 0}};
    for (const auto& c : cases) {
        // -7 cannot come from a name of digits, so finding it unchanged proves that a refused name
        // leaves the output alone.
        int32_t n = -7;
        EXPECT_EQ(numberFromName(c.name, n), c.ok) << "'" << c.name << "'";
        EXPECT_EQ(n, c.ok ? c.n : -7) << "'" << c.name << "'";
    }
}

}  // namespace
