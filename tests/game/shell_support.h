// Small worlds for the shell's tests: an engine with an in-memory store, objects made in code,
// time driven by hand.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace shelltest {

// An engine whose settings live in memory, with the clock fixed at `now` (ISO form).
eng::EngineConfig config(const std::string& now = "2026-03-01T12:00:00", unsigned seed = 7);

struct World {
    explicit World(const std::string& now = "2026-03-01T12:00:00", unsigned seed = 7);
    ~World();

    mutable eng::Engine engine;  // read-only helpers still go through its accessors

    eng::Object* make(const std::string& name, const std::string& tag = "Untagged",
                      eng::Object* parent = nullptr);
    // Runs frames of `dt` until `seconds` of game time have passed (at least one frame).
    void advance(float seconds, float dt = 1.f / 60.f);
    void frame(float dt = 1.f / 60.f) { engine.runFrame(dt); }

    int logged(const std::string& text) const { return engine.log().count(text); }
    // Log lines that start with `prefix`, in order.
    std::vector<std::string> linesStarting(const std::string& prefix) const;
    // Sound journal entries as "source event clip", from index `since`.
    std::vector<std::string> sounds(size_t since = 0) const;
};

// A folder with an empty clip file per name, for "a clip that exists".
std::string clipFolder(const std::vector<std::string>& names);

}  // namespace shelltest
