// Shared fixture of the engine core tests: an engine of its own, frames driven by hand and a
// journal that test components write their notices into.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PerContext.h"

namespace coretest {

// The notices of the running test, kept in its engine's context: each test starts with none.
struct Journal {
    std::vector<std::string> lines;
};
inline std::vector<std::string>& journal() {
    Journal* j = eng::PerContext<Journal>::here();
    if (!j) throw std::logic_error("the journal needs the test's engine context to be current");
    return j->lines;
}

// "Name#i": the object's name and the component's index on it.
inline std::string label(const eng::Component& c) {
    const auto& list = c.object().components();
    size_t i = 0;
    while (i < list.size() && list[i].get() != &c) ++i;
    return c.object().name + "#" + std::to_string(i);
}

inline void note(const eng::Component& c, const std::string& what) {
    journal().push_back(label(c) + " " + what);
}

class CoreTest : public ::testing::Test {
protected:
    CoreTest() : engine(eng::EngineConfig{}) {
        eng::setCurrentContext(&engine.context());
        engine.log().echo = false;
    }

    eng::Scene& scene() { return engine.scene(); }
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
    int logged(const std::string& text) const { return engine.log().count(text); }
    // Journal lines since the last call, then forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(journal());
        return out;
    }

    eng::Engine engine;
};

}  // namespace coretest
