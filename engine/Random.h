// Draws from the engine's random generator that come out the same with every C++ library:
// the standard's distributions are each library's own, so the same seed would give the
// desktop and the browser builds different praise cues.
#pragma once

#include <random>

namespace eng {

// A whole number in [0, n) (0 without a draw when n < 1), drawn as the desktop's library
// draws std::uniform_int_distribution<int>(0, n - 1) from a 32-bit generator: one multiply,
// redrawn only in the rare biased case.
int drawBelow(std::mt19937& g, int n);

}  // namespace eng
