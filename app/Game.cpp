// Boot and frame loops of the game.
#include "app/Game.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/Engine.h"
#include "engine/SceneLoader.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/ads/AdsRuntime.h"
#include "platform/AudioDevice.h"
#include "platform/Gallery.h"
#include "platform/Parallel.h"
#include "platform/Platform.h"
#include "platform/RasterCache.h"
#include "platform/ShareSheet.h"
#include "ui/Renderer.h"

namespace app {

namespace {

volatile std::sig_atomic_t gStop = 0;
constexpr unsigned kCheckThreads = 8;  // threads that parse the art side by side at load

extern "C" void onStopSignal(int) { gStop = 1; }

// Headless runs note the addresses the game asks to open and open none of them.
class NoteOnlyLinks final : public plat::WebLinks {
protected:
    bool launch(const std::string& url, std::string& error) override { return plat::checkUrl(url, error); }
};

// A headless run has no desktop to hand a share to: the request is kept for the driver only.
class NoteOnlyShareSheet final : public plat::ShareSheet {
protected:
    bool launch(const plat::ShareRequest&, std::string& error) override {
        error = "a headless run hands no share to the desktop";
        return false;
    }
};

}  // namespace

// The services the engine reaches for photos and shares, the screen its captures read (the
// scene drawn again without the ad overlays, so no ad lands in a picture), and the share
// journal of the driver.
struct Game::Capture final : eng::Screen, ShareJournal {
    explicit Capture(Game& game) : game(game) {}
    bool readPixels(plat::Image& out, std::string& error) override {
        game.renderer_->drawSceneOnly(game.engine_->scene());
        game.drawnFrame_ = -1;  // what the video holds now is not the frame on screen
        if (game.video_->readPixels(out)) return true;
        error = "cannot read the frame";
        return false;
    }
    nlohmann::json shares() const override {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& r : game.shareSheet_->requests())
            out.push_back({{"text", r.text},
                           {"file", r.file},
                           {"link", r.link},
                           {"subject", r.subject},
                           {"mime", r.mime},
                           {"chooser", r.chooser},
                           {"title", r.title}});
        return out;
    }
    Game& game;
};

// The house ads, reported to the driver through the journals.
struct Game::Ads final : AdJournal, LinkJournal {
    Ads(eng::Engine& engine, ui::Renderer* renderer, const std::string& config, plat::HouseAdOptions options,
        std::unique_ptr<plat::WebLinks> links)
        : runtime(engine, renderer, config, options, std::move(links)) {}
    nlohmann::json events(size_t since) const override { return runtime.events(since); }
    size_t eventCount() const override { return runtime.eventCount(); }
    bool act(const std::string& action, std::string& error) override { return runtime.act(action, error); }
    nlohmann::json urls() const override { return runtime.urls(); }
    AdsRuntime runtime;
};

void requestStop() { gStop = 1; }
bool stopRequested() { return gStop != 0; }

