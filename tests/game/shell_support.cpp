// The shell test worlds: each is a new run of the game, with a context of its own.
#include "tests/game/shell_support.h"

#include <filesystem>
#include <fstream>

#include "engine/Settings.h"

namespace shelltest {

// Sets up a separate engine for each test and reads back what it recorded. The config feeds the
// engine's constructor, then the world makes that engine's context the current one and gives the
// settings a memory store. From there a test makes objects, runs frames and compares the log lines
// or sound journal entries.
eng::EngineConfig config(const std::string& now, unsigned seed) {
    eng::EngineConfig c;
    c.startTime = now;
    c.seed = seed;
    return c;
}

World::World(const std::string& now, unsigned seed) : engine(config(now, seed)) {
    eng::setCurrentContext(&engine.context());
    engine.log().echo = false;
    engine.settings().open(eng::makeMemoryStore());
}

World::~World() = default;

eng::Object* World::make(const std::string& name, const std::string& tag, eng::Object* parent) {
    eng::Object* o = engine.scene().createObject(name);
    o->tag = tag;
    if (parent) o->setParent(parent, false);
    return o;
}

void World::advance(float seconds, float dt) {
    // The microsecond of slack absorbs rounding in the summed frame times. If each frame adds its
    // full dt, advance(1, 0.25) aims at 0.999999 and ends after four frames, not five.
    double end = engine.time().time() + seconds - 1e-6;
    do {
        engine.runFrame(dt);
    } while (engine.time().time() < end);
}

std::vector<std::string> World::linesStarting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : engine.log().lines())
        if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text);
    return out;
}

std::vector<std::string> World::sounds(size_t since) const {
    std::vector<std::string> out;
    const auto& ev = engine.audio().events();
    for (size_t i = since; i < ev.size(); ++i) {
        // Mute and unmute concern the source, whatever clip it holds.
        bool muting = ev[i].event == "mute" || ev[i].event == "unmute";
        out.push_back(ev[i].source + " " + ev[i].event + " " + (muting ? "" : ev[i].clip));
    }
    return out;
}

std::string clipFolder(const std::vector<std::string>& names) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "muffora-shell-clips";
    fs::create_directories(dir);
    // The stream is a temporary, closed when its statement ends, so the files exist by the time
    // the path is returned. The folder name is fixed, so calls share one folder.
    for (const auto& n : names) std::ofstream(dir / (n + ".wav")).put('\0');
    return dir.string();
}

}  // namespace shelltest
