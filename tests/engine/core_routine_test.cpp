// Stepped routines: waits at 60 fps, end-of-frame steps, ownership (deactivation and destroy
// stop them, disabling does not) and failures.
#include <memory>
#include <stdexcept>

#include "engine/Routine.h"
#include "tests/engine/core_fixture.h"

using coretest::CoreTest;
using Lines = std::vector<std::string>;

namespace {

// Counts the coroutine frames that were torn down (the count outlives the component).
struct FrameGuard {
    // Shared with the Stepper and the fixture, so a test can still read the count once the
    // component itself is gone.
    std::shared_ptr<int> count;
    ~FrameGuard() { ++*count; }
};

class Stepper : public eng::Component {
    ENG_COMPONENT(Stepper)
public:
    int steps = 0;
    std::vector<long long> stepFrames;
    std::shared_ptr<int> framesDestroyed = std::make_shared<int>(0);

    eng::Routine every(float seconds) {
        // The guard lives in the coroutine frame. The loop below has no exit, so the count rises
        // only when the frame is destroyed while suspended at its wait.
        FrameGuard guard{framesDestroyed};
        while (true) {
            ++steps;
            stepFrames.push_back(engine().time().frameCount());
            co_await eng::WaitSeconds{seconds};
        }
    }
    eng::Routine afterDraw() {
        co_await eng::WaitEndOfFrame{};
        coretest::journal().push_back("after draw");
        co_await eng::WaitEndOfFrame{};
        coretest::journal().push_back("after next draw");
    }
    eng::Routine hidesItself() {
        FrameGuard guard{framesDestroyed};
        co_await eng::WaitNextFrame{};
        object().setActive(false);  // ends this very routine once it suspends
        // Still runs although the object is already inactive, because a routine can only be cut
        // off where it suspends. The second increment below is not reached.
        ++steps;
        co_await eng::WaitNextFrame{};
        ++steps;
    }
    eng::Routine failing() {
        co_await eng::WaitNextFrame{};
        throw std::runtime_error("flour ran out");
    }
};

ENG_REGISTER(Stepper, eng::Component) {}

class RoutineTest : public CoreTest {
protected:
    // Must stay declared above framesDestroyed, which reads through s: members are initialised in
    // declaration order.
    Stepper* s = scene().createObject("R")->addComponent<Stepper>();
    std::shared_ptr<int> framesDestroyed = s->framesDestroyed;
};

TEST_F(RoutineTest, ShortWaitStepsOncePerFrame) {
    // 0.01 s is shorter than a 1/60 s frame, yet a wait resumes at most once per frame: 1 step at
    // the start plus 100 frames gives 101.
    s->startRoutine(s->every(0.01f));
    EXPECT_EQ(s->steps, 1) << "runs at once up to its first wait";
    frames(100);
    EXPECT_EQ(s->steps, 101);
}

TEST_F(RoutineTest, WaitResumesAtTheFirstFrameItsTimeHasPassed) {
    s->startRoutine(s->every(0.05f));  // three frames of 1/60 s
    frames(10);
    EXPECT_EQ(s->stepFrames, (std::vector<long long>{0, 3, 6, 9}));
    engine.time().setTimeScale(0.f);
    frames(10);
    EXPECT_EQ(s->steps, 4) << "waits stand still at speed 0";
}

TEST_F(RoutineTest, EndOfFrameWaitResumesAfterTheDraw) {
    s->startRoutine(s->afterDraw());
    // The callback stands in for drawing. The second wait begins during the end-of-frame step of
    // frame 1, so it must last until after the draw of frame 2.
    engine.runFrame(1.f / 60.f, [] { coretest::journal().push_back("draw"); });
    engine.runFrame(1.f / 60.f, [] { coretest::journal().push_back("draw"); });
    EXPECT_EQ(take(), (Lines{"draw", "after draw", "draw", "after next draw"}));
}

TEST_F(RoutineTest, DisablingKeepsRoutinesDeactivatingEndsThem) {
    s->startRoutine(s->every(0.01f));
    s->setEnabled(false);
    frames(5);
    // One step at the start plus five frames while disabled.
    EXPECT_EQ(s->steps, 6);
    s->object().setActive(false);
    // Checked before another frame runs: deactivating destroys the coroutine frame at once.
    EXPECT_EQ(*framesDestroyed, 1);
    frames(5);
    s->object().setActive(true);
    s->setEnabled(true);
    frames(5);
    EXPECT_EQ(s->steps, 6) << "a stopped routine never comes back";
}

TEST_F(RoutineTest, RoutineThatHidesItsOwnObjectEndsAtItsNextWait) {
    // Started first on purpose. In frame 1 it hides the object before the other routine gets its
    // turn, so the total is 1 (first step of every) + 1 (the hiding step) = 2.
    s->startRoutine(s->hidesItself());
    s->startRoutine(s->every(0.01f));
    frames(3);
    EXPECT_EQ(s->steps, 2) << "the hiding step finishes; nothing runs after it";
    EXPECT_EQ(*framesDestroyed, 2);
}

TEST_F(RoutineTest, DeactivatingAParentEndsTheChildsRoutines) {
    eng::Object* parent = scene().createObject("P");
    s->object().setParent(parent);
    s->startRoutine(s->every(0.01f));
    parent->setActive(false);
    EXPECT_EQ(*framesDestroyed, 1);
}

TEST_F(RoutineTest, DestroyEndsRoutinesAtTheEndOfTheFrame) {
    s->startRoutine(s->every(0.01f));
    s->startRoutine(s->every(0.01f));
    scene().destroy(&s->object());
    EXPECT_EQ(*framesDestroyed, 0);
    frames(1);
    // Read through the fixture's own pointer, because s dangles once the frame has ended.
    EXPECT_EQ(*framesDestroyed, 2);
}

TEST_F(RoutineTest, RoutineOnAnInactiveObjectDoesNotStart) {
    s->object().setActive(false);
    s->startRoutine(s->every(0.01f));
    frames(3);
    // Zero, not one: calling every() only creates the routine, and its body does not run even up
    // to the first wait.
    EXPECT_EQ(s->steps, 0);
    EXPECT_EQ(logged("Routine of Stepper on 'R' not started: the object is inactive"), 1);
}

TEST_F(RoutineTest, FailureIsLoggedAndEndsOnlyThatRoutine) {
    s->startRoutine(s->failing());
    s->startRoutine(s->every(0.01f));
    frames(3);
    EXPECT_EQ(logged("Routine of Stepper on 'R' failed: flour ran out"), 1);
    // The exception leaves the other routine alone: 1 step at the start + 3 frames = 4.
    EXPECT_EQ(s->steps, 4);
}

}  // namespace
