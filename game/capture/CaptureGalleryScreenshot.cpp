// Naming the gallery picture and starting the save; the notices' log lines.
#include "game/capture/CaptureGalleryScreenshot.h"

#include "engine/Engine.h"
#include "engine/RegistryBuilderImpl.h"
#include "game/capture/GalleryService.h"
#include "game/capture/TimeStamp.h"
#include "platform/Gallery.h"

// Builds a picture name from the clock, passes the save to a gallery service routine and logs the
// notices that come back. Listening begins in start or at the first save, whichever comes first,
// and ends in onDestroy.
ENG_REGISTER(CaptureGalleryScreenshot, Singleton<CaptureGalleryScreenshot>) {
    r.op("TakeScreenshot", &CaptureGalleryScreenshot::TakeScreenshot);
    r.op("ScreenshotSaved", &CaptureGalleryScreenshot::ScreenshotSaved);
    r.op("ImageSaved", &CaptureGalleryScreenshot::ImageSaved);
}

void CaptureGalleryScreenshot::start() { listen(); }

void CaptureGalleryScreenshot::onDestroy() {
    // The callbacks capture `this`, so they are withdrawn before the component goes. The base call
    // then sets the quitting flag, after which Instance() returns null.
    stopListening();
    Singleton<CaptureGalleryScreenshot>::onDestroy();
}

void CaptureGalleryScreenshot::listen() {
    plat::Gallery* g = gallery::of(engine());
    // A nonzero savedListener_ stands for both registrations, so repeated calls never log a notice
    // twice.
    if (!g || savedListener_) return;
    savedListener_ = g->listen(plat::Gallery::Notice::ScreenshotSaved, [this] { ScreenshotSaved(); });
    imageListener_ = g->listen(plat::Gallery::Notice::ImageSaved, [this] { ImageSaved(); });
}

void CaptureGalleryScreenshot::stopListening() {
    plat::Gallery* g = gallery::of(engine());
    if (g && savedListener_) {
        g->unlisten(savedListener_);
        g->unlisten(imageListener_);
    }
    savedListener_ = imageListener_ = 0;
}

void CaptureGalleryScreenshot::TakeScreenshot() {
    listen();
    // Only the front of the final name: the service adds the running number, a second date and the
    // extension.
    const std::string name = kNamePrefix + formatTimeStamp(engine().clock().now(), "yyyy-MM-dd_HH-mm-ss");
    startRoutine(gallery::SaveScreenshotToGallery(engine(), name, kAlbum, true));
}

void CaptureGalleryScreenshot::ScreenshotSaved() { engine().log().info("Screenshot finished saving"); }

void CaptureGalleryScreenshot::ImageSaved() { engine().log().info("Finished saving Image"); }
