// The cream screen: its start, the cream buttons and the one fresh brush, and the brushing:
// 0.01 of alpha per physics step of contact with the "Topping" cream, kept across a lift,
// and what comes when the cream is whole.
#include "tests/game/decorating_fixture.h"

namespace {

// A test chooses a cream by button name, runs a frame so that the new brush is in place, then
// holds it over the cream and counts physics steps. The cream's alpha links it all: a choice puts
// it at 0, contact raises it, and the next button, the shine and the brush's going all wait for it
// to become whole. Old brushes are removed on a frame, so the holder is counted after one.
class ToppingTest : public DecoratingFixture {
protected:
    ToppingRig rig{*this};
    // Presses on the fixture's own rig unless another is passed; a test that builds a rig per case
    // has to pass that one.
    void choose(const std::string& name, const ToppingRig* on = nullptr) {
        (on ? on : &rig)->screen->OnToppingButtonClick(button(name));
    }
};

TEST_F(ToppingTest, StartClearsTheCreamChoiceAndDressesTheCupFromTheTray) {
    struct Case {
        int cupNumber;
        const char *front, *back;
        bool error;
    };
    const Case cases[] = {{0, "cup_front_0", "cup_back_0", false},
                          {2, "cup_front_2", "cup_back_2", false},
                          {3, "cup_front_0", "cup_back_0", true}};  // no such cup: the scene's pictures stay
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cupNumber);
        ToppingRig r(*this);
        gm->cupNumber = c.cupNumber;
        // Set to 3 so that the 0 read after the frame shows the start cleared it.
        gm->ToppingNumber = 3;
        frames(1);
        EXPECT_EQ(gm->ToppingNumber, 0);
        EXPECT_EQ(r.screen->cup->pictureName(), c.front);
        EXPECT_EQ(r.screen->cupBack->pictureName(), c.back);
        // The 3 in the message is the cup number. The topping number is 3 in every case as well,
        // yet cups 0 and 2 expect no error.
        EXPECT_EQ(loggedError("ToppingScreen: number 3 has no entry in CupTextures"), c.error);
        r.panel->setActive(false);
    }
}

TEST_F(ToppingTest, EveryChoiceLeavesOneFreshBrushAndAClearedCream) {
    struct Case {
        std::vector<std::string> clicks;
        bool framesBetween;
        int topping;
    };
    // Choosing the same cream twice also has to replace the brush and not add a second one.
    const Case cases[] = {
        {{"2", "0"}, true, 0},
        {{"2", "0"}, false, 0},  // both in one frame: the first brush goes as well
        {{"3", "3"}, true, 3},
        {{"1"}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks.back() + (c.framesBetween ? " with frames between" : " in one frame"));
        ToppingRig r(*this);
        frames(1);
        for (const auto& name : c.clicks) {
            choose(name, &r);
            if (c.framesBetween) frames(1);
        }
        // Lets the last removal finish before the holder is counted, which matters most when both
        // clicks came in one frame.
        frames(1);
        EXPECT_EQ(gm->ToppingNumber, c.topping);
        // An assert, because the lines below use the brush and its children and need it to exist.
        ASSERT_EQ(r.holder->childCount(), 1u);
        eng::Object* brush = r.brush();
        EXPECT_TRUE(brush->activeSelf());
        EXPECT_EQ(brush->localPosition, ToppingScreen::kBrushSpot);
        EXPECT_EQ(brush->child(0)->getComponent<ui::Picture>()->pictureName(),
                  "bag_cream_" + c.clicks.back());
        EXPECT_EQ(r.cream->alpha(), 0.f);
        EXPECT_EQ(r.cream->pictureName(), "cream_" + c.clicks.back());
        EXPECT_FALSE(r.next->activeSelf()) << "no way on until the cream is whole";
        EXPECT_FALSE(r.screen->topingClone->activeSelf()) << "the template stays hidden";
        r.panel->setActive(false);
    }
}

