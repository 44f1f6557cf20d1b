// Saving the screen into the gallery: the running number, the final name, the write and the
// wait for the media index.
#include "game/capture/GalleryService.h"

#include "engine/Engine.h"
#include "engine/Services.h"
#include "game/capture/TimeStamp.h"
#include "platform/Gallery.h"

namespace gallery {

namespace {

// Two stepped routines bring a picture into the gallery, one from the screen's pixels and one from
// an existing file. Both log a failure and stop there; after a successful save they ask the media
// index at this interval, in seconds, and then raise the notice if it was wanted. Only the screen
// save uses the running number.
constexpr float kRegisterPoll = 0.5f;

}  // namespace

plat::Gallery* of(eng::Engine& engine) { return eng::services(engine).gallery; }

std::string pictureName(const std::string& fileName, int number, const eng::DateTime& date) {
    return fileName + "_" + std::to_string(number) + "_" + formatTimeStamp(date, "dd-MM-yy") + ".png";
}

// The strings are taken by value because the routine goes on after the caller's own strings are
// gone. The engine is held by reference and must outlive the routine.
eng::Routine SaveScreenshotToGallery(eng::Engine& engine, std::string fileName, std::string album,
                                     bool notice) {
    co_await eng::WaitEndOfFrame{};
    plat::Gallery* g = of(engine);
    if (!g) {
        engine.log().error("Gallery: there is no gallery to save '" + fileName + "' into");
        co_return;
    }
    plat::Image frame;
    std::string error;
    if (!engine.capture().readPixels(frame, error)) {
        engine.log().error("Gallery: cannot read the screen for '" + fileName + "': " + error);
        co_return;
    }
    // A missing key counts as 0, so the first picture gets number 1.
    const int number = engine.settings().getInt(kNumberKey, 0) + 1;
    // The frame only read the pixels: the picture is encoded and written meanwhile, and is in
    // place by the next frame.
    std::shared_ptr<plat::PictureWrite> write = g->beginSavePicture(
        album, pictureName(fileName, number, engine.clock().now()), std::move(frame), error);
    // A null write means that the save never began: there is nothing to wait for, and the check
    // below logs the error and stops.
    if (write) co_await eng::WaitNextFrame{};
    if (!write || !g->finishSave(*write, error)) {
        engine.log().error("Gallery: the picture was not saved: " + error);
        co_return;
    }
    const std::string path = write->path();
    // The number is stored and flushed before the index is polled, so it does not depend on how
    // long that takes.
    engine.settings().setInt(kNumberKey, number);
    engine.settings().flush();
    engine.log().info("Gallery: saved " + path);
    while (!g->registerPicture(path)) co_await eng::WaitSeconds{kRegisterPoll};
    if (notice) g->notify(plat::Gallery::Notice::ScreenshotSaved);
}

// The file already exists, so this needs neither the end-of-frame wait nor a number. The index is
// asked about `saved`, the path that saveFile reports, and not about the source path.
eng::Routine SaveImageToGallery(eng::Engine& engine, std::string path, std::string album, bool notice) {
    plat::Gallery* g = of(engine);
    std::string saved, error;
    if (!g) {
        engine.log().error("Gallery: there is no gallery to save " + path + " into");
        co_return;
    }
    if (!g->saveFile(album, path, saved, error)) {
        engine.log().error("Gallery: the picture was not saved: " + error);
        co_return;
    }
    engine.log().info("Gallery: saved " + saved);
    while (!g->registerPicture(saved)) co_await eng::WaitSeconds{kRegisterPoll};
    if (notice) g->notify(plat::Gallery::Notice::ImageSaved);
}

}  // namespace gallery
