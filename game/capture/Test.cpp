// The two ways of sharing a screen picture, their waits for the file, and the clean-up.
// File-system errors are logged with the path; a share whose file cannot be made is dropped
// instead of waiting for ever or sharing an older picture.
#include "game/capture/Test.h"

#include <algorithm>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/Services.h"
#include "game/capture/TimeStamp.h"
#include "platform/Platform.h"
#include "platform/ShareSheet.h"

// Two routes lead from a button to the share sheet. OnclickSharebtn has the engine capture the
// screen to a fixed file name; Screenshot reads the pixels itself and writes them under a
// time-stamped name. Each then polls for its file in a routine and ends in share(), which logs a
// warning if the sheet is absent or refuses. Clear_SavedScreenShots works apart from both, on the
// same data folder.
ENG_REGISTER(Test, eng::Component) {
    r.field("ScreenshotName", &Test::ScreenshotName);
    r.op("OnclickSharebtn", &Test::OnclickSharebtn);
    r.op("Screenshot", &Test::Screenshot);
    r.op("Clear_SavedScreenShots", &Test::Clear_SavedScreenShots);
}

namespace fs = std::filesystem;

namespace {

// The error_code overload does not throw; a failed query reads as "not there", so a polling
// routine simply asks again.
bool fileThere(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

void share(eng::Engine& engine, const plat::ShareRequest& request) {
    plat::ShareSheet* sheet = eng::services(engine).shareSheet;
    // This text is what gets logged when the sheet is null; otherwise share() is handed the string
    // for its own reason.
    std::string error = "there is no share sheet";
    if (sheet && sheet->share(request, error)) return;
    engine.log().warning("Share sheet: " + error + "; the picture to share is " + request.file);
}

}  // namespace

float Test::width() const { return static_cast<float>(engine().input().screenWidth()); }

float Test::height() const { return static_cast<float>(engine().input().screenHeight()); }

std::string Test::dataFolder() const {
    const std::string& dir = engine().config().dataDir;
    // Without the "." an empty setting would turn "/" + name into a path at the root of the file
    // system.
    return dir.empty() ? "." : dir;
}

void Test::OnclickSharebtn() {
    engine().log().info("test");
    ShareScreenshotWithText(ScreenshotName);
}

void Test::ShareScreenshotWithText(const std::string& text) {
    engine().log().info("sharing");
    const std::string path = dataFolder() + "/" + ScreenshotName;
    // The old picture goes first, so the wait can only end on the new one.
    std::error_code ec;
    // Removing a file that does not exist is no error, so the first share passes. After a real
    // failure the old file would satisfy the poll at once, hence the return.
    fs::remove(path, ec);
    if (ec) {
        engine().log().error("Share: cannot delete the old picture " + path + ": " + ec.message());
        return;
    }
    // The engine gets the bare name while the routine watches the full path, so the wait ends only
    // if the capture lands in dataFolder().
    engine().capture().captureScreenshot(ScreenshotName);
    startRoutine(delayedShare(path, text));
}

// Path and text are copies, since the routine outlives the call that started it.
eng::Routine Test::delayedShare(std::string screenShotPath, std::string text) {
    while (!fileThere(screenShotPath)) co_await eng::WaitSeconds{kPoll};
    share(engine(), {text, screenShotPath, "", "", kMime, true, ""});
}

void Test::Screenshot() { startRoutine(GetScreenshot()); }

eng::Routine Test::GetScreenshot() {
    co_await eng::WaitEndOfFrame{};
    const int w = static_cast<int>(width()), h = static_cast<int>(height());
    plat::Image frame;
    std::string error;
    if (!engine().capture().readPixels(frame, error)) {
        engine().log().error("Share: cannot read the screen: " + error);
        co_return;
    }
    plat::Image screenshot;
    // Taking the smaller of the reported size and the frame keeps the copy inside the frame:
    // 1080x1920 reported and 1080x1900 read gives 1080x1900.
    screenshot.width = std::min(w, frame.width);
    screenshot.height = std::min(h, frame.height);
    // Four bytes a pixel; the cast comes first so that the product is worked out in size_t and not
    // in int.
    screenshot.rgba.resize(static_cast<size_t>(screenshot.width) * screenshot.height * 4);
    // Rows are copied one at a time because the two images may differ in width. With a frame 1000
    // wide and a picture 800 wide, row 2 goes from byte 8000 to byte 6400, and the last 200 pixels
    // of each row are dropped.
    for (int y = 0; y < screenshot.height; ++y)
        std::copy_n(frame.rgba.begin() + static_cast<long>(y) * frame.width * 4, screenshot.width * 4,
                    screenshot.rgba.begin() + static_cast<long>(y) * screenshot.width * 4);
    Save_Screenshot(screenshot);
}

void Test::Save_Screenshot(const plat::Image& screenshot) {
    // The name ends in ScreenshotName, which therefore also supplies the ".png" that
    // Clear_SavedScreenShots looks for.
    const std::string path = dataFolder() + "/" +
                             formatTimeStamp(engine().clock().now(), "dd-MM-yyyy_HH:mm:ss") + "_" +
                             ScreenshotName;
    std::string error;
    // On failure no routine is started, as it would poll for a file that never comes.
    if (!plat::writePng(path, screenshot, error)) {
        engine().log().error("Share: cannot write the picture " + path + ": " + error);
        return;
    }
    startRoutine(DelayedShare_Image(path));
}

eng::Routine Test::DelayedShare_Image(std::string screenShotPath) {
    while (!fileThere(screenShotPath)) co_await eng::WaitSeconds{kPoll};
    ShareImageFile(screenShotPath);
}

void Test::ShareImageFile(const std::string& screenShotPath) {
    share(engine(), {"Test text", screenShotPath, "", "Test subject.", kMime, true, "Select sharing app"});
}

void Test::Clear_SavedScreenShots() {
    const std::string dir = dataFolder();
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) {
        engine().log().error("Share: cannot list " + dir + ": " + ec.message());
        return;
    }
    // Paths are gathered first and deleted afterwards, because it is unspecified whether a
    // directory iterator notices changes made during its walk.
    std::vector<fs::path> doomed;
    for (; it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        std::error_code kind;
        // The length test keeps size() - 4 from wrapping on short names. The match is
        // case-sensitive, and a folder named "x.png" is left alone. `kind` is separate so that a
        // failed type query is not taken for a listing error.
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0 && it->is_regular_file(kind))
            doomed.push_back(p);
    }
    // A listing that breaks off is logged, and the files found up to then are still deleted.
    if (ec) engine().log().error("Share: cannot list all of " + dir + ": " + ec.message());
    for (const fs::path& p : doomed) {
        // Each file has its own error, so one that cannot be deleted does not stop the rest.
        std::error_code del;
        fs::remove(p, del);
        if (del) engine().log().error("Share: cannot delete " + p.string() + ": " + del.message());
    }
}
