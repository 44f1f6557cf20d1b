// Sharing a screen picture: the engine-capture way with its fixed file, the pixel-read way with
// its time-stamped files, the wait for the file, the exact texts, file-system errors, and the
// clean-up of the data folder.
#include <filesystem>
#include <fstream>

#include "game/capture/Test.h"
#include "tests/game/capture_fixture.h"

using capturetest::Paths;
using capturetest::World;
namespace fs = std::filesystem;

namespace {

// Drives a Test component inside a World and compares the requests its share sheet keeps with the
// files in the data folder. OnclickSharebtn deletes the old file, has the engine capture a new one
// at the end of the frame and polls until that file exists; Screenshot has the pixels read at the
// end of the frame and shares in that same frame. Each test builds Paths, then World, then
// Sharing: the world works in the folder of the first, and Sharing keeps a reference to the world.
// Failures are read from the engine's log.
struct Sharing {
    explicit Sharing(World& w) : w(w) {
        test = w.engine.scene().createObject("Sharing")->addComponent<Test>();
        // Costs 1/60 s of game time, so the clock that began at 17:08:09 still reads that second
        // when a test takes its first picture.
        w.frames(1);
    }
    const std::vector<plat::ShareRequest>& requests() const { return w.shares.requests(); }
    World& w;
    Test* test = nullptr;
};

// The empty link, the PNG type and the chooser are the same for both ways of sharing, so they are
// fixed here and callers pass what differs.
void expectRequest(const plat::ShareRequest& r, const std::string& text, const std::string& file,
                   const std::string& subject, const std::string& title) {
    EXPECT_EQ(r.text, text);
    EXPECT_EQ(r.file, file);
    EXPECT_EQ(r.link, "");
    EXPECT_EQ(r.subject, subject);
    EXPECT_EQ(r.mime, "image/png");
    EXPECT_TRUE(r.chooser);
    EXPECT_EQ(r.title, title);
}

TEST(CaptureShare, TheEngineCaptureWayDeletesTheOldFileWaitsForTheNewOneAndSharesItsName) {
    Paths paths;
    World w(paths);
    Sharing s(w);
    const std::string file = paths.data() + "/screenshot.png";
    // Plain text rather than a PNG, so the readPng below can succeed only if the file was really
    // replaced.
    std::ofstream(file) << "yesterday's picture";
    EXPECT_EQ(s.test->width(), 1280.f);
    EXPECT_EQ(s.test->height(), 720.f);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("share " + std::to_string(round));
        // The second round starts with the first round's capture in place, so the deletion is
        // tried on a real picture too.
        s.test->OnclickSharebtn();
        EXPECT_FALSE(fs::exists(file)) << "the old picture goes at once";
        // Requests pile up over the rounds: round 2 expects 1 before its file lands and 2 after.
        EXPECT_EQ(s.requests().size(), static_cast<size_t>(round - 1)) << "no share before the file is there";
        w.frames(1);
        EXPECT_TRUE(fs::exists(file)) << "captured at the end of the frame";
        EXPECT_EQ(s.requests().size(), static_cast<size_t>(round - 1));
        // Must stop the test on failure, since back() on an empty list is undefined.
        ASSERT_TRUE(w.until([&] { return s.requests().size() == static_cast<size_t>(round); }, 0.2));
        expectRequest(s.requests().back(), "screenshot.png", file, "", "");
        plat::Image img;
        std::string error;
        ASSERT_TRUE(plat::readPng(file, img, error)) << error;
        EXPECT_EQ(img.width, w.screen.width);
    }
    EXPECT_EQ(w.logged("test"), 2);
    EXPECT_EQ(w.logged("sharing"), 2);
    EXPECT_EQ(w.screen.reads.size(), 2u);
}

TEST(CaptureShare, ASlowCaptureIsSharedAtTheFirstPollAfterTheFileAppears) {
    Paths paths;
    World w(paths);
    Sharing s(w);
    // readPixels now returns false and writes nothing, so the share has no file to find and goes
    // on polling.
    w.screen.failing = true;  // the engine's capture does not land
    s.test->OnclickSharebtn();
    w.seconds(0.3);
    EXPECT_TRUE(s.requests().empty()) << "still polling";
    EXPECT_TRUE(w.loggedStarting("Screen capture to " + paths.data() + "/screenshot.png failed",
                                 eng::LogLevel::Error));
    // The text is no picture, yet the request follows: the wait asks whether the file exists, not
    // what it holds.
    std::ofstream(paths.data() + "/screenshot.png") << "late";
    const double landed = w.now();
    ASSERT_TRUE(w.until([&] { return !s.requests().empty(); }, 0.2));
    // At worst the file lands just after a poll, so a full kPoll passes; one frame is added
    // because time moves in frames of 1/60 s, and 1e-4 for rounding.
    EXPECT_LE(w.now() - landed, ::Test::kPoll + World::kDt + 1e-4);
}

