// The end-to-end tests' way of playing the game: one call per automation command, each reply
// checked for being there, with the few readings of the replies the tests share.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/support/GameProcess.h"

namespace e2e {

struct Driver {
    using Json = nlohmann::json;

    explicit Driver(GameProcess& game) : g(game) {}

    GameProcess& g;

    // Sends one command; a missing reply fails the test and reads as an empty object.
    Json send(const Json& cmd);
    void advance(double seconds);
    Json tap(const std::string& sel);
    // The name of the object that took the tap, or "(nothing)".
    std::string hit(const std::string& sel);
    // The selected object's description; an empty object when there is none.
    Json object(const std::string& sel);
    bool shown(const std::string& sel);
    Json state();
    Json stack();
    // The state on top of the navigation stack, or "" when there is none.
    std::string top();
    // Advances in steps of `step` seconds until `done` holds or `limit` seconds have passed.
    template <class F>
    bool waitFor(F done, double limit, double step = 0.1) {
        for (double t = 0; t < limit; t += step) {
            if (done()) return true;
            advance(step);
        }
        return done();
    }
    Json settings();
    int fruit();
    // How many log lines read exactly `text`.
    int logCount(const std::string& text);
    // The ad journal from `since` on, and the index of its next event.
    Json ads(size_t since = 0);
    size_t adsMark();
    // How many journalled ad events are `event` for `kind`.
    int adCount(const std::string& event, const std::string& kind);
    // The index of the next sound event, and whether the main source played `clip` once since `since`.
    size_t soundMark();
    bool played(size_t since, const std::string& clip);
    // How many sound events of `source` are `event` with a clip whose name starts with `clipPrefix`.
    int soundCount(const std::string& source, const std::string& event, const std::string& clipPrefix);
};

}  // namespace e2e
