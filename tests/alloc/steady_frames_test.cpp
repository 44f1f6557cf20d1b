// Every steady frame of every screen, drawn as a window draws it, allocates nothing: the real
// game plays a round from its real scene files, and at each screen's resting frame and busy
// moments its frames run with every heap allocation counted. A frame in which something
// begins or ends (a sound starts or stops, a log line, an ad notice, an object made or
// destroyed, a component waking for the first time, a routine starting) is an event, not a
// steady frame; most frames of every moment must be steady.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "engine/Engine.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Round.h"

namespace {

using testutil::AllocationCounter;
using testutil::Round;

// What tells an event frame from a steady one, read before and after each frame.
struct Events {
    size_t sounds = 0, lines = 0, ads = 0;
    uint64_t structure = 0, awakened = 0, routines = 0;
    static Events of(app::Game& game) {
        eng::Engine& e = game.engine();
        return {e.audio().events().size(),
                e.log().lines().size(),
                game.journals.ads ? game.journals.ads->eventCount() : 0,
                e.scene().structureVersion(),
                e.scene().awakeCount(),
                e.scene().scheduler().routinesStarted()};
    }
    bool operator==(const Events&) const = default;
};

TEST(SteadyFrames, NoSteadyFrameOfAnyScreenAllocates) {
    Round round;
    ASSERT_TRUE(round.booted()) << round.problem();
    Round::Moment m;
    int moments = 0;
    while (round.next(m)) {
        ++moments;
        std::string report;
        int allocating = 0, steady = 0;
        for (int f = 0; f < m.frames; ++f) {
            const Events before = Events::of(round.game());
            AllocationCounter::arm();
            round.frame();
            AllocationCounter::disarm();
            const size_t n = AllocationCounter::count();
            if (!(Events::of(round.game()) == before)) continue;
            ++steady;
            if (n == 0) continue;
            if (allocating++ < 3)
                report += "frame " + std::to_string(f) + ": " + std::to_string(n) +
                          " allocations, the first from\n" + AllocationCounter::firstStack();
        }
        EXPECT_EQ(allocating, 0) << m.name() << ": " << allocating << " of " << steady
                                 << " steady frames allocate\n"
                                 << report;
        EXPECT_GE(steady * 4, m.frames * 3)
            << m.name() << ": only " << steady << " of " << m.frames << " frames are steady";
    }
    EXPECT_EQ(round.problem(), "");
    EXPECT_GT(moments, 0);
}

}  // namespace
