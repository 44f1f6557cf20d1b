// Boot and frame loops of the game: engine, settings store, audio, video, art, renderer and
// the scene, put together from the command-line options. Tests boot it the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Journals.h"
#include "app/Options.h"

namespace eng {
class Engine;
}
namespace plat {
class Video;
struct Image;
}  // namespace plat
namespace ui {
class ArtLibrary;
class Renderer;
}  // namespace ui

namespace app {

// Set from a signal handler: the frame loops end with an orderly shutdown.
void requestStop();
bool stopRequested();
void installStopSignals();

class Game {
public:
    explicit Game(Options options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Builds everything and loads the scene. False with every problem in `errors`.
    bool boot(std::vector<std::string>& errors);

    eng::Engine& engine() { return *engine_; }
    plat::Video& video() { return *video_; }
    ui::Renderer& renderer() { return *renderer_; }
    const Options& options() const { return options_; }
    bool headless() const { return headless_; }
    const std::string& assetsDir() const { return assets_; }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& picturesDir() const { return picturesDir_; }
    float frameTime() const { return 1.f / static_cast<float>(options_.fps); }

    // One frame of the fixed headless step (no drawing).
    void step();
    // Draws the scene into the video now.
    void draw();
    // Draws the frame now and writes it to `path` as PNG (temporary name, then renamed).
    bool screenshot(const std::string& path, std::string& error);
    // Draws the frame now and encodes it as PNG into `png`.
    bool screenshotPng(std::vector<uint8_t>& png, std::string& error);
    // Destroy notices and the settings write, once.
    void shutdown();

    // One frame of the window loop: the window's events, then a frame of `dt` seconds (at
    // most 0.1) drawn. False when the game is to end (it quit, the window closed, a stop).
    bool windowFrame(float dt);
    // Real-time loops; both return the exit status once the game quits or a stop signal comes.
    int runWindow();
    int runHeadless();

    Journals journals;

private:
    struct Ads;  // the house-ad service and its journals (game/ads)
    void afterFrame();
    bool frameNow(plat::Image& img, std::string& error);

    Options options_;
    std::string assets_, dataDir_, picturesDir_;
    bool headless_ = true;
    bool shutDown_ = false;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<plat::Video> video_;
    std::unique_ptr<ui::ArtLibrary> art_;
    std::unique_ptr<ui::Renderer> renderer_;
    std::unique_ptr<Ads> ads_;
};

}  // namespace app
