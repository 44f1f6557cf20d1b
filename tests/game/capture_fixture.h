// A small world for the photo and share tests: an engine with a data folder of its own, the
// clock fixed at a given local time, a screen whose pixels tell what was shown when it was
// read, the desktop gallery in a pictures folder and a share sheet that keeps its requests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/audio/SoundManager.h"
#include "game/common/Singleton.h"
#include "platform/Gallery.h"
#include "platform/ShareSheet.h"
#include "tests/game/shell_support.h"
#include "tests/support/TempDir.h"

namespace capturetest {

// Reads as a small picture; remembers the objects shown at every read, and can be told to
// fail (a screen that cannot be read).
class FakeScreen final : public eng::Screen {
public:
    explicit FakeScreen(eng::Engine& engine) : engine_(engine) {}
    bool readPixels(plat::Image& out, std::string& error) override {
        if (failing) {
            error = "the screen is away";
            return false;
        }
        std::set<std::string> shown;
        engine_.scene().forEach([&](eng::Object& o) {
            if (o.activeInHierarchy()) shown.insert(o.name);
        });
        reads.push_back(shown);
        out.width = width;
        out.height = height;
        out.rgba.assign(static_cast<size_t>(width) * height * 4, 200);
        return true;
    }
    bool failing = false;
    int width = 32, height = 18;
    std::vector<std::set<std::string>> reads;  // the objects shown at each read

private:
    eng::Engine& engine_;
};

// The desktop gallery, with a media index that takes `slowIndex` extra asks before it has a
// picture.
class SlowGallery final : public plat::Gallery {
public:
    explicit SlowGallery(std::string dir) : folder_(std::move(dir)) {}
    bool savePicture(const std::string& album, const std::string& fileName, const plat::Image& img,
                     std::string& path, std::string& error) override {
        return folder_.savePicture(album, fileName, img, path, error);
    }
    bool saveFile(const std::string& album, const std::string& source, std::string& path,
                  std::string& error) override {
        return folder_.saveFile(album, source, path, error);
    }
    bool registerPicture(const std::string& path) override {
        ++asks;
        return asks > slowIndex && folder_.registerPicture(path);
    }
    int slowIndex = 0;
    int asks = 0;
    plat::FolderGallery& folder() { return folder_; }

private:
    plat::FolderGallery folder_;
};

class KeepingShareSheet final : public plat::ShareSheet {
protected:
    bool launch(const plat::ShareRequest&, std::string&) override { return true; }
};

struct Paths {
    testutil::TempDir root;
    std::string data() const { return root.file("data"); }
    std::string pictures() const { return root.file("pictures"); }
    std::string album() const { return pictures() + "/Vavovezid"; }
};

// One run of the game: `store` keeps the settings in the data folder across runs.
class World {
public:
    World(const Paths& paths, const std::string& now = "2024-03-05T17:08:09", bool store = false)
        : engine(config(paths, now)), screen(engine), gallery(paths.pictures()) {
        eng::setCurrentContext(&engine.context());  // a fresh run of the game
        engine.log().echo = false;
        std::filesystem::create_directories(paths.data());
        engine.settings().open(store ? eng::makeSqliteStore(paths.data()) : eng::makeMemoryStore());
        eng::services(engine) = {&gallery, &shares};
        engine.capture().setScreen(&screen);
    }
    ~World() {
        engine.shutdown();
        eng::services(engine) = {};
    }

    static constexpr float kDt = 1.f / 60.f;
    static eng::EngineConfig config(const Paths& paths, const std::string& now) {
        eng::EngineConfig c;
        c.dataDir = paths.data();
        c.startTime = now;
        c.seed = 5;
        return c;
    }

    // A sound manager whose cues of `clips` are set (each clip named after its field).
    SoundManager* sound(const std::vector<std::string>& clips) {
        engine.audio().setClipFolder(shelltest::clipFolder(clips));
        eng::Object* o = engine.scene().createObject("SoundManager");
        o->addComponent<eng::AudioSource>()->channel = eng::AudioChannel::Main;
        auto* sm = o->addComponent<SoundManager>();
        for (const auto& c : clips)
            if (c == "cameraSound") sm->cameraSound = {c};
        return sm;
    }
    // The one-shot cues of the main source, in order.
    std::vector<std::string> cues() const {
        std::vector<std::string> out;
        for (const auto& e : engine.audio().events())
            if (e.source == "main" && e.event == "once") out.push_back(e.clip);
        return out;
    }

    double now() const { return engine.time().time(); }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
    // Runs frames until `s` more game seconds have passed.
    void seconds(double s) {
        const double end = now() + s - 1e-6;
        while (now() < end) engine.runFrame(kDt);
    }
    // Runs frames until `done` holds (at most `limit` seconds); false if it never did.
    bool until(const std::function<bool()>& done, double limit = 5.0) {
        const double end = now() + limit;
        while (!done() && now() < end) engine.runFrame(kDt);
        return done();
    }
    int logged(const std::string& text) const { return engine.log().count(text); }
    bool loggedStarting(const std::string& prefix, eng::LogLevel level) const {
        for (const auto& l : engine.log().lines())
            if (l.level == level && l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }

    mutable eng::Engine engine;
    FakeScreen screen;
    SlowGallery gallery;
    KeepingShareSheet shares;
};

// The PNG files directly in `dir`, by name.
inline std::set<std::string> pngsIn(const std::string& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".png") out.insert(it->path().filename().string());
    return out;
}

}  // namespace capturetest
