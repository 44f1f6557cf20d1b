// The services of the platform that the game reaches through the engine beside the scene:
// the gallery and the share sheet. The app fills them at start; tests fill their own.
#pragma once

namespace plat {
class Gallery;
class ShareSheet;
}  // namespace plat

namespace eng {

struct Services {
    plat::Gallery* gallery = nullptr;
    plat::ShareSheet* shareSheet = nullptr;
};

}  // namespace eng
