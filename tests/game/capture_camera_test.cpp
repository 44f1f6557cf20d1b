// The camera button and the gallery save: the flash and the buttons around the picture, the
// picture's name and running number, what a failed save leaves, and the notices.
#include <filesystem>
#include <fstream>

#include "game/capture/CaptureGalleryScreenshot.h"
#include "game/capture/CaptureScreenShot.h"
#include "game/capture/GalleryService.h"
#include "game/capture/TimeStamp.h"
#include "tests/game/capture_fixture.h"

using capturetest::Paths;
using capturetest::World;
namespace fs = std::filesystem;

namespace {

// The final screen's camera with its flash and three buttons (the camera among them), and
// the gallery saver in the scene.
struct Camera {
    // The camera button is also one of the buttons to be hidden, and it carries the capture
    // component itself. The click therefore hides its own object, and the steps that end the
    // flash, take the picture and bring the buttons back must go on regardless.
    explicit Camera(World& w, bool withButtons = true) {
        eng::Scene& scene = w.engine.scene();
        scene.createObject("GallerySaver")->addComponent<CaptureGalleryScreenshot>();
        flash = scene.createObject("Flash");
        flash->setActive(false);
        eng::Object* cameraButton = scene.createObject("CameraButton");
        cam = cameraButton->addComponent<CaptureScreenShot>();
        cam->cameraFlashObject = flash;
        if (withButtons)
            for (const char* name : {"CameraButton", "ShareButton", "HomeButton"}) {
                eng::Object* b =
                    std::string(name) == "CameraButton" ? cameraButton : scene.createObject(name);
                buttons.push_back(b);
                cam->buttons.push_back(b);
            }
        // One frame lets the components start before the first click.
        w.frames(1);
    }
    // Not the opposite of buttonsHidden(). With some buttons shown and some hidden both return
    // false, and with an empty list both return true.
    bool buttonsShown() const {
        for (auto* b : buttons)
            if (!b->activeSelf()) return false;
        return true;
    }
    bool buttonsHidden() const {
        for (auto* b : buttons)
            if (b->activeSelf()) return false;
        return true;
    }
    eng::Object* flash = nullptr;
    CaptureScreenShot* cam = nullptr;
    std::vector<eng::Object*> buttons;
};

// Title with the time of the click, then the running number, here 1, then the date once more with
// the day first.
const char* kFirstName = "Muffora 2024-03-05_17-08-09_1_05-03-24.png";

TEST(CaptureTimeStamp, PatternsOfThePictureNames) {
    const eng::DateTime t{2024, 3, 5, 17, 8, 9};
    const eng::DateTime y2k{2000, 12, 31, 0, 0, 0};
    struct Case {
        eng::DateTime when;
        const char* pattern;
        const char* text;
    };
    // Case decides the meaning: MM is the month and mm the minute, so 5 March at 17:08 gives 03 in
    // one place and 08 in the other. Single digits are padded, the year 2000 shortens to 00, and
    // separators are copied as they are.
    const Case cases[] = {
        {t, "yyyy-MM-dd_HH-mm-ss", "2024-03-05_17-08-09"}, {t, "dd-MM-yy", "05-03-24"},
        {t, "dd-MM-yyyy_HH:mm:ss", "05-03-2024_17:08:09"}, {y2k, "dd-MM-yy", "31-12-00"},
        {y2k, "yyyy/HH mm ss", "2000/00 00 00"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatTimeStamp(c.when, c.pattern), c.text) << c.pattern;
    // Twelve shows that the number is written without padding and sits between the title and the
    // short date.
    EXPECT_EQ(gallery::pictureName("Muffora 2024-03-05_17-08-09", 12, t),
              "Muffora 2024-03-05_17-08-09_12_05-03-24.png");
}

TEST(CaptureCamera, FlashForAFifthOfASecondThenThePictureWithoutFlashOrButtonsThenTheButtonsAt035) {
    Paths paths;
    World w(paths);
    w.sound({"cameraSound"});
    Camera c(w);
    w.gallery.slowIndex = 1000;  // the media index keeps the save running past 0.35 s
    const double t0 = w.now();
    c.cam->CameraBtnClick();
    EXPECT_EQ(w.cues(), std::vector<std::string>{"cameraSound"});
    EXPECT_TRUE(c.flash->activeSelf());
    EXPECT_TRUE(c.buttonsHidden());

    // The first read of the screen marks the moment of the picture. It may come up to one frame
    // after the flash time, which the tolerance allows for.
    ASSERT_TRUE(w.until([&] { return !w.screen.reads.empty(); }));
    EXPECT_NEAR(w.now() - t0, CaptureScreenShot::kFlashSeconds, World::kDt + 1e-4);
    EXPECT_FALSE(c.flash->activeSelf());
    const auto& shown = w.screen.reads.front();
    for (const char* hidden : {"Flash", "CameraButton", "ShareButton", "HomeButton"})
        EXPECT_EQ(shown.count(hidden), 0u) << hidden << " is in the picture";
    // The saver is an object that stays active, so finding it proves that the read lists what is
    // in the scene. Without it, the four absences above could pass on an empty list.
    EXPECT_EQ(shown.count("GallerySaver"), 1u);
    EXPECT_TRUE(fs::exists(paths.album() + "/" + kFirstName)) << "written in the frame of the picture";

    // The buttons come back on their own timer. The save is still waiting here, so tying their
    // return to its end would leave the screen without buttons.
    ASSERT_TRUE(w.until([&] { return c.buttonsShown(); }));
    EXPECT_NEAR(w.now() - t0, CaptureScreenShot::kButtonsBackSeconds, World::kDt + 1e-4);
    EXPECT_EQ(w.logged("Screenshot finished saving"), 0) << "the save is still waiting for the media index";
    EXPECT_EQ(w.screen.reads.size(), 1u) << "one picture per click";
}

TEST(CaptureCamera, WithoutButtonsOrACameraClipThereIsStillAFlashAndAPicture) {
    struct Case {
        bool buttons;
        bool clip;
    };
    // The pair with both buttons and clip is the normal case of the test before, so only the other
    // three are run.
    for (const Case& k : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::string(k.buttons ? "buttons" : "no buttons") + (k.clip ? ", clip" : ", no clip"));
        // Fresh folders for each case; otherwise a picture left by the case before, which has the
        // same name, would satisfy the check.
        Paths paths;
        World w(paths);
        w.sound(k.clip ? std::vector<std::string>{"cameraSound"} : std::vector<std::string>{});
        Camera c(w, k.buttons);
        c.cam->CameraBtnClick();
        EXPECT_TRUE(c.flash->activeSelf());
        EXPECT_EQ(w.cues().size(), k.clip ? 1u : 0u);
        w.seconds(0.5);
        EXPECT_FALSE(c.flash->activeSelf());
        EXPECT_TRUE(c.buttonsShown());
        EXPECT_TRUE(fs::exists(paths.album() + "/" + kFirstName));
        EXPECT_EQ(w.logged("Screenshot finished saving"), 1);
    }
}

TEST(CaptureGallery, TwoPhotosInOneSecondGetTheirOwnNumbersAndTheNumberOutlivesTheRun) {
    Paths paths;
    {
        // This world ends with the block, so the next one can know the number only from what was
        // stored under the same paths.
        World w(paths, "2024-03-05T17:08:09", true);
        Camera c(w);
        c.cam->CameraBtnClick();
        // 0.4 s is just past the 0.35 s after which the buttons return, so the second click comes
        // from a complete screen. Both names carry the same second and differ only in the number.
        w.seconds(0.4);
        c.cam->CameraBtnClick();
        w.seconds(0.4);
        EXPECT_EQ(capturetest::pngsIn(paths.album()),
                  (std::set<std::string>{"Muffora 2024-03-05_17-08-09_1_05-03-24.png",
                                         "Muffora 2024-03-05_17-08-09_2_05-03-24.png"}));
        EXPECT_EQ(w.engine.settings().getInt("screenShotNumber"), 2);
        EXPECT_EQ(w.logged("Screenshot finished saving"), 2);
    }
    World again(paths, "2024-03-06T08:00:00", true);
    Camera c(again);
    c.cam->CameraBtnClick();
    again.seconds(0.4);
    EXPECT_TRUE(fs::exists(paths.album() + "/Muffora 2024-03-06_08-00-00_3_06-03-24.png"))
        << "the next launch goes on from the stored number";
}

TEST(CaptureGallery, AFailedSaveIsAnErrorWithoutNoticeAndCostsNoNumber) {
    Paths paths;
    World w(paths);
    Camera c(w);
    // A file where the pictures folder should be: no album can be made.
    std::ofstream(paths.pictures()) << "in the way";
    c.cam->CameraBtnClick();
    w.seconds(0.5);
    EXPECT_TRUE(c.buttonsShown()) << "play goes on";
    EXPECT_EQ(w.logged("Screenshot finished saving"), 0);
    EXPECT_TRUE(w.loggedStarting(
        "Gallery: the picture was not saved: cannot make the folder " + paths.album(), eng::LogLevel::Error));
    // The number is stored only for a picture that was saved. Counting at the click would leave
    // gaps after failures.
    EXPECT_FALSE(w.engine.settings().hasKey("screenShotNumber"));

    // A screen that cannot be read fails the same way.
    fs::remove(paths.pictures());
    // The folder can be made again by now, so this failure comes from the screen alone.
    w.screen.failing = true;
    c.cam->CameraBtnClick();
    w.seconds(0.5);
    EXPECT_TRUE(w.loggedStarting("Gallery: cannot read the screen", eng::LogLevel::Error));
    EXPECT_FALSE(w.engine.settings().hasKey("screenShotNumber"));

    w.screen.failing = false;
    c.cam->CameraBtnClick();
    w.seconds(0.5);
    const auto saved = capturetest::pngsIn(paths.album());
    // One file after three clicks: neither failure left a picture behind, and the one that worked
    // took number 1.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved.begin()->find("_1_05-03-24.png"), std::string::npos)
        << "number 1 is still free: " << *saved.begin();
    EXPECT_EQ(w.logged("Screenshot finished saving"), 1);
}

TEST(CaptureGallery, TheNoticeWaitsForTheMediaIndexAskedEveryHalfSecond) {
    Paths paths;
    World w(paths);
    Camera c(w);
    // The first three asks are answered with "not yet" and the fourth succeeds. That makes three
    // pauses of half a second, 1.5 s from the first ask to the notice.
    w.gallery.slowIndex = 3;
    c.cam->CameraBtnClick();
    ASSERT_TRUE(w.until([&] { return w.gallery.asks == 1; }));
    const double first = w.now();
    ASSERT_TRUE(w.until([&] { return w.logged("Screenshot finished saving") == 1; }));
    EXPECT_EQ(w.gallery.asks, 4);
    EXPECT_NEAR(w.now() - first, 3 * 0.5, World::kDt + 1e-4);
    // Long enough for four more asks, so polling that did not stop would be seen.
    w.seconds(2.0);
    EXPECT_EQ(w.gallery.asks, 4) << "no more asks once the index has it";
}

TEST(CaptureGallery, ASaverMadeDuringPlayStillLogsItsFirstNoticeAndAnExistingImageHasItsOwn) {
    Paths paths;
    World w(paths);
    // The scene has no saver here, so asking for the instance creates one, as its object's name
    // shows.
    CaptureGalleryScreenshot* saver = Singleton<CaptureGalleryScreenshot>::Instance();
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(saver->object().name, "(singleton) CaptureGalleryScreenshot");
    // No frame has run since the saver was made. Whatever logs the notice must be in place by the
    // time it is created, not only after its first frame.
    saver->TakeScreenshot();  // before its first run
    w.frames(2);
    EXPECT_EQ(w.logged("Screenshot finished saving"), 1);
    EXPECT_EQ(w.logged("Finished saving Image"), 0);

    // The content is plain text, so this path has to carry the file over as it is, without reading
    // it as an image.
    const std::string outside = paths.root.write("drawing.png", "not really a picture");
    saver->startRoutine(
        gallery::SaveImageToGallery(w.engine, outside, CaptureGalleryScreenshot::kAlbum, true));
    w.frames(1);
    EXPECT_EQ(w.logged("Finished saving Image"), 1);
    // The count stays at one from the earlier screenshot: the two kinds of save each log their own
    // notice and do not set off the other's.
    EXPECT_EQ(w.logged("Screenshot finished saving"), 1);
    EXPECT_TRUE(fs::exists(paths.album() + "/drawing.png"));
}

}  // namespace
