// Screen captures of the frame loop.
#include "engine/Capture.h"

#include "engine/Log.h"

namespace eng {

// Reads the frame's pixels from the screen and writes queued captures as PNG files. Requests only
// add a name, and endOfFrame does the reading and writing once the frame is drawn.
bool ScreenCapture::readPixels(plat::Image& out, std::string& error) {
    if (!screen_) {
        error = "there is no screen to read";
        return false;
    }
    return screen_->readPixels(out, error);
}

void ScreenCapture::captureScreenshot(const std::string& fileName) { pending_.push_back(fileName); }

std::string ScreenCapture::pathOf(const std::string& fileName) const {
    if (!fileName.empty() && fileName[0] == '/') return fileName;
    return (dataDir_.empty() ? std::string(".") : dataDir_) + "/" + fileName;
}

void ScreenCapture::endOfFrame() {
    if (pending_.empty()) return;
    std::vector<std::string> due;
    // Empties the queue before any work, so a failed capture is logged once and not retried.
    due.swap(pending_);
    plat::Image frame;
    std::string error;
    const bool read = readPixels(frame, error);
    for (const std::string& name : due) {
        const std::string path = pathOf(name);
        std::string why = error;
        // One read serves every name. When it failed, writePng is not called and `why` keeps the
        // read error.
        if (!read || !plat::writePng(path, frame, why))
            log_.error("Screen capture to " + path + " failed: " + why);
    }
}

}  // namespace eng
