// Picture sizes and the write-then-rename of picture files, shared by the desktop's cairo
// code and the browser's.
#include "platform/PictureFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat {

bool validImage(const Image& img, std::string& error) {
    if (img.width <= 0 || img.height <= 0 || img.width > kMaxPictureSide || img.height > kMaxPictureSide) {
        error = "bad picture size " + std::to_string(img.width) + "x" + std::to_string(img.height);
        return false;
    }
    if (img.rgba.size() != static_cast<size_t>(img.width) * img.height * 4) {
        error = "picture data does not match its size";
        return false;
    }
    return true;
}

std::string temporaryName(const std::string& path) { return path + ".tmp-" + std::to_string(getpid()); }

bool moveIntoPlace(const std::string& tmp, const std::string& path, std::string& error) {
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot move the picture into place at " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool usableSvgSize(const std::string& path, double w, double h, std::string& error) {
    if (w > 0 && h > 0 && w <= kMaxSvgSide && h <= kMaxSvgSide) return true;
    error = "SVG " + path + " has an unusable size";
    return false;
}

bool rasterSize(const std::string& path, double w, double h, float scale, int& iw, int& ih,
                std::string& error) {
    if (!(scale > 0) || !std::isfinite(scale)) {
        error = "bad scale for SVG " + path;
        return false;
    }
    double pw = std::ceil(w * scale), ph = std::ceil(h * scale);
    if (pw > kMaxRasterSide || ph > kMaxRasterSide || pw * ph > kMaxRasterPixels) {
        error = "SVG " + path + " is too large at this scale";
        return false;
    }
    iw = static_cast<int>(pw);
    ih = static_cast<int>(ph);
    return true;
}

}  // namespace plat