void installStopSignals() {
    // No SA_RESTART: a blocking read of the automation input returns so the loop can stop.
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    // A driver that goes away mid-reply must not kill the game before it writes its settings,
    // and neither must a file-size limit: the write fails instead, and the writer says so.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

Game::Game(Options options) : options_(std::move(options)) {}

Game::~Game() {
    shutdown();
    if (engine_) {
        eng::services(*engine_) = {};
        engine_->capture().setScreen(nullptr);
    }
    capture_.reset();
    ads_.reset();  // before the renderer it draws on
    // The renderer and the art hold textures of the video: they go first.
    renderer_.reset();
    if (ui::art() == art_.get()) ui::setArt(nullptr);
    art_.reset();
    engine_.reset();
    video_.reset();
}

bool Game::boot(std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    assets_ = resolveAssets(options_.assets);
    dataDir_ = options_.dataDir.empty() ? plat::defaultDataDir() : options_.dataDir;
    picturesDir_ = options_.picturesDir.empty() ? plat::defaultPicturesDir() : options_.picturesDir;

    std::error_code ec;
    if (!fs::is_directory(assets_, ec)) {
        errors.push_back("assets folder not found: " + assets_);
        return false;
    }
    eng::EngineConfig cfg;
    cfg.dataDir = dataDir_;
    cfg.startTime = options_.now;
    cfg.seed = options_.seed;
    cfg.screenWidth = options_.width;
    cfg.screenHeight = options_.height;
    // Under automation the whole log goes to standard error; any other run shows warnings and
    // errors and keeps the whole log in a file. The journals are kept (bounded) only for a
    // driver that reads them, the automation's or the round played by itself, so a long
    // session's memory stays flat.
    const bool driven = options_.automation || options_.autoplay;
    if (!options_.automation) {
        cfg.log.echoFrom = options_.verbose ? eng::LogLevel::Info : eng::LogLevel::Warning;
        cfg.log.file = (fs::path(plat::defaultStateDir()) / "muffora.log").string();
    }
    if (!driven) {
        cfg.log.keep = 0;
        cfg.keepSoundEvents = 0;
    }

    std::string audioWhy;
    std::unique_ptr<plat::AudioDevice> device(plat::makeMixerDevice(options_.headless, audioWhy));
    // The engine logs a silent device with its reason.
    engine_ = std::make_unique<eng::Engine>(cfg, std::move(device));
    eng::Engine& engine = *engine_;
    // This run's context: the art in use, the single-instance references and the hooks
    // live there from here on.
    eng::setCurrentContext(&engine.context());
    // A round played by itself tells its stages; it echoes only the log's warnings and errors.
    if (options_.autoplay) engine.log().echo = false;
    // The engine reads a zero seed as "from the clock"; --seed 0 must repeat like any other.
    if (options_.seedGiven) engine.random().seed(options_.seed);
    engine.log().info("muffora " MUFFORA_VERSION " starting (assets " + assets_ + ", data " + dataDir_ + ")");
    // A data folder that cannot be made is no reason to refuse a game: the store says so and
    // the settings are kept for this session.
    engine.settings().open(eng::makeSqliteStore(dataDir_));
    engine.audio().setClipFolder((fs::path(assets_) / "sounds").string());

    bool isHeadless = options_.headless;
    std::string videoWhy;
    video_ =
        plat::makeVideo(options_.width, options_.height, options_.headless, "Muffora", isHeadless, videoWhy);
    if (video_ && wrapVideo_) video_ = wrapVideo_(std::move(video_));
    if (!video_) {
        errors.push_back("cannot make the video: " + videoWhy);
        return false;
    }
    headless_ = isHeadless;
    if (isHeadless && !options_.headless)
        engine.log().warning("No display found: running headless" +
                             (videoWhy.empty() ? std::string() : " (" + videoWhy + ")"));
    engine.input().setScreen(video_->width(), video_->height());

    art_ = std::make_unique<ui::ArtLibrary>((fs::path(assets_) / "art").string());
    art_->setCacheFolder(options_.cacheDir.empty() ? plat::defaultArtCacheDir() : options_.cacheDir);
    ui::setArt(art_.get());
    renderer_ = std::make_unique<ui::Renderer>(*video_, *art_);

    ads_ = std::make_unique<Ads>(
        engine, renderer_.get(), (fs::path(assets_) / "config.json").string(),
        plat::HouseAdOptions{options_.adsLatency, options_.adsFill,
                             driven ? plat::Journal<plat::AdEvent>::kDefaultCapacity : 0},
        headless_ ? std::make_unique<NoteOnlyLinks>() : nullptr);
    journals.ads = ads_.get();
    journals.links = ads_.get();

    gallery_ = plat::makeGallery(picturesDir_);
    shareSheet_ = headless_ ? std::make_unique<NoteOnlyShareSheet>() : plat::makeShareSheet();
    capture_ = std::make_unique<Capture>(*this);
    eng::services(engine) = {gallery_.get(), shareSheet_.get()};
    engine.capture().setScreen(capture_.get());
    journals.shares = capture_.get();

    // Every picture the scene names must parse as SVG and every clip must decode, headless
    // too: a broken file is refused here, by its file name, not found out mid-play. A missing
    // file is the loader's "unknown picture" or "unknown clip"; each file is read once.
    eng::SceneCheck check;
    std::vector<std::string> assetErrors;
    std::set<std::string> checked;
    // The pictures are parsed side by side once the scene has named them all.
    std::vector<std::string> pictures;
    check.pictureExists = [&](const std::string& name) {
        if (!art_->exists(name)) return false;
        if (checked.insert("picture " + name).second) pictures.push_back(name);
        return true;
    };
    // and so are the clips (opening one reads its headers, a millisecond or so).
    std::vector<std::string> clips;
    check.clipExists = [&](const std::string& name) {
        if (!engine_->audio().hasClip(name)) return false;
        if (checked.insert("clip " + name).second) clips.push_back(name);
        return true;
    };
    std::string sceneFile = (fs::path(assets_) / "scene" / "scene.json").string();
    const bool loaded = eng::loadScene(engine.scene(), sceneFile, check);
    for (const char* name : AdOverlay::kPictures)
        if (!check.pictureExists(name))
            assetErrors.push_back("picture '" + std::string(name) + "' of the ads is missing");
    engine.audio().preload(clips, assetErrors);
    std::vector<std::string> why(pictures.size());
    std::vector<std::pair<float, float>> sizes(pictures.size());
    plat::forEachParallel(pictures.size(), kCheckThreads, [&](size_t i) {
        if (!art_->cache().svgSize(pictures[i], art_->path(pictures[i]), sizes[i].first, sizes[i].second,
                                   why[i]))
            sizes[i] = {0.f, 0.f};
    });
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!why[i].empty())
            assetErrors.push_back("picture '" + pictures[i] + "': " + why[i]);
        else
            art_->noteSize(pictures[i], sizes[i].first, sizes[i].second);  // read once, here
    }
    for (const auto& e : check.errors()) errors.push_back(e);
    for (const auto& e : assetErrors) errors.push_back(e);
    if (!loaded || !assetErrors.empty()) {
        if (errors.empty()) errors.push_back("the scene did not load: " + sceneFile);
        return false;
    }
    engine.startScene();
    // A window rasterises the art ahead, in the background, what the first screen shows
    // first. A headless run draws only when asked (a screenshot, a photo), so it rasterises
    // what it draws then, side by side, and nothing meanwhile that would compete with its
    // frames.
    if (!headless_)
        renderer_->prefetch(engine.scene());
    else
        art_->drawOnDemand();
    return true;
}

