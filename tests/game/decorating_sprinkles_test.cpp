// The sprinkles screen: its start, decorations added newest on top from depth 27, the bin by
// its exact name taking the newest first without lowering the depth, and the final screen.
#include "tests/game/decorating_fixture.h"

namespace {

using S = std::vector<std::string>;

// The tests call the screen's click handlers directly and then read back the placed decorations,
// the depth counter and the list of sound cues. Each test runs a frame first, because the start
// values appear only then. The rig member is built with the fixture, so the start test, which
// needs several play states, builds a rig of its own for each one. Removals finish on a frame, so
// child counts are read after one, while the placed list can be read straight after a press.
class SprinklesTest : public DecoratingFixture {
protected:
    SprinkleRig rig{*this};
    void press(const std::string& name) { rig.screen->OnSprinkleButtonClick(button(name)); }
    // Takes an index into the cue list, read from its size before the action, so that earlier cues
    // are left out. It must not be larger than the present size.
    S cuesSince(size_t from) {
        const S all = cues();
        return S(all.begin() + static_cast<long>(from), all.end());
    }
};

TEST_F(SprinklesTest, StartDressesTheCupcakeFromThePlayStateAndResetsTheDepth) {
    struct Case {
        int cup, topping;
        const char *front, *cream;
        // Null where no error line is expected.
        const char* error;
    };
    // In the last case only the topping number is out of range: the error is logged and cream_0
    // shows, while cup 2 is still dressed as usual.
    const Case cases[] = {
        {1, 2, "cup_front_1", "cream_2", nullptr},
        {0, 3, "cup_front_0", "cream_3", nullptr},
        {2, 4, "cup_front_2", "cream_0", "SprinkleScene: number 4 has no entry in toppingTextures"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cream);
        SprinkleRig r(*this);
        // A value the start would not give, so that 26 after the frame proves the reset. The play
        // state is set after the rig is built but before that frame, which is when it is read.
        r.screen->sprinkleDepth = 99;
        gm->cupNumber = c.cup;
        gm->ToppingNumber = c.topping;
        frames(1);
        EXPECT_EQ(r.screen->sprinkleDepth, 26);
        EXPECT_EQ(r.screen->cup->pictureName(), c.front);
        EXPECT_EQ(r.screen->cupBack->pictureName(), "cup_back_" + std::to_string(c.cup));
        EXPECT_EQ(r.screen->ToppingOnCake->pictureName(), c.cream);
        if (c.error) EXPECT_TRUE(loggedError(c.error));
        r.panel->setActive(false);
    }
}

TEST_F(SprinklesTest, ThreeAddedTwoBinnedThenAFourthSitsAtDepthThirty) {
    frames(1);
    size_t mark = cues().size();
    press("0");
    press("1");
    press("2");
    // The start leaves 26 and each press raises the depth before using it, which gives 27, 28 and
    // 29.
    EXPECT_EQ(rig.placed(), (S{"sprinkle_0@27", "sprinkle_1@28", "sprinkle_2@29"}));
    EXPECT_EQ(cuesSince(mark), (S{"buttonClickSound", "awsomeSound0", "buttonClickSound", "awsomeSound0",
                                  "buttonClickSound", "awsomeSound0"}));
    EXPECT_EQ(shines(), 3);
    for (auto& c : rig.decorations->children()) {
        EXPECT_TRUE(c->activeSelf());
        EXPECT_EQ(c->localPosition, eng::Vec3{});
    }
    frames(1);
    mark = cues().size();
    press("Bin");
    frames(1);
    press("Bin");
    frames(1);
    EXPECT_EQ(cuesSince(mark), (S{"buttonClickSound", "trashSound", "buttonClickSound", "trashSound"}));
    EXPECT_EQ(rig.placed(), S{"sprinkle_0@27"}) << "the newest go first";
    EXPECT_EQ(rig.decorations->childCount(), 1u);
    // The counter stayed at 29 through both removals, so this one gets 30 although only depth 27
    // is still in use.
    press("2");
    EXPECT_EQ(rig.placed(), (S{"sprinkle_0@27", "sprinkle_2@30"})) << "the depth never comes down";
    EXPECT_EQ(rig.screen->sprinkleDepth, 30);
}

TEST_F(SprinklesTest, TheBinOnAnEmptyCupcakeOnlyClicksAndTwoBinsInOneFrameTakeTwo) {
    frames(1);
    size_t mark = cues().size();
    press("Bin");
    frames(1);
    // No trashSound, since nothing was there to remove.
    EXPECT_EQ(cuesSince(mark), S{"buttonClickSound"});
    EXPECT_EQ(rig.screen->sprinkleDepth, 26);
    press("0");
    press("1");
    frames(1);
    press("Bin");
    press("Bin");  // before the first removal has taken effect
    // The second press has to pass over the decoration that is already on its way out. If it took
    // the same one again, sprinkle_0 would still be here.
    EXPECT_TRUE(rig.placed().empty());
    frames(1);
    EXPECT_EQ(rig.decorations->childCount(), 0u);
}

TEST_F(SprinklesTest, OnlyTheExactNameBinBins) {
    frames(1);
    press("0");
    // Near misses in case, space and suffix, then numbers that have no sprinkle, then plain text.
    // The error quotes the name with its closing quote, so a longer name cannot match by accident.
    for (const char* name : {"bin", "BIN", "Bin ", "Bin2", "3", "-1", "x"}) {
        SCOPED_TRACE(name);
        const size_t mark = cues().size();
        press(name);
        frames(1);
        EXPECT_EQ(rig.placed(), S{"sprinkle_0@27"});
        EXPECT_EQ(cuesSince(mark), S{"buttonClickSound"});
        EXPECT_TRUE(loggedError(std::string("SprinkleScene: the sprinkle button '") + name + "'"));
    }
}

TEST_F(SprinklesTest, NextTurnsTheScreenFinalAndKeepsTheDecorations) {
    frames(1);
    press("1");
    const size_t mark = cues().size();
    rig.screen->OnNextButtonnClick();
    for (auto& o : rig.screen->itemsToDeactive) EXPECT_FALSE(o->activeSelf()) << o->name;
    for (auto& o : rig.screen->itemsToActive) EXPECT_TRUE(o->activeSelf()) << o->name;
    EXPECT_TRUE(rig.stars->activeSelf());
    EXPECT_EQ(rig.screen->bg->pictureName(), "final_bg");
    EXPECT_EQ(cuesSince(mark), (S{"buttonClickSound", "levelSuccessSound"}));
    EXPECT_EQ(rig.placed(), S{"sprinkle_1@27"});
    rig.screen->OnshareButtonClick();
    // The newest cue before this tap was levelSuccessSound, so a click at the end can only come
    // from the share button.
    EXPECT_EQ(cuesSince(mark).back(), "buttonClickSound");
}

}  // namespace
