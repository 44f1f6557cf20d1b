// Picture sizes and the whole writing of picture files, shared by the desktop's cairo code and
// the browser's.
#include "platform/PictureFiles.h"

#include <fcntl.h>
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
    // The cast comes first so the product is not computed in int: the largest picture, 32767 x
    // 32767, needs 4294705156 bytes, more than a 32-bit int holds.
    if (img.rgba.size() != static_cast<size_t>(img.width) * img.height * 4) {
        error = "picture data does not match its size";
        return false;
    }
    return true;
}

bool writeWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // Staying in the target's folder keeps both names on one file system, which rename needs; the
    // process id keeps two processes from sharing a temporary file.
    const std::string tmp = path + ".tmp-" + std::to_string(getpid());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    int failed = 0;
    for (size_t done = 0; done < bytes.size() && !failed;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so a full disk is reported in its place. Any
        // nonzero code ends the loop.
        if (n <= 0)
            failed = n < 0 ? errno : ENOSPC;
        else
            done += static_cast<size_t>(n);
    }
    // On disk before the rename, so a crash leaves the old picture or the whole new one.
    if (!failed && ::fsync(fd) != 0) failed = errno;
    // The descriptor is closed even after a failure, but an earlier error is kept as the cause to
    // report.
    if (::close(fd) != 0 && !failed) failed = errno;
    if (failed) {
        error = "cannot write " + path + ": " + std::strerror(failed);
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        // The message is built before the removal, which could change errno.
        error = "cannot move the picture into place at " + path + ": " + std::strerror(errno);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool usableSvgSize(const std::string& path, double w, double h, std::string& error) {
    // NaN fails these comparisons and infinity exceeds the limit, so both are refused.
    if (w > 0 && h > 0 && w <= kMaxSvgSide && h <= kMaxSvgSide) return true;
    error = "SVG " + path + " has an unusable size";
    return false;
}

bool rasterSize(const std::string& path, double w, double h, float scale, int& iw, int& ih,
                std::string& error) {
    // Written as a negation so that NaN is refused along with zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale)) {
        error = "bad scale for SVG " + path;
        return false;
    }
    // For example, 100.2 x 50 at scale 1.5 gives 151 x 75.
    double pw = std::ceil(w * scale), ph = std::ceil(h * scale);
    // Checked as doubles, before the casts to int, so an oversized value is never converted. 8192
    // x 4096 just passes; 8192 x 8192 meets the side limit but has twice the pixels allowed.
    if (pw > kMaxRasterSide || ph > kMaxRasterSide || pw * ph > kMaxRasterPixels) {
        error = "SVG " + path + " is too large at this scale";
        return false;
    }
    iw = static_cast<int>(pw);
    ih = static_cast<int>(ph);
    return true;
}

}  // namespace plat
