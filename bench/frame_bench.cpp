// Frame cost of a steady scene of 300 pictures with a few tweens: logic alone, logic plus
// drawing on the headless software renderer, and the same pictures drawn with raw SDL calls
// for comparison; heap allocations per frame are counted with a replaced operator new.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Settings.h"
#include "platform/Platform.h"
#include "ui/Picture.h"
#include "ui/Renderer.h"
#include "ui/Tween.h"

namespace {
// Goes up with each call of the operator new replacements below, on whatever thread, so it is
// atomic; relaxed order is enough because no other data depends on the number. Memory that C code
// takes straight from malloc is not in it.
std::atomic<size_t> gAllocations{0};
}

// The replacements below pair malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which operator new must not do, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, so an array counts as one allocation.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kPictures = 300;
// Used twice: pictures 0 to 11 get a rotation and 12 to 23 a move, 24 tweens in all.
constexpr int kTweens = 12;
constexpr float kDt = 1.f / 60.f;

const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)"
    R"(<circle cx="24" cy="24" r="20" fill="#e88a9a" stroke="#7a3b2e" stroke-width="3"/></svg>)";

// The scene, the off-screen video and the art, built once for every benchmark.
struct Fixture {
    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<plat::Video> video;
    std::unique_ptr<ui::ArtLibrary> art;
    std::unique_ptr<ui::Renderer> renderer;

    Fixture() {
        // The final 0 keeps a driver already named in the environment. Both names must be in place
        // before SDL starts video or audio.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = std::filesystem::temp_directory_path() / ("muffora-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // The stream is a temporary, closed at the end of this statement, so the picture is
        // complete on disk before the art library is given the folder.
        std::ofstream(dir / "dot.svg") << kSvg;

        eng::EngineConfig cfg;
        cfg.dataDir = dir.string();
        cfg.seed = 1;
        engine = std::make_unique<eng::Engine>(cfg);
        engine->log().echo = false;
        engine->settings().open(eng::makeMemoryStore());
        eng::setCurrentContext(&engine->context());
        bool headless = true;
        std::string why;
        video = plat::makeVideo(1280, 720, true, "bench", headless, why);
        art = std::make_unique<ui::ArtLibrary>(dir.string());
        ui::setArt(art.get());
        renderer = std::make_unique<ui::Renderer>(*video, *art);

        eng::Scene& scene = engine->scene();
        eng::Object* root = scene.createObject("Root");
        for (int i = 0; i < kPictures; ++i) {
            eng::Object* o = scene.createObject("Dot" + std::to_string(i));
            o->setParent(root, false);
            // A grid of 30 columns and 10 rows: picture 0 lands on (-600, -340) and picture 299 on
            // (560, 272).
            o->localPosition = {-600.f + 40.f * static_cast<float>(i % 30),
                                -340.f + 68.f * static_cast<float>(i / 30), 0.f};
            auto* p = o->addComponent<ui::Picture>();
            p->picture.name = "dot";
            p->depth = i % 5;
            // Even pictures are half transparent and odd ones opaque; the raw benchmark matches
            // this with 128 and 255.
            p->setAlpha(0.5f + 0.5f * static_cast<float>(i % 2));
            if (i < kTweens) {
                auto* t = o->addComponent<ui::TweenRotation>();
                t->from = {0, 0, 0};
                // 0 and 360 degrees look the same, so the loop has no visible jump. A turn takes 2
                // s, or 120 frames of kDt, which is where the raw benchmark's 3 degrees a frame
                // comes from.
                t->to = {0, 0, 360};
                t->duration = 2.f;
                t->style = ui::TweenStyle::Loop;
                t->playForward();
            } else if (i < 2 * kTweens) {
                auto* t = o->addComponent<ui::TweenPosition>();
                // Both ends are taken from the grid place, so localPosition has to be set before
                // this.
                t->from = o->localPosition;
                t->to = o->localPosition + eng::Vec3{0.f, 30.f, 0.f};
                t->duration = 1.f;
                t->style = ui::TweenStyle::PingPong;
                t->playForward();
            }
        }
        // Settle the first runs, and rasterise the picture once, before measuring.
        for (int i = 0; i < 10; ++i) engine->runFrame(kDt, [this] { renderer->draw(engine->scene()); });
    }

    // Takes things down users first: the renderer was built on the video and the art, and the bare
    // pointer given to setArt must be cleared before its owner frees the art. The error_code form
    // of remove_all keeps a failed cleanup from throwing out of a destructor.
    ~Fixture() {
        renderer.reset();
        ui::setArt(nullptr);
        art.reset();
        engine.reset();
        video.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Built on the first call and destroyed at program exit. The benchmarks share it, so each one
// carries on from the tween positions the previous one left.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Divides the allocations since `before` by the frames run: 3000 more over 500 iterations gives 6.
// Call it after the loop, when iterations() is final; zero iterations give 0.
void countAllocations(benchmark::State& state, size_t before) {
    size_t frames = static_cast<size_t>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(
        frames ? static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames) : 0.0);
}

void BM_FrameLogic(benchmark::State& state) {
    Fixture& f = fixture();
    // Read after fixture(), so that building the scene on the first call is not charged to the
    // frames.
    size_t before = gAllocations.load();
    for (auto _ : state) f.engine->runFrame(kDt);
    countAllocations(state, before);
}
BENCHMARK(BM_FrameLogic);

void BM_FrameLogicAndDraw(benchmark::State& state) {
    Fixture& f = fixture();
    size_t before = gAllocations.load();
    for (auto _ : state) f.engine->runFrame(kDt, [&f] { f.renderer->draw(f.engine->scene()); });
    countAllocations(state, before);
}
BENCHMARK(BM_FrameLogicAndDraw);

// The floor: the same 300 pictures with raw SDL calls on a software renderer of the same size.
void BM_RawSdlDraw(benchmark::State& state) {
    fixture();  // SDL is up
    plat::Image img;
    std::string error;
    // On failure no SDL object exists yet, so returning here leaves nothing to free.
    if (!plat::rasterizeSvg((fixture().dir / "dot.svg").string(), 1.f, img, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    // Wraps the pixels of `img` without copying them, so `img` must outlive `pic`. The row length
    // is in bytes, four to a pixel: 192 for a row 48 wide.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                          img.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, pic);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    float angle = 0.f;
    size_t before = gAllocations.load();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 250, 240, 230, 255);
        SDL_RenderClear(r);
        angle += 3.f;
        for (int i = 0; i < kPictures; ++i) {
            // The same spacing as the scene, measured from the top left corner. The last picture
            // ends at (1208, 660), inside the 1280x720 target.
            SDL_FRect dst{40.f * static_cast<float>(i % 30), 68.f * static_cast<float>(i / 30), 48.f, 48.f};
            SDL_SetTextureAlphaMod(tex, i % 2 ? 255 : 128);
            // The null centre turns the picture about the middle of `dst`. Only the rotating
            // tweens are imitated; pictures 12 to 23 stay in place.
            SDL_RenderCopyExF(r, tex, nullptr, &dst, i < kTweens ? angle : 0.0, nullptr, SDL_FLIP_NONE);
        }
        // SDL may queue the copies until now, so presenting inside the loop keeps their drawing in
        // the measured time.
        SDL_RenderPresent(r);
    }
    countAllocations(state, before);
    // The texture goes before the renderer that owns it, and the renderer before the surface it
    // draws into.
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(pic);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_RawSdlDraw);

}  // namespace

BENCHMARK_MAIN();