TEST_F(ToppingTest, AHundredStepsOfContactMakeTheCreamWholeAndBringTheNextButton) {
    frames(1);
    choose("2");
    frames(1);
    // Taken after the choice, so that the cues of choosing are not counted with those of
    // finishing.
    const size_t cuesBefore = cues().size();
    rig.brushOver(true);
    // 99 steps of 0.01 come to 0.99, one step short, so nothing may have changed yet.
    steps(99);
    EXPECT_NEAR(rig.cream->alpha(), 0.99f, 1e-4f);
    EXPECT_TRUE(rig.brush()->activeSelf());
    EXPECT_FALSE(rig.next->activeSelf());
    EXPECT_EQ(shines(), 0);
    steps(1);
    // A hundred float additions of 0.01 need not come to exactly 1, so the check is against the
    // brush's own threshold.
    EXPECT_GT(rig.cream->alpha(), ToppingBrush::kWhole);
    EXPECT_FALSE(rig.brush()->activeSelf()) << "the brush goes";
    EXPECT_TRUE(rig.next->activeSelf());
    EXPECT_EQ(shines(), 1);
    const std::vector<std::string> all = cues();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(cuesBefore), all.end()),
              std::vector<std::string>{"awsomeSound0"});
    steps(20);
    EXPECT_EQ(shines(), 1) << "nothing more once the brush is gone";
}

TEST_F(ToppingTest, LiftingHalfwayKeepsTheCreamReachedAndAnotherTagChangesNothing) {
    frames(1);
    choose("1");
    frames(1);
    rig.brushOver(true);
    steps(50);
    EXPECT_NEAR(rig.cream->alpha(), 0.5f, 1e-4f);
    rig.brushOver(false);
    steps(30);
    EXPECT_NEAR(rig.cream->alpha(), 0.5f, 1e-4f) << "lifted: the cream keeps what it has";
    // The brush is held over the same object as before and only the tag differs, so the tag alone
    // decides whether the alpha rises.
    rig.cream->object().tag = "Cup";
    rig.brushOver(true);
    steps(30);
    EXPECT_NEAR(rig.cream->alpha(), 0.5f, 1e-4f) << "touching something else";
    rig.cream->object().tag = "Topping";
    // From 0.5, 49 steps reach 0.99 and the fiftieth makes it whole. Had the 30 lifted or the 30
    // wrongly tagged steps counted, the next button would be on already.
    steps(49);
    EXPECT_FALSE(rig.next->activeSelf());
    steps(1);
    EXPECT_TRUE(rig.next->activeSelf()) << "fifty more steps finish it";
}

TEST_F(ToppingTest, TheHandHintGoesOnEveryPressAndComesBackOnEveryRelease) {
    frames(1);
    choose("0");
    frames(1);
    ToppingBrush* b = rig.brushComponent();
    eng::Object* hint = rig.brush()->child(2);
    EXPECT_FALSE(b->isToolDone);
    // Goes round twice, so that a hint which works for the first press only would fail.
    for (int i = 0; i < 2; ++i) {
        b->OnParentPress(hint);
        EXPECT_FALSE(hint->activeSelf());
        b->OnParentRelease(hint);
        EXPECT_TRUE(hint->activeSelf());
    }
}

TEST_F(ToppingTest, AButtonThatNamesNoCreamIsAnErrorAndChangesNothing) {
    frames(1);
    choose("1");
    frames(1);
    // Switched on by hand, because a valid choice leaves it off; if it stays on, the bad name did
    // not get as far as that.
    rig.next->setActive(true);
    const size_t cuesBefore = cues().size();
    // Text, a number past the last cream, a negative one, one with a leading space and an empty
    // name.
    for (const char* name : {"x", "4", "-1", " 2", ""}) {
        SCOPED_TRACE(name);
        choose(name);
        frames(1);
        EXPECT_EQ(gm->ToppingNumber, 1);
        EXPECT_EQ(rig.holder->childCount(), 1u);
        EXPECT_TRUE(rig.next->activeSelf());
        EXPECT_TRUE(loggedError(std::string("ToppingScreen: the cream button '") + name + "'"));
    }
    // A refused cream button does not even click.
    EXPECT_EQ(cues().size(), cuesBefore);
}

}  // namespace