void Game::setDrawEveryFrame(bool on) {
    drawEveryFrame_ = on;
    if (!on) return;
    renderer_->prefetch(engine_->scene());
    art_->finishPrefetch(*video_);
}

void Game::step() {
    if (!headless_) return windowFrame(frameTime());
    if (drawEveryFrame_) return drawnStep();
    engine_->runFrame(frameTime());
    afterFrame();
}

void Game::drawnStep() {
    engine_->runFrame(frameTime(), [this] { draw(); });
    afterFrame();
}

void Game::logicStep() {
    engine_->runFrame(frameTime());
    afterFrame();
}

void Game::noteFirstFrame() {
    if (firstFrameNoted_) return;
    firstFrameNoted_ = true;
    // The process's own age, from the kernel's start time of this process.
    double ms = -1.0;
    if (std::FILE* f = std::fopen("/proc/self/stat", "r")) {
        char buf[1024];
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        unsigned long long start = 0;
        if (const char* p = std::strrchr(buf, ')')) {
            int field = 2;
            for (const char* q = p + 1; *q && field < 22; ++q)
                if (*q == ' ' && ++field == 22) start = std::strtoull(q + 1, nullptr, 10);
        }
        timespec up{};
        if (start && clock_gettime(CLOCK_BOOTTIME, &up) == 0)
            ms = (static_cast<double>(up.tv_sec) + up.tv_nsec * 1e-9 -
                  static_cast<double>(start) / sysconf(_SC_CLK_TCK)) *
                 1e3;
    }
    engine_->log().info(std::string(headless_ ? "First frame run" : "First frame on screen") + " after " +
                        std::to_string(static_cast<long>(ms)) + " ms of the process");
}

void Game::afterFrame() {
    if (ads_) ads_->runtime.frame();
}

void Game::draw() {
    renderer_->draw(engine_->scene());
    drawnFrame_ = engine_->time().frameCount();
}

bool Game::frameNow(plat::Image& img, std::string& error) {
    // The frame on screen is drawn again only when a frame has run since it was drawn.
    if (drawnFrame_ != engine_->time().frameCount()) draw();
    if (!video_->readPixels(img)) {
        error = "cannot read the frame";
        return false;
    }
    return true;
}

bool Game::screenshot(const std::string& path, std::string& error) {
    return frameNow(shot_, error) && plat::writePng(path, shot_, error);
}

bool Game::screenshotPng(std::vector<uint8_t>& png, std::string& error) {
    return frameNow(shot_, error) && plat::encodePng(shot_, png, error);
}

void Game::shutdown() {
    if (shutDown_ || !engine_) return;
    shutDown_ = true;
    engine_->shutdown();
}

bool Game::frameInWindow(float dt) {
    eng::Engine& engine = *engine_;
    plat::WindowEvents ev;
    plat::pollEvents(ev);
    for (const auto& p : ev.pointer) {
        auto kind = p.kind == 0   ? eng::PointerEvent::Kind::Down
                    : p.kind == 1 ? eng::PointerEvent::Kind::Move
                                  : eng::PointerEvent::Kind::Up;
        engine.input().queuePointer({kind, p.x, p.y});
    }
    if (ev.back) engine.input().queueBackKey();
    if (ev.quit) {
        requestStop();
        return false;
    }
    engine.runFrame(dt, [this] { draw(); });
    afterFrame();
    noteFirstFrame();
    return !engine.quitRequested() && !stopRequested();
}

void Game::windowFrame(float dt) {
    using Clock = std::chrono::steady_clock;
    const auto frameStart = Clock::now();
    frameInWindow(dt);
    std::this_thread::sleep_until(frameStart + std::chrono::microseconds(1000000 / 60));
}

int Game::runWindow() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!engine_->quitRequested() && !stopRequested()) {
        const auto now = Clock::now();
        const float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 0.f, 0.1f);
        last = now;
        windowFrame(dt);
    }
    shutdown();
    return 0;
}

int Game::runHeadless() {
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime()));
    auto next = Clock::now();
    while (!engine_->quitRequested() && !stopRequested()) {
        engine_->runFrame(frameTime());
        afterFrame();
        noteFirstFrame();
        next += step;
        auto now = Clock::now();
        if (next < now - std::chrono::seconds(1)) next = now;  // a stall does not make a burst
        std::this_thread::sleep_until(next);
    }
    shutdown();
    return 0;
}

}  // namespace app
