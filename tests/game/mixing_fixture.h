// A small engine for the mixing-table tests: frames driven by hand at a fixed step.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "ui/Renderer.h"

// Pictures of given pixel sizes for the game to look up while the scope lasts, so a resize to
// the picture's own size can be seen.
class ArtScope {
public:
    struct Svg {
        const char* name;
        int width, height;
    };
    explicit ArtScope(std::initializer_list<Svg> pictures) : lib_(folder(pictures)) { ui::setArt(&lib_); }
    ~ArtScope() { ui::setArt(nullptr); }

private:
    static std::string folder(std::initializer_list<Svg> pictures) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("muffora_mixing_art_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (const Svg& p : pictures)
            std::ofstream(dir / (std::string(p.name) + ".svg"))
                << "<svg xmlns='http://www.w3.org/2000/svg' width='" << p.width << "' height='" << p.height
                << "'/>";
        return dir.string();
    }
    ui::ArtLibrary lib_;
};

class MixingFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    static eng::EngineConfig config() {
        eng::EngineConfig cfg;
        cfg.dataDir =
            (std::filesystem::temp_directory_path() / ("muffora_mixing_" + std::to_string(::getpid())))
                .string();
        cfg.seed = 7;
        return cfg;
    }

    eng::Engine engine{config()};

    MixingFixture() {
        eng::setCurrentContext(&engine.context());  // every test is a fresh run of the game
        engine.log().echo = false;
        engine.audio().setClipFolder(clipFolder());
    }

    // A folder with a stand-in file for every clip the tests give the sound manager, so the
    // cues count as set; the silent device plays nothing either way.
    static std::string clipFolder() {
        const auto dir =
            std::filesystem::temp_directory_path() / ("muffora_mixing_clips_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (const char* clip : {"buttonClickSound", "PouringSound", "mixtureSound", "eggBreakingSound",
                                 "welldoneSound0", "shine"})
            std::ofstream(dir / (std::string(clip) + ".wav"));
        return dir.string();
    }

    eng::Scene& scene() { return engine.scene(); }
    double now() { return engine.time().time(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(kDt);
    }
    // Runs frames until `s` more game seconds have passed.
    void seconds(double s) {
        const double end = now() + s - 1e-6;
        while (now() < end) engine.runFrame(kDt);
    }
    int logCount(const std::string& text) { return engine.log().count(text); }
    // Sound events of one source ("main", "loop", "shine") as "event:clip" texts.
    std::vector<std::string> sounds(const std::string& source) {
        std::vector<std::string> out;
        for (auto& e : engine.audio().events())
            if (e.source == source) out.push_back(e.event + ":" + e.clip);
        return out;
    }
    // The one-shot cues of the sound manager's main source (the music events left out).
    std::vector<std::string> cues() {
        std::vector<std::string> out;
        for (auto& e : engine.audio().events())
            if (e.source == "main" && e.event == "once") out.push_back(e.clip);
        return out;
    }
};
