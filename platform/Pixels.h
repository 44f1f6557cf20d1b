// Conversion from cairo's premultiplied native-endian ARGB32 to straight-alpha RGBA, shared by
// the SVG rasteriser and the PNG reader.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace plat {

// Copies cairo ARGB32 rows (premultiplied) into `out` as straight RGBA.
void fromCairo(const uint8_t* data, int width, int height, int stride, Image& out);

}  // namespace plat
