// The pictures that follow the play: a hand hint drawn only while its tool can be dragged or
// once the hint before it has gone, and a picture dressed with the chosen recipe's entry.
#include "game/baking/FruitPicture.h"
#include "game/baking/HandHint.h"
#include "game/mixing/PourTool.h"
#include "tests/game/baking_fixture.h"

namespace {

// Adds the hint objects and the one question the tests ask. It looks at the picture component's
// enabled flag, not at the object's active flag, so a hint that is merely not drawn can be told
// from one that has been hidden.
class HintTest : public BakingFixture {
protected:
    // The HandHint component is left to the test, so a hint made here and given none is a plain
    // picture, drawn as long as it is active.
    eng::Object* hintFor(eng::Object* parent) {
        eng::Object* h = rig.make("Hint", parent, {});
        h->addComponent<ui::Sprite>()->picture = eng::PictureName{"hand_hint"};
        return h;
    }
    static bool drawn(const eng::Object* hint) { return hint->getComponent<ui::Picture>()->enabled(); }
};

TEST_F(HintTest, AToolsHintIsDrawnOnlyWhileTheToolTakesDrags) {
    auto r = rig.tool<Milk>("Milk", {300.f, 0.f, 0.f}, 1, 3);
    eng::Object* hint = r.hint;
    hint->addComponent<HandHint>()->tool = r.tool;
    r.tool->setActive(true);
    frames(1);
    EXPECT_FALSE(drawn(hint)) << "not armed yet: the tool's box is off";
    seconds(1.05);
    EXPECT_TRUE(drawn(hint)) << "armed";
    // Box and drag go off together, as docking does it, but come back one at a time. The frame
    // with only the box on proves that the hint needs both.
    r.box->setEnabled(false);
    r.drag->setEnabled(false);  // docked
    frames(1);
    EXPECT_FALSE(drawn(hint));
    EXPECT_TRUE(hint->activeSelf()) << "who shows and hides the hint is left alone";
    r.box->setEnabled(true);
    frames(1);
    EXPECT_FALSE(drawn(hint)) << "the drag is still off";
    r.drag->setEnabled(true);
    frames(1);
    EXPECT_TRUE(drawn(hint));
}

TEST_F(HintTest, AHintAfterAnotherIsDrawnOnceThatOneHasGone) {
    eng::Object* first = hintFor(rig.table);
    eng::Object* second = hintFor(rig.table);
    auto* wait = second->addComponent<HandHint>();
    wait->after = first;
    frames(1);
    EXPECT_TRUE(drawn(first));
    EXPECT_FALSE(drawn(second));
    first->setActive(false);
    frames(1);
    EXPECT_TRUE(drawn(second));
    // Shown again after being hidden, it is right from its first frame back.
    second->setActive(false);
    first->setActive(true);
    second->setActive(true);
    // No frame runs between showing the hint and this check, so the state must be settled when the
    // object is activated. A per-frame update alone would show the stale picture first.
    EXPECT_FALSE(drawn(second));
}

TEST_F(HintTest, APictureTakesTheChosenRecipesEntry) {
    const struct {
        int fruit;
        const char* picture;
        // Four pictures make 0 to 3 valid. Both 4, one past the end, and -1 must keep "plain" and
        // log exactly one error.
        int errors;
    } cases[] = {
        {0, "batter_0", 0}, {2, "batter_2", 0}, {3, "batter_3", 0}, {4, "plain", 1}, {-1, "plain", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fruit);
        gm->selectedFruitNo = c.fruit;
        eng::Object* o = rig.make("Batter", rig.table, {});
        // Kept inactive until the picture list is filled, so the component first runs with all its
        // entries.
        o->setActive(false);
        auto* pic = o->addComponent<ui::Texture>();
        pic->picture = eng::PictureName{"plain"};
        pic->setAlpha(0.25f);
        auto* dress = o->addComponent<FruitPicture>();
        for (int n = 0; n < 4; ++n)
            dress->pictures.push_back(eng::PictureName{"batter_" + std::to_string(n)});
        // The log keeps growing over the cases, so only lines added after this point are counted.
        const size_t before = engine.log().lines().size();
        o->setActive(true);
        frames(1);
        EXPECT_EQ(pic->pictureName(), c.picture);
        EXPECT_EQ(pic->alpha(), 0.25f) << "only the picture changes";
        int errors = 0;
        for (size_t i = before; i < engine.log().lines().size(); ++i)
            errors += engine.log().lines()[i].level == eng::LogLevel::Error;
        EXPECT_EQ(errors, c.errors);
        eng::destroy(o);
        frames(1);
    }
}

}  // namespace
