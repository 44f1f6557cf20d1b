// Screen captures: the pixels of the frame as drawn, and captures written to a PNG file at the
// end of the frame in which they are asked for (a relative name lands in the data folder).
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"

namespace eng {

class Log;

// The screen the frames are drawn on, as the captures see it (the app's video and renderer).
class Screen {
public:
    virtual ~Screen() = default;
    // The pixels of the frame as it stands now (a run that does not draw every frame draws it
    // for the occasion). False with `error` filled.
    virtual bool readPixels(plat::Image& out, std::string& error) = 0;
};

class ScreenCapture {
public:
    ScreenCapture(Log& log, std::string dataDir) : log_(log), dataDir_(std::move(dataDir)) {}

    void setScreen(Screen* screen) { screen_ = screen; }
    bool hasScreen() const { return screen_ != nullptr; }

    // The frame's pixels now; false with `error` filled when there is no screen or it fails.
    bool readPixels(plat::Image& out, std::string& error);

    // Asks for the frame to be written to `fileName` as a PNG once it is drawn, at the end of
    // this frame. A failure is an error line in the log that names the path.
    void captureScreenshot(const std::string& fileName);
    // Where a capture of `fileName` lands: the name itself when absolute, else in the data folder.
    std::string pathOf(const std::string& fileName) const;

    // The frame loop, once the frame is drawn: writes the captures asked for in it.
    void endOfFrame();

private:
    Log& log_;
    std::string dataDir_;
    Screen* screen_ = nullptr;
    std::vector<std::string> pending_;
};

}  // namespace eng
