// What every PNG reader and writer shares: the sizes a picture may have, and writing a file
// whole: to a temporary name beside the target, onto the disk, then renamed into place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace plat {

constexpr int kMaxPictureSide = 32767;  // the largest image surface the PNG code makes

// A picture whose size and data agree and fit the limit; else false with `error` filled.
bool validImage(const Image& img, std::string& error);
// Writes `bytes` as the file `path`, whole or not at all: a reader never sees half of it and
// a write that fails (a full disk, a file-size limit) leaves nothing behind. False with
// `error` naming the path and the cause.
bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// SVG art: the largest sizes taken as art, not as a broken file or a mistake.
constexpr double kMaxSvgSide = 16384;
constexpr double kMaxRasterSide = 8192;
constexpr double kMaxRasterPixels = 8192.0 * 4096.0;

// True for an SVG's own size that art can have; else false with `error` naming the file.
bool usableSvgSize(const std::string& path, double w, double h, std::string& error);
// The pixel size of an SVG of size `w` x `h` drawn at `scale` (rounded up), refusing sizes
// beyond the limits above.
bool rasterSize(const std::string& path, double w, double h, float scale, int& iw, int& ih,
                std::string& error);

}  // namespace plat