TEST(CaptureShare, ThePixelReadWayWritesATimeStampedPictureWithColonsAndSharesTheFixedTexts) {
    Paths paths;
    World w(paths);
    Sharing s(w);
    s.test->Screenshot();
    EXPECT_TRUE(s.requests().empty()) << "the pixels are read once the frame is drawn";
    w.frames(1);
    // The start time 2024-03-05T17:08:09 turns into day-month-year, an underscore, the time with
    // its colons, and then the component's ScreenshotName.
    const std::string first = paths.data() + "/05-03-2024_17:08:09_screenshot.png";
    ASSERT_EQ(s.requests().size(), 1u);
    expectRequest(s.requests()[0], "Test text", first, "Test subject.", "Select sharing app");
    plat::Image img;
    std::string error;
    ASSERT_TRUE(plat::readPng(first, img, error)) << error;
    EXPECT_EQ(img.width, w.screen.width);
    EXPECT_EQ(img.height, w.screen.height);

    s.test->Screenshot();  // the same second: the same name, the picture replaced
    w.frames(1);
    // Three frames have run by now, 0.05 s in all; another second brings the clock to about
    // 17:08:10.05, hence the new name below.
    w.seconds(1.0);
    s.test->Screenshot();  // a second later: a file of its own
    w.frames(1);
    ASSERT_EQ(s.requests().size(), 3u);
    EXPECT_EQ(s.requests()[1].file, first);
    EXPECT_EQ(s.requests()[2].file, paths.data() + "/05-03-2024_17:08:10_screenshot.png");
    // Three shares leave two files, because the second was written over the first.
    EXPECT_EQ(
        capturetest::pngsIn(paths.data()),
        (std::set<std::string>{"05-03-2024_17:08:09_screenshot.png", "05-03-2024_17:08:10_screenshot.png"}));
}

TEST(CaptureShare, ClearingTakesThePngFilesOfTheDataFolderOnly) {
    Paths paths;
    World w(paths);
    Sharing s(w);
    s.test->Screenshot();
    w.frames(1);
    s.test->OnclickSharebtn();
    // Six frames: the capture lands at the end of the first, so screenshot.png is there to be
    // cleared beside the time-stamped picture.
    w.seconds(0.1);
    const std::string d = paths.data();
    fs::create_directories(d + "/album");
    // pngsIn looks at the extension alone and counts this folder too, which is why it is expected
    // both before and after the clearing.
    fs::create_directories(d + "/folder.png");
    std::ofstream(d + "/album/kept.png") << "x";
    std::ofstream(d + "/notes.txt") << "x";
    std::ofstream(d + "/picture.png.bak") << "x";
    std::ofstream(d + "/PICTURE.PNG") << "x";
    ASSERT_EQ(capturetest::pngsIn(d).size(), 3u);  // two shares and the folder named like one

    s.test->Clear_SavedScreenShots();
    EXPECT_EQ(capturetest::pngsIn(d), std::set<std::string>{"folder.png"});
    for (const char* kept : {"album/kept.png", "notes.txt", "picture.png.bak", "PICTURE.PNG"})
        EXPECT_TRUE(fs::exists(d + "/" + kept)) << kept;
    // Passing over the folder and the other names is no failure and must not be logged as one.
    EXPECT_FALSE(w.loggedStarting("Share:", eng::LogLevel::Error));
}

TEST(CaptureShare, FileSystemErrorsAreLoggedWithThePathAndShareNothing) {
    struct Case {
        const char* what;
        std::function<void(Sharing&, const Paths&)> arrange;
        std::function<void(Sharing&)> act;
        std::string logged;  // the start of the error line; @ stands for the data folder
    };
    const Case cases[] = {
        {"the old picture cannot be deleted",
         [](Sharing&, const Paths& p) {
             // A plain delete can remove an empty folder; the one inside makes it fail.
             fs::create_directories(p.data() + "/screenshot.png/inside");  // a full folder in its place
         },
         [](Sharing& s) { s.test->OnclickSharebtn(); },
         "Share: cannot delete the old picture @/screenshot.png:"},
        {"the time-stamped picture cannot be written",
         [](Sharing& s, const Paths&) { s.test->ScreenshotName = "missing-folder/screenshot.png"; },
         [](Sharing& s) { s.test->Screenshot(); },
         "Share: cannot write the picture @/05-03-2024_17:08:09_missing-folder/screenshot.png:"},
        {"the data folder cannot be listed", [](Sharing&, const Paths& p) { fs::remove_all(p.data()); },
         [](Sharing& s) { s.test->Clear_SavedScreenShots(); }, "Share: cannot list @:"},
    };
    // A new folder and world for each case, so no request or log line of an earlier case can
    // satisfy a later one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paths paths;
        World w(paths);
        Sharing s(w);
        c.arrange(s, paths);
        c.act(s);
        // Longer than the 0.2 s in which the other tests see a share arrive, so an empty list
        // means that none is coming.
        w.seconds(0.3);
        EXPECT_TRUE(s.requests().empty());
        std::string expected = c.logged;
        // Replaces the first @ only; each text has exactly one. The match stops at the colon, as
        // the system's own wording after it may differ by platform.
        expected.replace(expected.find('@'), 1, paths.data());
        EXPECT_TRUE(w.loggedStarting(expected, eng::LogLevel::Error)) << expected;
    }
}

TEST(CaptureShare, WithoutAShareSheetTheRequestIsLoggedWithItsFile) {
    Paths paths;
    World w(paths);
    Sharing s(w);
    // The gallery stays in place; only the sheet is taken away, after the world has set both.
    eng::services(w.engine).shareSheet = nullptr;
    s.test->Screenshot();
    w.frames(1);
    EXPECT_TRUE(w.loggedStarting("Share sheet: there is no share sheet; the picture to share is " +
                                     paths.data() + "/05-03-2024_17:08:09_screenshot.png",
                                 eng::LogLevel::Warning));
}

}  // namespace
