// Boot and frame loops of the game: engine, settings store, audio, video, art, renderer and
// the scene, put together from the command-line options. Booting makes the engine's context
// current (engine/Context.h). Tests boot it the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Journals.h"
#include "app/Options.h"
#include "platform/Platform.h"

namespace eng {
class Engine;
}
namespace plat {
class Video;
class FolderGallery;
class ShareSheet;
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
    // Before boot: the video the game draws on is handed to `wrap`, which returns the one to
    // use (the benchmark records the draw calls this way).
    using VideoWrap = std::function<std::unique_ptr<plat::Video>(std::unique_ptr<plat::Video>)>;
    void wrapVideo(VideoWrap wrap) { wrapVideo_ = std::move(wrap); }

    eng::Engine& engine() { return *engine_; }
    plat::Video& video() { return *video_; }
    ui::Renderer& renderer() { return *renderer_; }
    const Options& options() const { return options_; }
    bool headless() const { return headless_; }
    const std::string& assetsDir() const { return assets_; }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& picturesDir() const { return picturesDir_; }
    float frameTime() const { return 1.f / static_cast<float>(options_.fps); }

    // One frame of the fixed step: headless, without drawing (unless every frame is drawn);
    // in a window (a round played by itself), with the window's events, the drawing and the
    // display's pace.
    void step();
    // One frame of the fixed step drawn as a window draws it, and one without drawing.
    void drawnStep();
    void logicStep();
    // Headless runs draw only when asked; with this on, every step draws its frame as a
    // window does (the allocation test and the benchmark play the game this way), and the
    // art the scene can show is rasterised now.
    void setDrawEveryFrame(bool on);
    // Draws the scene into the video now.
    void draw();
    // Draws the frame now and writes it to `path` as PNG (temporary name, then renamed).
    bool screenshot(const std::string& path, std::string& error);
    // Draws the frame now and encodes it as PNG into `png`.
    bool screenshotPng(std::vector<uint8_t>& png, std::string& error);
    // The gallery the photos go to and the share sheet (set up by boot).
    plat::FolderGallery& gallery() { return *gallery_; }
    plat::ShareSheet& shareSheet() { return *shareSheet_; }
    // Destroy notices and the settings write, once.
    void shutdown();

    // One frame in the window without the display's pace (the browser keeps it): the
    // window's events, then the frame of `dt` seconds with its drawing. False when the game
    // is to end (it quit, the window closed, a stop).
    bool frameInWindow(float dt);
    // Real-time loops; both return the exit status once the game quits or a stop signal comes.
    int runWindow();
    int runHeadless();

    Journals journals;

private:
    struct Ads;      // the house-ad service and its journals (game/ads)
    struct Capture;  // the gallery, the share sheet and the screen the captures read
    void afterFrame();
    bool frameNow(plat::Image& img, std::string& error);
    // One frame of `dt` in the window: its events, the frame with its drawing, the pace.
    void windowFrame(float dt);

    Options options_;
    std::string assets_, dataDir_, picturesDir_;
    bool headless_ = true;
    bool shutDown_ = false;
    bool drawEveryFrame_ = false;
    bool firstFrameNoted_ = false;
    int64_t drawnFrame_ = -1;  // the frame the video holds, drawn whole (-1: none)
    plat::Image shot_;         // a screenshot's pixels; the room is kept
    VideoWrap wrapVideo_;
    // Logs, once, how long after the process began its first frame was done.
    void noteFirstFrame();
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<plat::Video> video_;
    std::unique_ptr<ui::ArtLibrary> art_;
    std::unique_ptr<ui::Renderer> renderer_;
    std::unique_ptr<Ads> ads_;
    std::unique_ptr<plat::FolderGallery> gallery_;
    std::unique_ptr<plat::ShareSheet> shareSheet_;
    std::unique_ptr<Capture> capture_;
};

}  // namespace app
