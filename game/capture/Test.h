// Sharing a picture of the screen through the share sheet, two ways: the engine captures the
// screen to "screenshot.png" and the file name is the share text, or the screen's pixels are
// read at the end of the frame into a time-stamped file shared with fixed texts. Both wait
// until the file is there. Also clears the PNG files these leave in the data folder.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace plat {
struct Image;
}

class Test : public eng::Component {
    ENG_COMPONENT(Test)
public:
    std::string ScreenshotName = "screenshot.png";

    // The screen's size in pixels.
    float width() const;
    float height() const;

    void OnclickSharebtn();
    void ShareScreenshotWithText(const std::string& text);
    void Screenshot();
    eng::Routine GetScreenshot();
    void Clear_SavedScreenShots();

    static constexpr float kPoll = 0.05f;
    static constexpr const char* kMime = "image/png";

private:
    eng::Routine delayedShare(std::string screenShotPath, std::string text);
    void Save_Screenshot(const plat::Image& screenshot);
    eng::Routine DelayedShare_Image(std::string screenShotPath);
    void ShareImageFile(const std::string& screenShotPath);
    std::string dataFolder() const;
};
