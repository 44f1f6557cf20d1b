// The portable draw gives the very numbers the desktop's standard library gives for the same
// seed, so the praise cues a seed picks stay what they were, in every build.
#include <gtest/gtest.h>

#include <random>

#include "engine/Random.h"

TEST(Random, DrawsWhatTheDesktopsDistributionDraws) {
    for (unsigned seed : {0u, 3u, 42u, 4000000000u}) {
        for (int n : {1, 2, 3, 4, 5, 7, 10, 33, 1000, 65537, 2147483647}) {
            std::mt19937 a(seed), b(seed);
            for (int i = 0; i < 500; ++i) {
                std::uniform_int_distribution<int> d(0, n - 1);
                ASSERT_EQ(eng::drawBelow(a, n), d(b)) << "seed " << seed << " range " << n << " draw " << i;
            }
            EXPECT_EQ(a(), b()) << "the generators went out of step";
        }
    }
}

TEST(Random, AnEmptyRangeDrawsNothing) {
    std::mt19937 a(7), b(7);
    EXPECT_EQ(eng::drawBelow(a, 0), 0);
    EXPECT_EQ(eng::drawBelow(a, -5), 0);
    EXPECT_EQ(a(), b());
}
