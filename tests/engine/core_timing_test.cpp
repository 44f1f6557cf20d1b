// Timed calls by name and the game clock: due frames at 60 fps, order and ties, calls that
// keep going while hidden, die with their component, and unknown names.
#include <limits>

#include "tests/engine/core_fixture.h"

using coretest::CoreTest;
using Lines = std::vector<std::string>;

namespace {

// Each operation writes its name and the current frame number, such as "A@6", so one journal line
// proves both that a call ran and when.
class TimedProbe : public eng::Component {
    ENG_COMPONENT(TimedProbe)
public:
    int updates = 0;
    void update() override { ++updates; }
    void mark(const char* what) {
        coretest::journal().push_back(std::string(what) + "@" + std::to_string(engine().time().frameCount()));
    }
    void A() { mark("A"); }
    void B() { mark("B"); }
    void C() { mark("C"); }
    void D() { mark("D"); }
    void Chain() {
        mark("Chain");
        // A zero delay set from within a timed call, to show that it is not run in the same pass.
        invoke("A", 0.f);
    }
    void WithArg(int) { mark("WithArg"); }
    // Left out of the registration below on purpose, for the typed call that has no name to find.
    void NotRegistered() { mark("NotRegistered"); }
};

// WithArg is registered although it takes an argument, so its case differs from that of a wholly
// unknown name.
ENG_REGISTER(TimedProbe, eng::Component) {
    r.op("A", &TimedProbe::A);
    r.op("B", &TimedProbe::B);
    r.op("C", &TimedProbe::C);
    r.op("D", &TimedProbe::D);
    r.op("Chain", &TimedProbe::Chain);
    r.op("WithArg", &TimedProbe::WithArg);
}

class TimingTest : public CoreTest {
protected:
    TimedProbe* probe = scene().createObject("T")->addComponent<TimedProbe>();
};

// A call runs in the first frame at which the clock has reached its due time. For example, 0.02 s
// at 60 fps is 1.2 frames, so it runs in frame 2; a zero delay still waits for frame 1.
TEST_F(TimingTest, CallRunsInTheFirstFrameItsDelayHasPassed) {
    struct Case {
        float delay, dt;
        int frame;
    };
    // 0.7 s at 60 fps is 42 frames even though 42 float frame times add up a hair short.
    const Case cases[] = {{0.7f, 1.f / 60.f, 42}, {1.f, 1.f / 60.f, 60},  {0.02f, 1.f / 60.f, 2},
                          {0.f, 1.f / 60.f, 1},   {0.5f, 1.f / 30.f, 15}, {2.f, 0.25f, 8}};
    for (const Case& c : cases) {
        coretest::journal().clear();
        // The same engine serves all cases and its frame count keeps growing, so the expected
        // frame is counted from here.
        const auto start = engine.time().frameCount();
        probe->invoke("A", c.delay);
        // Three frames beyond the due one, so a call that came late or ran twice would show up in
        // the journal.
        for (int i = 0; i < c.frame + 3; ++i) engine.runFrame(c.dt);
        ASSERT_EQ(take(), Lines{"A@" + std::to_string(start + c.frame)})
            << "delay " << c.delay << " dt " << c.dt;
    }
}

// B and C are due at frame 12, A and the first D at frame 30, and each pair runs in the order it
// was scheduled. The two pending calls of D are independent, and the later one runs first because
// it is due earlier.
TEST_F(TimingTest, DueTimeOrderWithTiesInTheOrderScheduled) {
    probe->invoke("A", 0.5f);
    probe->invoke("B", 0.2f);
    probe->invoke("C", 0.2f);
    probe->invoke("D", 0.5f);
    frames(1);
    probe->invoke("D", 0.15f);  // due at 1/60 + 0.15 s: frame 10, before B and C
    frames(40);
    EXPECT_EQ(take(), (Lines{"D@10", "B@12", "C@12", "A@30", "D@30"}));
}

TEST_F(TimingTest, CallScheduledByATimedCallRunsNoEarlierThanTheNextFrame) {
    probe->invoke("Chain", 0.f);
    frames(3);
    EXPECT_EQ(take(), (Lines{"Chain@1", "A@2"}));
}

TEST_F(TimingTest, CallsKeepGoingWhileDisabledOrHiddenAndDieWithTheirComponent) {
    probe->invoke("A", 0.1f);
    probe->invoke("B", 0.2f);
    probe->setEnabled(false);
    // A is due at frame 6, while the component is disabled but its object is still active. B comes
    // due at frame 12, after the object has been hidden.
    frames(7);
    probe->object().setActive(false);
    EXPECT_TRUE(probe->isInvoking("B"));
    frames(6);
    EXPECT_EQ(take(), (Lines{"A@6", "B@12"}));
    EXPECT_FALSE(probe->isInvoking("B"));

    probe->invoke("C", 0.1f);
    // At frame 13, C is due six frames later, but the object goes at the end of frame 14. The call
    // is dropped without a journal line or a log entry.
    scene().destroy(&probe->object());
    frames(20);
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(engine.log().lines().size(), 0u);
}

TEST_F(TimingTest, CancelledCallsDoNotRun) {
    probe->invoke("A", 0.1f);
    probe->invoke("A", 0.2f);
    probe->invoke("B", 0.1f);
    EXPECT_TRUE(probe->isInvoking("A"));
    // Cancels both pending calls of A, whatever their due times, and leaves B alone.
    probe->cancelInvoke("A");
    EXPECT_FALSE(probe->isInvoking("A"));
    EXPECT_TRUE(probe->isInvoking("B"));
    frames(20);
    EXPECT_EQ(take(), Lines{"B@6"});
}

TEST_F(TimingTest, NameThatIsNoOperationLogsAnErrorAndIsSkipped) {
    probe->invoke("Nope", 0.f);
    probe->invoke("WithArg", 0.f);  // takes an argument: not callable by name
    // Scheduled after the two bad names, to show that they do not keep a good call from running in
    // its frame.
    probe->invoke("A", 0.f);
    frames(2);
    EXPECT_EQ(logged("Timed call 'Nope' is not an operation of TimedProbe"), 1);
    EXPECT_EQ(logged("Timed call 'WithArg' is not an operation of TimedProbe"), 1);
    EXPECT_EQ(take(), Lines{"A@1"});
}

// A typed call finds the registered name, so it meets by-name cancels and checks, and a
// member that was never registered schedules nothing.
TEST_F(TimingTest, TypedCallsGoByTheRegisteredName) {
    probe->invoke(&TimedProbe::A, 0.1f);
    probe->invoke(&TimedProbe::B, 0.2f);
    EXPECT_TRUE(probe->isInvoking("A"));
    EXPECT_TRUE(probe->isInvoking(&TimedProbe::B));
    // Crosses the two forms: B was scheduled by member and is cancelled by name, while C below
    // goes the other way round.
    probe->cancelInvoke("B");
    EXPECT_FALSE(probe->isInvoking(&TimedProbe::B));
    probe->invoke("C", 0.1f);
    probe->cancelInvoke(&TimedProbe::C);
    probe->invoke(&TimedProbe::NotRegistered, 0.f);
    frames(20);
    EXPECT_EQ(take(), Lines{"A@6"});
    EXPECT_EQ(logged("invoke on TimedProbe of 'T': the operation is not registered with the class"), 1);
}

TEST_F(TimingTest, AtSpeedZeroTimedCallsStandStillButUpdatesRun) {
    probe->invoke("A", 0.05f);
    frames(1);
    engine.time().setTimeScale(0.f);
    frames(30);
    EXPECT_EQ(take(), Lines{});
    // One normal frame plus 30 at speed 0: updates do not depend on game time advancing.
    EXPECT_EQ(probe->updates, 31);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 1.f / 60.f);
    engine.time().setTimeScale(2.f);
    frames(1);  // 1/60 + 2/60 = 0.05 s
    // The clock stood at 1/60 s for 30 frames, so the call that would have run at frame 3 runs at
    // frame 1 + 30 + 1 = 32.
    EXPECT_EQ(take(), Lines{"A@32"});
}

TEST(GameClock, FrameTimeTimesSpeedAndBadFrameTimesCountAsZero) {
    eng::Time t;
    t.setTimeScale(0.5f);
    t.beginFrame(0.1f);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.05f);
    EXPECT_NEAR(t.time(), 0.05, 1e-9);
    for (float bad : {-3.f, std::numeric_limits<float>::quiet_NaN()}) {
        // Resets the speed first, so the 0 checked below must come from the bad value and not from
        // the previous round.
        t.setTimeScale(1.f);
        t.setTimeScale(bad);
        EXPECT_EQ(t.timeScale(), 0.f) << bad;
    }
    t.setTimeScale(std::numeric_limits<float>::infinity());
    t.beginFrame(0.1f);
    EXPECT_NEAR(t.time(), 0.05, 1e-9) << "an endless speed does not throw the clock to infinity";
    t.setTimeScale(1.f);
    t.beginFrame(-1.f);
    t.beginFrame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(t.time(), 0.05, 1e-9);
    // Frames with a bad time or speed add no time but are still counted: 0.1, 0.1, -1 and NaN make
    // four.
    EXPECT_EQ(t.frameCount(), 4);
}

}  // namespace
