// Conversions between straight-alpha RGBA and cairo's premultiplied native-endian ARGB32,
// shared by the SVG rasteriser and the PNG files.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace plat {

// Copies cairo ARGB32 rows (premultiplied) into `out` as straight RGBA.
void fromCairo(const uint8_t* data, int width, int height, int stride, Image& out);
// Writes `img` into cairo ARGB32 rows of `stride` bytes, premultiplying each pixel.
void toCairo(const Image& img, uint8_t* data, int stride);

}  // namespace plat
