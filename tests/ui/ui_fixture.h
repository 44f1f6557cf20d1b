// A small engine for the UI tests (frames stepped by hand) and a component that records the
// operations bindings call on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "tests/support/TempDir.h"

namespace uitest {

// Operations of every signature a binding can call; each call appends one line to `calls`.
class RecorderBase : public eng::Component {
    ENG_COMPONENT(RecorderBase)
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Flag(bool on) { calls.push_back(std::string("Flag:") + (on ? "1" : "0")); }
    void Number(int n) { calls.push_back("Number:" + std::to_string(n)); }
    void Target(eng::Object* o) { calls.push_back("Target:" + std::string(o ? o->name : "null")); }
    void Both(eng::Object* o, int n) {
        calls.push_back("Both:" + std::string(o ? o->name : "null") + ":" + std::to_string(n));
    }
};

// Bindings that name the base class must find this one.
class Recorder : public RecorderBase {
    ENG_COMPONENT(Recorder)
};

class UiFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    static eng::EngineConfig config() {
        eng::EngineConfig cfg;
        cfg.dataDir =
            (std::filesystem::temp_directory_path() / ("muffora_ui_" + std::to_string(::getpid()))).string();
        cfg.seed = 3;
        return cfg;
    }

    eng::Engine engine{config()};

    UiFixture() {
        eng::setCurrentContext(&engine.context());
        engine.log().echo = false;
    }

    eng::Object* make(const std::string& name, eng::Object* parent = nullptr, eng::Vec3 at = {}) {
        eng::Object* o = engine.scene().createObject(name);
        if (parent) o->setParent(parent, false);
        o->localPosition = at;
        return o;
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
    // Error lines of the log that contain `part`.
    int errorsWith(const std::string& part) {
        int n = 0;
        for (auto& l : engine.log().lines())
            if (l.level == eng::LogLevel::Error && l.text.find(part) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace uitest
