// The end-to-end tests' commands and readings of the replies.
#include "tests/e2e/support/Driver.h"

#include <gtest/gtest.h>

namespace e2e {

using Json = nlohmann::json;

// Turns each test command into a JSON request that passes through send, and reads replies with
// fallback values. A missing reply is recorded as a test failure that does not stop the test, so
// the readings carry on with an empty object. No reply is cached here: top asks stack, which asks
// state, which sends a fresh command. The marks count events so far, so a test takes one before an
// action and passes it to ads or played to look only at what came after.
Json Driver::send(const Json& cmd) {
    Json r = g.send(cmd);
    EXPECT_FALSE(r.is_null()) << "no reply to " << cmd.dump() << "\n" << g.errors();
    return r.is_null() ? Json::object() : r;
}

void Driver::advance(double seconds) { send({{"cmd", "advance"}, {"seconds", seconds}}); }

Json Driver::tap(const std::string& sel) { return send({{"cmd", "tap"}, {"sel", sel}}); }

std::string Driver::hit(const std::string& sel) {
    // A reply without "hit" yields null here, which falls through to "(nothing)" just as an
    // explicit null does.
    Json h = tap(sel)["hit"];
    return h.is_string() ? h.get<std::string>() : "(nothing)";
}

Json Driver::object(const std::string& sel) {
    Json o = send({{"cmd", "get"}, {"sel", sel}}).value("object", Json());
    return o.is_object() ? o : Json::object();
}

bool Driver::shown(const std::string& sel) { return send({{"cmd", "get"}, {"sel", sel}}).value("ok", false); }

Json Driver::state() { return send({{"cmd", "state"}}); }

Json Driver::stack() { return state()["stack"]; }

std::string Driver::top() {
    const Json s = stack();
    // The emptiness check must come first, since back() on an empty array is undefined.
    return s.is_array() && !s.empty() ? s.back().get<std::string>() : "";
}

Json Driver::settings() { return send({{"cmd", "settings"}})["settings"]; }

int Driver::fruit() { return state()["play"].value("selectedFruitNo", -1); }

int Driver::logCount(const std::string& text) {
    int n = 0;
    const Json reply = send({{"cmd", "log"}});  // kept: the loop must not run over a temporary
    for (const auto& l : reply["lines"]) n += l.value("text", "") == text;
    return n;
}

Json Driver::ads(size_t since) { return send({{"cmd", "ads"}, {"since", since}})["events"]; }

size_t Driver::adsMark() { return send({{"cmd", "ads"}}).value("next", 0u); }

int Driver::adCount(const std::string& event, const std::string& kind) {
    int n = 0;
    const Json reply = send({{"cmd", "ads"}});
    for (const auto& e : reply["events"]) n += e.value("event", "") == event && e.value("kind", "") == kind;
    return n;
}

size_t Driver::soundMark() { return send({{"cmd", "sounds"}}).value("next", 0u); }

bool Driver::played(size_t since, const std::string& clip) {
    const Json reply = send({{"cmd", "sounds"}, {"since", since}});
    // Events of another source or kind do not count, even with the same clip.
    for (const auto& e : reply["events"])
        if (e.value("source", "") == "main" && e.value("event", "") == "once" && e.value("clip", "") == clip)
            return true;
    return false;
}

int Driver::soundCount(const std::string& source, const std::string& event, const std::string& clipPrefix) {
    int n = 0;
    const Json reply = send({{"cmd", "sounds"}});
    // rfind from position 0 can match only at the start, so this is a prefix test; an empty prefix
    // accepts every clip.
    for (const auto& e : reply["events"])
        n += e.value("source", "") == source && e.value("event", "") == event &&
             e.value("clip", "").rfind(clipPrefix, 0) == 0;
    return n;
}

}  // namespace e2e
