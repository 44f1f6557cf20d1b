// Frame cost of a made-up steady scene of pictures with a few tweens, as it grows (300, 1200
// and 4800 pictures: the cost of a frame per object should stay flat): logic alone, logic plus
// drawing on the headless software renderer, and the same pictures drawn with raw SDL calls
// for comparison; heap allocations per frame are counted on the main thread.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Settings.h"
#include "platform/Platform.h"
#include "tests/support/AllocationCounter.h"
#include "ui/Picture.h"
#include "ui/Renderer.h"
#include "ui/Tween.h"

namespace {

// Pictures per kind of tween: the first 12 rotate and the next 12 move. The number stays fixed as
// the scene grows, so a larger scene adds only still pictures.
constexpr int kTweens = 12;
constexpr float kDt = 1.f / 60.f;

const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">)"
    R"(<circle cx="24" cy="24" r="20" fill="#e88a9a" stroke="#7a3b2e" stroke-width="3"/></svg>)";

// The scene, the off-screen video and the art, built once for each size of scene.
struct Fixture {
    // The size this scene was built for; fixture() compares it to decide whether the scene can be
    // reused.
    int pictures = 0;
    std::filesystem::path dir;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<plat::Video> video;
    std::unique_ptr<ui::ArtLibrary> art;
    std::unique_ptr<ui::Renderer> renderer;

    explicit Fixture(int count) : pictures(count) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The name depends on the process alone, so fixtures of different sizes use the same
        // folder and must not exist at the same time.
        dir = std::filesystem::temp_directory_path() / ("muffora-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "dot.svg") << kSvg;

        eng::EngineConfig cfg;
        cfg.dataDir = dir.string();
        // A fixed seed, the same for each size of scene.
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
        for (int i = 0; i < pictures; ++i) {
            eng::Object* o = scene.createObject("Dot" + std::to_string(i));
            o->setParent(root, false);
            // Rows wrap after ten, so bigger scenes pile up on the same area instead of leaving
            // it. Picture 1234 is in column 4 and row 41 % 10 = 1, at (-440, -272); with 4800
            // pictures each place holds 16.
            o->localPosition = {-600.f + 40.f * static_cast<float>(i % 30),
                                -340.f + 68.f * static_cast<float>((i / 30) % 10), 0.f};
            auto* p = o->addComponent<ui::Picture>();
            p->picture.name = "dot";
            // Neighbours get different depths, 0 to 4 in turn, so creation order and depth order
            // differ.
            p->depth = i % 5;
            p->setAlpha(0.5f + 0.5f * static_cast<float>(i % 2));
            if (i < kTweens) {
                auto* t = o->addComponent<ui::TweenRotation>();
                t->from = {0, 0, 0};
                t->to = {0, 0, 360};
                t->duration = 2.f;
                t->style = ui::TweenStyle::Loop;
                t->playForward();
            } else if (i < 2 * kTweens) {
                auto* t = o->addComponent<ui::TweenPosition>();
                // The tween starts from the grid place and swings 30 units from it, so the picture
                // stays close to its cell however long the benchmark runs.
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

    // The renderer goes before the art and video it was built from, and setArt(nullptr) comes
    // before the art is freed so that no pointer to it is left behind.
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

// One scene at a time: a benchmark of another size builds its own.
Fixture& fixture(int pictures) {
    // Kept between calls because the benchmark library may run a function several times while it
    // settles on an iteration count; those runs find the same scene. A returned reference is good
    // only until a call with another size.
    static std::unique_ptr<Fixture> f;
    if (!f || f->pictures != pictures) {
        // The old scene must be gone before the new one is built. In the other order its
        // destructor would delete the shared folder with the new dot.svg in it, and clear the art
        // pointer the new fixture had just set.
        f.reset();
        f = std::make_unique<Fixture>(pictures);
    }
    return *f;
}

// Runs `frame` once per iteration with the counter armed around that call alone, so the benchmark
// loop's own work stays out of the count. Arming and disarming are inside the measured time.
template <class F>
void perFrame(benchmark::State& state, F frame) {
    size_t allocations = 0;
    for (auto _ : state) {
        testutil::AllocationCounter::arm();
        frame();
        testutil::AllocationCounter::disarm();
        allocations += testutil::AllocationCounter::count();
    }
    // At least 1, so the division holds even when no iteration ran.
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    // The flags turn the picture count into time per picture: count times iterations, divided by
    // the elapsed time, then inverted. A frame of 30 microseconds with 300 pictures gives 100 ns.
    // The root object is not in the divisor.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameLogic(benchmark::State& state) {
    // Fetched before perFrame starts its loop, so building a scene is neither timed nor counted.
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    perFrame(state, [&f] { f.engine->runFrame(kDt); });
}
// From 300 to 4800 is sixteen times the pictures, so ns_per_object shows whether the cost grows
// faster than the scene.
BENCHMARK(BM_FrameLogic)->Arg(300)->Arg(1200)->Arg(4800);

void BM_FrameLogicAndDraw(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    perFrame(state, [&f] { f.engine->runFrame(kDt, [&f] { f.renderer->draw(f.engine->scene()); }); });
}
BENCHMARK(BM_FrameLogicAndDraw)->Arg(300);

// The floor: the same pictures with raw SDL calls on a software renderer of the same size.
void BM_RawSdlDraw(benchmark::State& state) {
    const int pictures = static_cast<int>(state.range(0));
    Fixture& f = fixture(pictures);  // SDL is up
    plat::Image img;
    std::string error;
    // Reads the file the fixture wrote, so the fixture has to be alive here. A failure returns
    // before any SDL object is made.
    if (!plat::rasterizeSvg((f.dir / "dot.svg").string(), 1.f, img, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    // A view of img.rgba, not a copy: `img` has to stay alive and unchanged while the surface is
    // used.
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                          img.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, pic);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    float angle = 0.f;
    // Armed once around the whole loop, unlike perFrame, so the count is a total and is divided by
    // the iterations below.
    testutil::AllocationCounter::arm();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 250, 240, 230, 255);
        SDL_RenderClear(r);
        angle += 3.f;
        for (int i = 0; i < pictures; ++i) {
            SDL_FRect dst{40.f * static_cast<float>(i % 30), 68.f * static_cast<float>(i / 30), 48.f, 48.f};
            // One texture serves all the pictures, so its alpha has to be set again before each
            // copy.
            SDL_SetTextureAlphaMod(tex, i % 2 ? 255 : 128);
            SDL_RenderCopyExF(r, tex, nullptr, &dst, i < kTweens ? angle : 0.0, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }
    testutil::AllocationCounter::disarm();
    state.counters["allocs_per_frame"] =
        static_cast<double>(testutil::AllocationCounter::count()) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // Freed in order of dependence: texture, then its renderer, then the surface that renderer
    // draws on.
    SDL_DestroyTexture(tex);
    SDL_FreeSurface(pic);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
// Rows are not wrapped in this benchmark; with 300 pictures the last row is 9, from y 612 to 660,
// and still fits the target.
BENCHMARK(BM_RawSdlDraw)->Arg(300);

}  // namespace

BENCHMARK_MAIN();
