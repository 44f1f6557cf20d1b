// The engine's services and the frame loop's fixed order of phases.
#include "engine/Engine.h"

#include <stdexcept>

namespace eng {

namespace {

template <class F>
void guarded(Log& log, const char* phase, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log.error(std::string(phase) + " failed: " + e.what());
    } catch (...) {
        log.error(std::string(phase) + " failed");
    }
}

}  // namespace

Engine::Engine(EngineConfig cfg, std::unique_ptr<AudioDevice> audioDevice)
    : context_(*this),
      config_(std::move(cfg)),
      settings_(log_),
      audio_(log_),
      capture_(log_, config_.dataDir),
      scene_(*this) {
    log_.configure(config_.log);
    audio_.keepEvents(config_.keepSoundEvents);
    settings_.open(makeMemoryStore());
    audio_.open(std::move(audioDevice));
    if (!clock_.setStart(config_.startTime))
        log_.error("Start time '" + config_.startTime + "' is not YYYY-MM-DDTHH:MM:SS; using the real clock");
    random_.seed(config_.seed ? config_.seed : std::random_device{}());
    input_.setScreen(config_.screenWidth, config_.screenHeight);
}

Engine::~Engine() {
    shutdown();
    // The scene's objects go after this: nothing may reach this engine as current meanwhile.
    if (currentContext() == &context_) setCurrentContext(nullptr);
}

void Engine::runFrame(float dt, const std::function<void()>& draw) {
    time_.beginFrame(dt);
    clock_.advance(time_.unscaledDeltaTime());
    // What became active since the last frame's first runs (in a timed call, a routine, a
    // destroy notice) runs first, before it can hear of a touch or a contact.
    input_.latchKeys();
    guarded(log_, "First runs", [&] { scene_.runFirstRuns(); });
    guarded(log_, "Input", [&] { input_.beginFrame(scene_); });
    guarded(log_, "Physics", [&] { physics_.step(scene_, time_.deltaTime()); });
    guarded(log_, "First runs", [&] { scene_.runFirstRuns(); });
    guarded(log_, "Updates", [&] { scene_.runUpdates(); });
    guarded(log_, "Timed calls", [&] { scene_.scheduler().runDue(); });
    guarded(log_, "Routines", [&] { scene_.scheduler().runRoutines(false); });
    guarded(log_, "Late updates", [&] {
        std::erase_if(lateUpdates_, [](const LateUpdate& l) { return l.life.expired(); });
        std::vector<LateUpdate> list;
        list.swap(lateScratch_);
        list.assign(lateUpdates_.begin(), lateUpdates_.end());
        for (auto& l : list) {
            if (l.life.expired() || !l.c->isActiveAndEnabled()) continue;
            try {
                l.c->lateUpdate();
            } catch (const std::exception& e) {
                log_.error(l.c->classInfo().name + " on '" + l.c->object().name +
                           "': lateUpdate failed: " + e.what());
            }
        }
        list.clear();
        lateScratch_.swap(list);
    });
    if (draw) guarded(log_, "Drawing", draw);
    guarded(log_, "Screen captures", [&] { capture_.endOfFrame(); });
    guarded(log_, "End-of-frame routines", [&] { scene_.scheduler().runRoutines(true); });
    guarded(log_, "Destroys", [&] { scene_.flushDestroys(); });
    // Settings a locked or full store could not take are tried again now and then.
    guarded(log_, "Writing settings", [&] { settings_.retryPending(); });
}

void Engine::startScene() {
    guarded(log_, "First runs", [&] { scene_.runFirstRuns(); });
}

void Engine::addLateUpdate(Component* c) {
    if (!c) return;
    for (auto& l : lateUpdates_)
        if (l.c == c && !l.life.expired()) return;
    lateUpdates_.push_back({c, c->lifeToken()});
}

void Engine::removeLateUpdate(Component* c) {
    std::erase_if(lateUpdates_, [&](const LateUpdate& l) { return l.c == c; });
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    guarded(log_, "Shutdown", [&] { scene_.destroyAll(); });
    guarded(log_, "Writing settings", [&] { settings_.flushAtEnd(); });
}

Engine& current() {
    Context* c = currentContext();
    if (!c) throw std::logic_error("no engine is running");
    return c->engine();
}

bool hasCurrent() { return currentContext() != nullptr; }

}  // namespace eng
