// The gallery-saving service as the game asks it: save the screen into an album under the
// next running number "screenShotNumber", then raise the notice that a capture has been saved.
#pragma once

#include <string>

#include "engine/Clock.h"
#include "engine/Routine.h"

namespace eng {
class Engine;
}
namespace plat {
class Gallery;
}

namespace gallery {

inline constexpr const char* kNumberKey = "screenShotNumber";

// The gallery of the engine's services, or null.
plat::Gallery* of(eng::Engine& engine);

// The final name of a picture: `fileName`, "_", `number`, "_", the date in "dd-MM-yy", ".png"
// (Muffora 2024-03-05_17-08-09_1_05-03-24.png).
std::string pictureName(const std::string& fileName, int number, const eng::DateTime& date);

// The stepped routine of a screen save, run by the caller: at the end of the frame the screen
// is read and written into `album` under the next number; the number is stored only once the
// picture is there, so a failed save (logged as an error, with no notice) costs none. The
// media index is then asked every 0.5 s until it has the picture, and with `notice` the
// gallery raises ScreenshotSaved.
eng::Routine SaveScreenshotToGallery(eng::Engine& engine, std::string fileName, std::string album,
                                     bool notice);

// Adds an existing picture file to `album` (a copy under its own name); with `notice` the
// gallery raises ImageSaved once the media index has it.
eng::Routine SaveImageToGallery(eng::Engine& engine, std::string path, std::string album, bool notice);

}  // namespace gallery
