// The real game's frames, screen by screen: the round is played from the real scene files and,
// at each screen's resting frame and busy moments, its logic alone, its logic and drawing, and
// its drawing beside a raw SDL replay of the same calls in the same run (the ratio is the
// game's own share of drawing). Then the figures of whole runs: a headless round played by
// itself against real time, a screenshot command, the first frame of a process (headless and,
// with a display, in a window) and the peak memory of whole processes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "bench/DrawRecorder.h"
#include "engine/Engine.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/Round.h"
#include "tests/support/TempDir.h"
#include "ui/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPatienceMs = 30000;    // a first frame later than this is a failed run
constexpr int kDrawIterations = 150;  // drawings of a frame, each beside its raw replay
using testutil::AllocationCounter;
using testutil::Round;

bench::RecordingVideo* gVideo = nullptr;
Round* gRound = nullptr;
size_t gReached = 0;  // moments of the round reached so far

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
}

// Plays on to moment `index` (moments filtered out are played through all the same).
bool reach(size_t index, benchmark::State& state) {
    Round::Moment m;
    while (gReached <= index) {
        if (!gRound->next(m)) {
            state.SkipWithError(("the round stopped: " + gRound->problem()).c_str());
            return false;
        }
        ++gReached;
    }
    return true;
}

template <class F>
void frames(benchmark::State& state, size_t index, F frame) {
    if (!reach(index, state)) return;
    size_t allocations = 0;
    for (auto _ : state) {
        AllocationCounter::arm();
        frame();
        AllocationCounter::disarm();
        allocations += AllocationCounter::count();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// The frame as it stands now, drawn by the game's renderer and replayed with raw SDL in turn.
void drawVersusRaw(benchmark::State& state, size_t index) {
    if (!reach(index, state)) return;
    app::Game& game = gRound->game();
    gVideo->record(true);
    game.draw();
    gVideo->record(false);
    bench::RawReplay raw(*gVideo, gVideo->width(), gVideo->height());
    std::vector<double> ours, floor;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.renderer().draw(game.engine().scene());
        const auto t1 = Clock::now();
        raw.frame();
        const auto t2 = Clock::now();
        ours.push_back(ms(t1 - t0));
        floor.push_back(ms(t2 - t1));
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double a = median(ours), b = median(floor);
    state.counters["raw_ms"] = b;
    state.counters["vs_raw"] = b > 0 ? a / b : 0.0;
    state.counters["calls"] = static_cast<double>(gVideo->calls().size());
}

// ---- whole runs -------------------------------------------------------------------------------

struct Run {
    double firstFrameMs = -1;  // from the spawn to the line that says the first frame is done
    long peakKb = 0;
    int status = -1;
};

long highWater(pid_t pid);

// Starts the game binary with `args`, reads its standard error until the first frame is done
// (when `untilFirstFrame`), then ends it with SIGTERM; or waits for it to end by itself.
Run spawn(const std::vector<std::string>& args, bool untilFirstFrame) {
    Run run;
    int err[2];
    if (pipe(err) != 0) return run;
    // posix_spawn, not fork: a forked copy of this process would count in the child's peak
    // memory until it runs the game.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::string binary = MUFFORA_BINARY;
    std::vector<std::string> copy = args;
    std::vector<char*> argv{binary.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        close(err[0]);
        close(err[1]);
        return run;
    }
    close(err[1]);
    std::string seen;
    char buf[4096];
    for (;;) {
        pollfd p{err[0], POLLIN, 0};
        if (untilFirstFrame && poll(&p, 1, kPatienceMs) <= 0) {  // no first frame: the run says so
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(err[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<size_t>(n));
        if (untilFirstFrame && seen.find("First frame") != std::string::npos) {
            run.firstFrameMs = ms(Clock::now() - t0);
            run.peakKb = highWater(pid);
            kill(pid, SIGTERM);
            break;
        }
    }
    while (read(err[0], buf, sizeof buf) > 0) {
    }
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = status;
    return run;
}

// The most memory the process has held so far, from the kernel's count for its own program
// (a child's rusage would also count this big process, which it was made from).
long highWater(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

// --peak-of ARGS: this program, started small, starts the game with ARGS, waits for it and
// prints the most memory it held ("peak_kb N").
int peakOf(int argc, char** argv, int from) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> a{const_cast<char*>(MUFFORA_BINARY)};
        for (int i = from; i < argc; ++i) a.push_back(argv[i]);
        a.push_back(nullptr);
        execv(MUFFORA_BINARY, a.data());
        _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    std::printf("peak_kb %ld status %d\n", use.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}

// Nine processes to their first frame. With `cache` the art drawn by the first (not counted)
// is kept there for the nine, as it is between a player's launches; without, each one starts
// with an empty cache and rasterises every picture of its first screen.
void firstFrames(const char* what, const std::vector<std::string>& args, bool cache) {
    std::vector<double> times;
    std::vector<double> peaks;
    testutil::TempDir kept;
    for (int i = cache ? -1 : 0; i < 9; ++i) {
        testutil::TempDir data;
        std::vector<std::string> a = args;
        // --verbose: the log's info lines, the first frame's among them, go to standard error.
        a.insert(a.end(), {"--verbose", "--data-dir", data.path(), "--pictures-dir", data.file("pictures"),
                           "--cache-dir", cache ? kept.file("art") : data.file("art")});
        const Run r = spawn(a, true);
        if (r.firstFrameMs < 0) {
            std::cout << what << ": no first frame (status " << r.status << ")\n";
            return;
        }
        if (i < 0) continue;
        times.push_back(r.firstFrameMs);
        peaks.push_back(static_cast<double>(r.peakKb) / 1024.0);
    }
    std::printf("%-48s first frame %7.1f ms (median of 9, min %.1f, max %.1f); peak memory %.0f MB\n", what,
                median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()), median(peaks));
}

void wholeRound(const char* self, bool window) {
    testutil::TempDir data;
    std::string cmd = std::string(self) + " --peak-of --autoplay --seed 3 --data-dir " + data.path() +
                      " --pictures-dir " + data.file("pictures") + " --cache-dir " + data.file("art") +
                      (window ? "" : " --headless") + " 2>/dev/null";
    long kb = 0;
    int status = -1;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, p)) std::sscanf(line, "peak_kb %ld status %d", &kb, &status);
        pclose(p);
    }
    std::printf("%-48s peak memory %.0f MB (status %d)\n",
                window ? "a round played by itself, in a window" : "a round played by itself, headless",
                static_cast<double>(kb) / 1024.0, status);
}

// A round played by itself in this process, headless: game time against the wall clock after
// boot, with the art cache in `cacheDir` (empty the first time, filled by then the second).
void roundSpeed(const char* what, const std::string& cacheDir) {
    testutil::TempDir data;
    app::Options o = Round::headlessOptions(data);
    o.autoplay = true;
    o.cacheDir = cacheDir;
    app::Game game(o);
    std::vector<std::string> errors;
    if (!game.boot(errors)) {
        std::cout << "the round did not boot\n";
        return;
    }
    // The round ends with the photo's stage line; the shutdown after it is not the round's.
    struct Stages : std::stringbuf {
        Clock::time_point photo{};
        int sync() override {
            if (photo == Clock::time_point{} && str().find("photo:") != std::string::npos)
                photo = Clock::now();
            return 0;
        }
    } stages;
    std::ostream out(&stages);
    std::ostringstream err;
    app::Autoplay play(game, 3, out, err);
    const auto t0 = Clock::now();
    const int status = play.run();
    const double wall = std::chrono::duration<double>(stages.photo - t0).count();
    const double gameSeconds = game.engine().time().time();
    std::printf("%-48s %.1f s of game in %.3f s: %.0fx real time (status %d)\n", what, gameSeconds, wall,
                gameSeconds / wall, status);
}

void screenshots() {
    testutil::TempDir dir;
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = Clock::now();
        gRound->send({{"cmd", "screenshot"}, {"path", dir.file("shot" + std::to_string(i) + ".png")}});
        times.push_back(ms(Clock::now() - t0));
    }
    std::printf("%-48s %.2f ms (median of 20, min %.2f, max %.2f)\n", "a 1280x720 screenshot command",
                median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures go out line by line, beside the benchmark's
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--peak-of") == 0) return peakOf(argc, argv, i + 1);
    bool processes = true, windowRound = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-whole-runs") == 0)
            processes = false;
        else if (std::strcmp(argv[i], "--window-round") == 0)
            windowRound = true;
        else
            rest.push_back(argv[i]);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());

    auto round = std::make_unique<Round>([](std::unique_ptr<plat::Video> v) {
        auto rec = std::make_unique<bench::RecordingVideo>(std::move(v));
        gVideo = rec.get();
        return rec;
    });
    if (!round->booted()) {
        std::cerr << "the game did not boot: " << round->problem() << "\n";
        return 1;
    }
    round->game().engine().log().echo = false;
    gRound = round.get();
    const std::vector<Round::Moment> moments = round->moments();
    for (size_t i = 0; i < moments.size(); ++i) {
        const Round::Moment& m = moments[i];
        const int half = std::max(m.frames / 2, 10);
        benchmark::RegisterBenchmark(("Logic/" + m.name()).c_str(),
                                     [i](benchmark::State& s) { frames(s, i, [] { gRound->logicFrame(); }); })
            ->Iterations(half)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("LogicAndDraw/" + m.name()).c_str(),
                                     [i](benchmark::State& s) { frames(s, i, [] { gRound->frame(); }); })
            ->Iterations(half)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Draw/" + m.name()).c_str(),
                                     [i](benchmark::State& s) { drawVersusRaw(s, i); })
            ->Iterations(kDrawIterations)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::cout << "\nWhole runs (each a median where it says so; the machine is shared):" << std::endl;
    screenshots();
    gRound = nullptr;
    round.reset();  // one game at a time in this process
    {
        testutil::TempDir art;
        roundSpeed("a headless round, after boot, art cache empty", art.file("art"));
        roundSpeed("a headless round, after boot, art cache kept", art.file("art"));
    }
    if (processes) {
        firstFrames("headless, first frame, art cache empty", {"--headless"}, false);
        firstFrames("headless, first frame, art cache kept", {"--headless"}, true);
        if (std::getenv("DISPLAY")) {
            firstFrames("in a window, first frame, art cache empty", {}, false);
            firstFrames("in a window, first frame, art cache kept", {}, true);
            if (windowRound) wholeRound(argv[0], true);
        } else {
            std::cout << "no DISPLAY: the window figures need one (run under xvfb-run)\n";
        }
        wholeRound(argv[0], false);
    }
    return 0;
}
