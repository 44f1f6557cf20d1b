// The tool spring-back: 8% of the remaining way per frame, z kept, rest rotation at once.
#include <cmath>

#include "game/mixing/ToolController.h"
#include "tests/game/mixing_fixture.h"

namespace {

// Checks the glide that takes a released tool back to its start position, frame by frame. makeTool
// places a tool at a known pose; the controller captures that pose on its first run and copies it
// to startPos a second later. Tests then move the tool, release it with OnPress(false) and compare
// each frame with glideOnce, the same step worked out by hand. Waiting 1.1 s before a release is
// what makes home the target.
class ToolControllerTest : public MixingFixture {
protected:
    eng::Object* tool = nullptr;
    ToolController* ctl = nullptr;
    const eng::Vec3 home{100.f, 50.f, 7.f};
    const eng::Quat homeTurn = eng::Quat::fromEuler({0.f, 0.f, 30.f});

    // A tool resting at `home`, captured on its first run.
    void makeTool(bool flag = true) {
        // The pose is set before any frame runs, since the first run captures it.
        tool = scene().createObject("Tool");
        tool->localPosition = home;
        tool->localRotation = homeTurn;
        ctl = tool->addComponent<ToolController>();
        ctl->initial_pos_flag = flag;
    }
    // One frame of spring-back by hand, in the same 32-bit arithmetic.
    static eng::Vec3 glideOnce(eng::Vec3 p, eng::Vec3 target) {
        // The tests compare with exact equality, so this must stay in float; z comes from the
        // moving point, not from the target.
        return {p.x + (target.x - p.x) * 0.08f, p.y + (target.y - p.y) * 0.08f, p.z};
    }
};

TEST_F(ToolControllerTest, HeldFromTheStartSoNothingGlidesBeforeAFirstRelease) {
    makeTool();
    frames(1);
    tool->localPosition = {400.f, -80.f, 3.f};  // dragged or tweened elsewhere
    // Well past the copy to startPos, so the tool stays put because it counts as held and not for
    // want of a target.
    seconds(2.0);
    EXPECT_TRUE(ctl->isPress);
    EXPECT_EQ(tool->localPosition, (eng::Vec3{400.f, -80.f, 3.f}));
}

TEST_F(ToolControllerTest, ReleasedToolCoversEightPercentOfTheRestEachFrame) {
    makeTool();
    seconds(1.1);  // captured at the first run, copied to startPos 1 s later
    ASSERT_EQ(ctl->startPos, home);
    const eng::Vec3 away{400.f, -80.f, 3.f};
    tool->localPosition = away;
    tool->localRotation = eng::Quat::fromEuler({0.f, 0.f, -70.f});
    ctl->OnPress(false);

    eng::Vec3 expect = away;
    // The expected point is carried forward from its own last value, so one wrong step fails at
    // the frame where it happens.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        expect = glideOnce(expect, home);
        ASSERT_EQ(tool->localPosition, expect) << "frame " << i + 1;
        ASSERT_EQ(tool->localRotation, homeTurn) << "rotation is restored whole, frame " << i + 1;
    }
    EXPECT_EQ(tool->localPosition.z, 3.f);
    // 0.92^30 of the way remains: the glide never snaps onto home.
    EXPECT_NEAR(tool->localPosition.x - home.x, (away.x - home.x) * std::pow(0.92f, 30.f), 0.01f);
    // About 24.6 of the 300 units are still left after 30 frames.
    EXPECT_NE(tool->localPosition.x, home.x);
}

TEST_F(ToolControllerTest, GlideIsPerFrameNotPerSecond) {
    makeTool();
    seconds(1.1);
    tool->localPosition = {300.f, 50.f, 7.f};
    ctl->OnPress(false);
    // The way left is -200, so the step is -16 and x becomes 284, whatever the frame's length.
    engine.runFrame(0.5f);  // one long frame still covers only 8%
    EXPECT_FLOAT_EQ(tool->localPosition.x, 300.f + (100.f - 300.f) * 0.08f);
}

// Releases before the copy glide to what startPos held then.
TEST_F(ToolControllerTest, ReleaseBeforeTheCopyGlidesToThePreviousStart) {
    struct Case {
        const char* what;
        bool flag;
        double waitBefore;
        eng::Vec3 target;
    };
    // From (200, 150), one frame towards the origin gives (184, 138) and towards home (192, 142),
    // so the result tells which target was used.
    const Case cases[] = {
        {"no copy yet: the parent's origin", true, 0.5, {0.f, 0.f, 0.f}},
        {"never captured: the origin", false, 1.5, {0.f, 0.f, 0.f}},
        {"copied: home", true, 1.5, {100.f, 50.f, 7.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTool(c.flag);
        frames(1);
        seconds(c.waitBefore);
        const eng::Vec3 from{200.f, 150.f, 7.f};
        tool->localPosition = from;
        ctl->OnPress(false);
        frames(1);
        EXPECT_EQ(tool->localPosition, glideOnce(from, c.target));
        // Clears the tool away so the next case starts with a fresh controller.
        eng::destroy(tool);
        frames(1);
    }
}

TEST_F(ToolControllerTest, SeeToolInitialPositionTurnsAtOnceButMovesTheTargetAfterTwoSeconds) {
    makeTool();
    seconds(1.1);
    const eng::Vec3 newHome{-200.f, 0.f, 7.f};
    const eng::Quat newTurn = eng::Quat::fromEuler({0.f, 0.f, 90.f});
    tool->localPosition = newHome;
    tool->localRotation = newTurn;
    // Takes the pose at the time of the call: the tool glides away from newHome during the wait,
    // yet startPos still ends up as newHome.
    ctl->SeeToolInitialPosition();
    ctl->OnPress(false);
    frames(1);
    EXPECT_EQ(tool->localRotation, newTurn);
    EXPECT_EQ(tool->localPosition, glideOnce(newHome, home)) << "old target until the copy";
    seconds(1.9);
    EXPECT_EQ(ctl->startPos, home);
    seconds(0.2);
    EXPECT_EQ(ctl->startPos, newHome);
}

TEST_F(ToolControllerTest, DisablingStopsTheGlideAndEnablingResumesIt) {
    makeTool();
    seconds(1.1);
    tool->localPosition = {300.f, 250.f, 7.f};
    ctl->OnPress(false);
    frames(5);
    ctl->setEnabled(false);
    const eng::Vec3 stopped = tool->localPosition;
    frames(10);
    EXPECT_EQ(tool->localPosition, stopped);
    ctl->setEnabled(true);
    frames(1);
    // A single step from where it stopped; the ten disabled frames are not made up for.
    EXPECT_EQ(tool->localPosition, glideOnce(stopped, home));
}

TEST_F(ToolControllerTest, PressOfTheToolObjectHoldsItAgain) {
    makeTool();
    seconds(1.1);
    tool->localPosition = {300.f, 250.f, 7.f};
    ctl->OnPress(false);
    frames(3);
    ctl->OnPress(true);
    // Read straight after the press, so even one more glide step would show.
    const eng::Vec3 held = tool->localPosition;
    frames(3);
    EXPECT_EQ(tool->localPosition, held);
}

}  // namespace
