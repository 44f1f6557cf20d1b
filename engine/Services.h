// The services of the platform that the game reaches through the engine beside the scene: the
// gallery and the share sheet, kept in the run's context. The app fills them at start; tests
// fill their own.
#pragma once

namespace plat {
class Gallery;
class ShareSheet;
}  // namespace plat

namespace eng {

class Engine;

struct Services {
    plat::Gallery* gallery = nullptr;
    plat::ShareSheet* shareSheet = nullptr;
};

// The services of `engine`'s run (empty until filled).
Services& services(Engine& engine);

}  // namespace eng
