// What every PNG reader and writer shares: the sizes a picture may have, and writing to a
// temporary name beside the target before renaming it into place.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace plat {

constexpr int kMaxPictureSide = 32767;  // the largest image surface the PNG code makes

// A picture whose size and data agree and fit the limit; else false with `error` filled.
bool validImage(const Image& img, std::string& error);
// The temporary name a picture is written under before it is renamed to `path`.
std::string temporaryName(const std::string& path);
// Renames the finished temporary file to `path`; on failure removes it and fills `error`.
bool moveIntoPlace(const std::string& tmp, const std::string& path, std::string& error);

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
