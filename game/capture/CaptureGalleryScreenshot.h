// The gallery saver, one per run: names the picture "Muffora " and the local time, asks the
// gallery to save the screen into the album "Vavovezid", and logs the gallery's notices.
#pragma once

#include "game/common/Singleton.h"

class CaptureGalleryScreenshot : public Singleton<CaptureGalleryScreenshot> {
    ENG_COMPONENT(CaptureGalleryScreenshot)
public:
    void TakeScreenshot();
    void ScreenshotSaved();
    void ImageSaved();

    void start() override;
    void onDestroy() override;

    static constexpr const char* kAlbum = "Vavovezid";
    static constexpr const char* kNamePrefix = "Muffora ";

private:
    // Listens to the gallery's notices once (on the first run, or on the first save of an
    // instance made during play, whose first run would come too late for that save).
    void listen();
    void stopListening();
    int savedListener_ = 0, imageListener_ = 0;
};
