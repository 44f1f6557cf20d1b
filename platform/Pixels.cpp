// Premultiplied <-> straight alpha, with rounding so opaque and clear pixels survive exactly.
#include "platform/Pixels.h"

#include <cstring>

namespace plat {

namespace {

uint8_t unpremultiply(uint32_t c, uint32_t a) {
    if (a == 0) return 0;
    // Adding half of the alpha rounds to nearest: c = 64 at a = 128 gives 16384 / 128 = 128. At a
    // = 255 the result is c itself.
    uint32_t v = (c * 255 + a / 2) / a;
    // A colour above its alpha would overflow a byte: c = 200 at a = 100 gives 510, held to 255.
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

}  // namespace

void fromCairo(const uint8_t* data, int width, int height, int stride, Image& out) {
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        // Source rows are stride bytes apart and may end in padding; the output rows are packed at
        // width * 4.
        const uint8_t* row = data + static_cast<size_t>(y) * stride;
        uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            uint32_t px;
            std::memcpy(&px, row + x * 4, 4);  // native-endian 0xAARRGGBB
            uint32_t a = px >> 24;
            dst[x * 4 + 0] = unpremultiply((px >> 16) & 0xff, a);
            dst[x * 4 + 1] = unpremultiply((px >> 8) & 0xff, a);
            dst[x * 4 + 2] = unpremultiply(px & 0xff, a);
            dst[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
}

}  // namespace plat
