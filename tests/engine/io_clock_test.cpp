// The local clock: strict date parsing, calendar arithmetic and a start that runs with the frames.
#include <gtest/gtest.h>

#include "engine/Clock.h"

using eng::DateTime;
using eng::LocalClock;

TEST(IoClock, ParsesAndPrintsIsoText) {
    for (const char* text :
         {"2026-12-23T15:40:06", "2024-02-29T00:00:00", "2000-02-29T23:59:59", "1970-01-01T00:00:00"}) {
        DateTime t;
        ASSERT_TRUE(DateTime::parseIso(text, t)) << text;
        EXPECT_EQ(t.toIso(), text);
        EXPECT_EQ(DateTime::fromSeconds(t.toSeconds()).toIso(), text);
    }
    DateTime t;
    ASSERT_TRUE(DateTime::parseIso("2000-03-01T00:00:00", t));
    EXPECT_EQ(t.toSeconds(), 951868800);
    EXPECT_EQ(DateTime::fromSeconds(-1).toIso(), "1969-12-31T23:59:59");
}

TEST(IoClock, RejectsBadText) {
    const char* bad[] = {
        "",                      // empty
        "2026-13-01T00:00:00",   // month 13
        "2026-00-10T00:00:00",   // month 0
        "2026-02-30T10:00:00",   // no 30 February
        "2025-02-29T00:00:00",   // not a leap year
        "1900-02-29T00:00:00",   // century, not a leap year
        "2026-04-31T00:00:00",   // April has 30 days
        "2026-01-00T00:00:00",   // day 0
        "2026-01-01T24:00:00",   // hour 24
        "2026-01-01T23:60:00",   // minute 60
        "2026-01-01T23:59:60",   // second 60
        "2026-01-01T00:00:00Z",  // trailing junk
        "2026-01-01T00:00:00 ",  // trailing blank
        "2026-1-01T00:00:00",    // short month
        "2026-01-01 00:00:00",   // blank instead of T
        "2026/01/01T00:00:00",   // wrong separator
        "+026-01-01T00:00:00",   // sign
        "2026-01-01T0a:00:00",   // letter
    };
    for (const char* text : bad) {
        DateTime t;
        t.year = 1234;
        EXPECT_FALSE(DateTime::parseIso(text, t)) << "accepted '" << text << "'";
        EXPECT_EQ(t.year, 1234) << "changed the output on '" << text << "'";
    }
}

TEST(IoClock, SetStartAdvancesWithFrames) {
    LocalClock clock;
    ASSERT_TRUE(clock.setStart("2026-12-31T23:59:59"));
    EXPECT_EQ(clock.now().toIso(), "2026-12-31T23:59:59");
    for (int i = 0; i < 59; ++i) clock.advance(1.0 / 60.0);
    EXPECT_EQ(clock.now().toIso(), "2026-12-31T23:59:59");  // not yet a whole second
    clock.advance(1.0 / 60.0);
    EXPECT_EQ(clock.now().toIso(), "2027-01-01T00:00:00");
    clock.advance(86400.0);
    EXPECT_EQ(clock.now().toIso(), "2027-01-02T00:00:00");

    // A bad start is refused and leaves the clock as it was.
    EXPECT_FALSE(clock.setStart("2026-02-30T00:00:00"));
    EXPECT_EQ(clock.now().toIso(), "2027-01-02T00:00:00");
}

TEST(IoClock, EmptyStartReadsTheRealClock) {
    LocalClock clock;
    ASSERT_TRUE(clock.setStart("2001-01-01T00:00:00"));
    ASSERT_TRUE(clock.setStart(""));
    EXPECT_GE(clock.now().year, 2024);
}
