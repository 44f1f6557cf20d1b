// The camera button's timeline: flash and buttons off at 0, flash off and the picture at
// 0.2 s, buttons back at 0.35 s.
#include "game/capture/CaptureScreenShot.h"

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/capture/CaptureGalleryScreenshot.h"

// Runs one camera click as three steps: CameraBtnClick changes the screen at once and schedules
// the other two, SetCameraFlashOff starts the save, and EnableButtons restores the buttons.
ENG_REGISTER(CaptureScreenShot, eng::Component) {
    r.field("cameraFlashObject", &CaptureScreenShot::cameraFlashObject);
    r.field("buttons", &CaptureScreenShot::buttons);
    r.op("CameraBtnClick", &CaptureScreenShot::CameraBtnClick);
    r.op("SetCameraFlashOff", &CaptureScreenShot::SetCameraFlashOff);
    r.op("EnableButtons", &CaptureScreenShot::EnableButtons);
}

namespace {
void setShown(const std::vector<eng::Ref<eng::Object>>& list, bool on) {
    // Unset entries are skipped here; validate is what reports them.
    for (const auto& o : list)
        if (o) o->setActive(on);
}
}  // namespace

void CaptureScreenShot::CameraBtnClick() {
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->PlayCameraSound();
    if (cameraFlashObject) cameraFlashObject->setActive(true);
    setShown(buttons, false);
    // Both delays count from the click, so the buttons return 0.35 - 0.2 = 0.15 s after the flash
    // goes. Keep the second delay the longer one, or the buttons could be back before the picture
    // is taken.
    invoke(&CaptureScreenShot::SetCameraFlashOff, kFlashSeconds);
    invoke(&CaptureScreenShot::EnableButtons, kButtonsBackSeconds);
}

void CaptureScreenShot::SetCameraFlashOff() {
    // The save reads the pixels at the end of a frame, so the flash has to be off by then to stay
    // out of the picture.
    if (cameraFlashObject) cameraFlashObject->setActive(false);
    if (CaptureGalleryScreenshot* saver = Singleton<CaptureGalleryScreenshot>::Instance())
        saver->TakeScreenshot();
}

void CaptureScreenShot::EnableButtons() { setShown(buttons, true); }

void CaptureScreenShot::validate(eng::SceneCheck& check) const {
    if (!cameraFlashObject) check.error(*this, "cameraFlashObject", "must name the flash object");
    for (size_t i = 0; i < buttons.size(); ++i)
        if (!buttons[i]) check.error(*this, "buttons", "entry " + std::to_string(i) + " names no object");
}
