// One round of the real game, booted in this process from the real scene files and played
// through the automation protocol, stopping at each screen's resting frame and at its busy
// moments (a tool pouring, the mixer mixing, a leaf turning, the countdown running, the
// brush creaming, the banner showing), so the
// allocation test and the benchmark can run frames of their own there.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/support/TempDir.h"

namespace app {
class Game;
class Automation;
}  // namespace app
namespace plat {
class Video;
}

namespace testutil {

class Round {
public:
    using Json = nlohmann::json;

    // A moment of the round: its screen, what goes on, and how long it lasts in frames at
    // 60 a second from the moment it is reached (a resting screen lasts as long as asked).
    struct Moment {
        std::string screen;
        std::string what;
        int frames = 0;
        bool busy = false;
        std::string name() const { return screen + (busy ? " / " : " at rest / ") + what; }
    };

    // Boots the game headless with its data in a folder of its own; `problem` says why not.
    // `wrap` may wrap the game's video (see app::Game::wrapVideo).
    explicit Round(std::function<std::unique_ptr<plat::Video>(std::unique_ptr<plat::Video>)> wrap = {});
    // The options of a headless game with its data in `data`, seed 3, from the source assets.
    static app::Options headlessOptions(const TempDir& data);
    // The moments of a round, in order, without playing it.
    std::vector<Moment> moments() const;
    ~Round();
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;
    bool booted() const { return booted_; }
    const std::string& problem() const { return problem_; }

    app::Game& game() { return *game_; }
    // One automation command; a refusal is kept in problem() and reads as an empty object.
    Json send(const Json& cmd);

    // Plays on to the next moment of the round and describes it; false at the end of the
    // round, or with problem() set when a step could not be played.
    bool next(Moment& moment);

    // One frame as a window draws it, and one without drawing.
    void frame();
    void logicFrame();

private:
    struct Step {
        Moment moment;
        std::function<bool(Round&)> reach;
    };
    void advance(double seconds);
    bool tap(const std::string& sel);
    bool shown(const std::string& sel);
    Json object(const std::string& sel);
    std::string top();
    int mixed();
    template <class F>
    bool waitFor(F done, double limit, double step = 0.1);
    bool dragTool(int i);
    bool pourBowl();
    // Taps `sel` once it shows and waits for the navigation to reach `state`.
    bool goOn(const std::string& sel, const std::string& state);
    void releasePointer();
    void closeAd();

    TempDir dir_;
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::Automation> driver_;
    std::vector<Step> steps_;
    size_t at_ = 0;
    bool booted_ = false;
    std::string problem_;
    std::string lastBowl_;
};

}  // namespace testutil
