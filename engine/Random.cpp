// Uniform whole numbers by multiplying a 32-bit draw into the range and rejecting the few
// draws that would favour some values (Lemire's method).
#include "engine/Random.h"

#include <cstdint>

namespace eng {

int drawBelow(std::mt19937& g, int n) {
    if (n < 1) return 0;
    const auto range = static_cast<uint32_t>(n);
    uint64_t product = uint64_t(static_cast<uint32_t>(g())) * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = uint64_t(static_cast<uint32_t>(g())) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(product >> 32);
}

}  // namespace eng
