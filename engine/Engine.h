// The engine: one scene, its services, its context and the frame loop. The engine of the
// current context (engine/Context.h) is eng::current(); components reach their own through
// Component::engine().
#pragma once

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Capture.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"

namespace eng {

struct EngineConfig {
    std::string dataDir;    // settings store lives here ("settings.db")
    std::string startTime;  // "YYYY-MM-DDTHH:MM:SS" local, or empty for the real clock
    unsigned seed = 0;      // seed of the game's random draws; 0: from the clock
    int screenWidth = 1280;
    int screenHeight = 720;
    LogSetup log;                                                          // where log lines go
    size_t keepSoundEvents = plat::Journal<SoundEvent>::kDefaultCapacity;  // 0: none kept
};

class Engine {
public:
    explicit Engine(EngineConfig cfg, std::unique_ptr<AudioDevice> audioDevice = nullptr);
    ~Engine();

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }
    Log& log() { return log_; }
    const Log& log() const { return log_; }
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Audio& audio() { return audio_; }
    const Audio& audio() const { return audio_; }
    LocalClock& clock() { return clock_; }
    Physics& physics() { return physics_; }
    ScreenCapture& capture() { return capture_; }
    std::mt19937& random() { return random_; }
    const EngineConfig& config() const { return config_; }
    // This run's context; the one who runs the engine makes it current (setCurrentContext).
    Context& context() { return context_; }

    // Runs one frame of `dt` real seconds (game time advances by dt * timeScale): the back
    // key, first runs, input and touches, physics steps (0.02 s of game time each: contacts),
    // first runs of what those switched on, updates (tweens and animations among them), timed
    // calls, routine steps, late updates, `draw` (may be empty), the screen captures asked for
    // in the frame, end-of-frame routine steps, deferred destroys, then a retry of settings a
    // locked or full store could not take.
    void runFrame(float dt, const std::function<void()>& draw = {});

    // Runs the first runs a freshly loaded scene is waiting for, so it is set up before its
    // first frame: the navigation controller has shown its first panel and the music plays.
    void startScene();

    // Late-update hooks for components that need one, run after the routine steps each frame.
    void addLateUpdate(Component* c);
    void removeLateUpdate(Component* c);

    // The application asked to quit (back key on the last screen, or quit()).
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Shutdown as the platform does when the application ends: destroy notices for every
    // object (tag counts fall as objects go), then the stored settings are written.
    void shutdown();

private:
    Context context_;  // first in, last out: the members below may use it as they go
    EngineConfig config_;
    Log log_;
    Settings settings_;
    Time time_;
    Input input_;
    Audio audio_;
    LocalClock clock_;
    Physics physics_;
    ScreenCapture capture_;
    std::mt19937 random_;
    Scene scene_;
    struct LateUpdate {
        Component* c = nullptr;
        std::weak_ptr<void> life;
    };
    std::vector<LateUpdate> lateUpdates_;
    std::vector<LateUpdate> lateScratch_;  // the pass's own copy, its room kept between frames
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

// The engine of the current context; current() throws when no context is current.
Engine& current();
bool hasCurrent();

}  // namespace eng
