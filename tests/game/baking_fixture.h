// A small world for the pouring, oven and cup-tray tests: the mixing tests' engine and tool
// rig, the play state, and a sound manager whose pouring, oven and cup-tray cues are set.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/audio/SoundManager.h"
#include "game/shell/GameManager.h"
#include "tests/game/mixing_fixture.h"
#include "tests/game/mixing_rig.h"

class BakingFixture : public MixingFixture {
protected:
    MixingRig rig{scene()};
    GameManager* gm = nullptr;

    BakingFixture() {
        engine.audio().setClipFolder(clips());
        eng::Object* g = scene().createObject("GameManager");
        g->tag = "GameManager";
        gm = g->addComponent<GameManager>();
        rig.sounds();
        SoundManager* s = Singleton<SoundManager>::Instance();
        s->doorClickSound = eng::ClipName{"doorClickSound"};
        s->microwaveSound = eng::ClipName{"microwaveSound"};
        s->decorationSound = eng::ClipName{"decorationSound"};
        s->awsomeSound = {eng::ClipName{"awsomeSound0"}};
    }

    static std::string clips() {
        const auto dir =
            std::filesystem::temp_directory_path() / ("muffora_baking_clips_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (const char* clip :
             {"buttonClickSound", "PouringSound", "mixtureSound", "eggBreakingSound", "welldoneSound0",
              "shine", "doorClickSound", "microwaveSound", "decorationSound", "awsomeSound0"})
            std::ofstream(dir / (std::string(clip) + ".wav"));
        return dir.string();
    }

    // Runs frames until `done` holds (at most `limit` seconds); the game time it took.
    double until(const std::function<bool()>& done, double limit = 20.0) {
        const double begin = now();
        while (!done() && now() - begin < limit) frames(1);
        return now() - begin;
    }
    // An object under `parent` at `at` with a box of `size` (a target of the tools' docking).
    eng::Object* target(const std::string& name, const std::string& tag, eng::Object* parent, eng::Vec3 at,
                        eng::Vec3 size = {300.f, 160.f, 0.f}) {
        eng::Object* o = rig.make(name, parent, at);
        o->tag = tag;
        auto* box = o->addComponent<eng::BoxCollider>();
        box->size = size;
        box->touchable = false;
        return o;
    }
};
