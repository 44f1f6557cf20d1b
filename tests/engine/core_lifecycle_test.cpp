// Lifecycle notices of components: creation, enable, first run, updates, disable, destroy,
// and the order the frame loop runs its phases in.
#include <map>
#include <stdexcept>

#include "engine/Routine.h"
#include "tests/engine/core_fixture.h"

using coretest::CoreTest;
using coretest::note;
using Lines = std::vector<std::string>;

namespace {

// Component classes that write a journal line from the hooks the engine calls, and tests that
// compare the whole journal, so a missing, extra or misplaced call fails. A test builds objects in
// the fixture's scene, drives frames by hand and empties the journal with take(), which limits the
// next comparison to what happened since. Hook lines start with the object's name and the
// component's index, so the order components are added in is part of what is expected. The last
// test builds its own engine and watches a settings store instead of the journal.
class LifeRecorder : public eng::Component {
    ENG_COMPONENT(LifeRecorder)
public:
    bool logUpdates = true;
    void awake() override { note(*this, "awake"); }
    void onEnable() override { note(*this, "onEnable"); }
    void start() override { note(*this, "start"); }
    void update() override {
        if (logUpdates) note(*this, "update");
    }
    void onDisable() override { note(*this, "onDisable"); }
    void onDestroy() override { note(*this, "onDestroy"); }
};

ENG_REGISTER(LifeRecorder, eng::Component) {}

// Adds a recorder to a new object during its first update.
class LifeSpawner : public eng::Component {
    ENG_COMPONENT(LifeSpawner)
public:
    eng::Object* spawned = nullptr;
    void update() override {
        // The stored pointer doubles as the once-only flag, so later updates create nothing.
        if (spawned) return;
        spawned = engine().scene().createObject("N");
        spawned->addComponent<LifeRecorder>();
    }
};

ENG_REGISTER(LifeSpawner, eng::Component) {}

// Writes one line in every phase of the frame.
class PhaseProbe : public eng::Component {
    ENG_COMPONENT(PhaseProbe)
public:
    void Tick() { coretest::journal().push_back("timed call"); }
    // The zero-delay call and both routines fire once, while the late update registration lasts:
    // the frame after the armed one journals "late update" again but not the other three.
    void arm() {
        engine().addLateUpdate(this);
        invoke("Tick", 0.f);
        startRoutine(nextFrame());
        startRoutine(endOfFrame());
    }
    void update() override { coretest::journal().push_back("update"); }
    void lateUpdate() override { coretest::journal().push_back("late update"); }
    // The line is written after the wait ends, so its place in the journal shows where in a frame
    // the engine resumes such a routine.
    eng::Routine nextFrame() {
        co_await eng::WaitNextFrame{};
        coretest::journal().push_back("routine");
    }
    eng::Routine endOfFrame() {
        co_await eng::WaitEndOfFrame{};
        coretest::journal().push_back("end of frame");
    }
    void onDestroy() override { coretest::journal().push_back("destroy"); }
};

ENG_REGISTER(PhaseProbe, eng::Component) { r.op("Tick", &PhaseProbe::Tick); }

// Counts its own tag when it goes, as a single-instance manager does.
class TagCounter : public eng::Component {
    ENG_COMPONENT(TagCounter)
public:
    void onDestroy() override {
        // Counting inside the destroy notice shows whether objects on their way out still count,
        // the departing one included.
        note(*this, "sees " + std::to_string(engine().scene().countWithTag(object().tag)));
    }
};

ENG_REGISTER(TagCounter, eng::Component) {}

// Removes its own object on creation, as the second manager of a reloaded scene does.
class SelfRemover : public eng::Component {
    ENG_COMPONENT(SelfRemover)
public:
    void awake() override {
        note(*this, "awake");
        // Runs while addComponent is still at work on this component, because awake is called at
        // once on an active object.
        engine().scene().destroy(&object());
    }
    void start() override { note(*this, "start"); }
    void update() override { note(*this, "update"); }
    void onDestroy() override { note(*this, "onDestroy"); }
};

ENG_REGISTER(SelfRemover, eng::Component) {}

// Throws from its update; the others still run.
class Thrower : public eng::Component {
    ENG_COMPONENT(Thrower)
public:
    eng::Object* hideLater = nullptr;
    void update() override {
        // The hiding comes before the throw, so it stands even though this update fails.
        if (hideLater) hideLater->setActive(false);
        throw std::runtime_error("oven on fire");
    }
};

ENG_REGISTER(Thrower, eng::Component) {}

class LifecycleTest : public CoreTest {};

TEST_F(LifecycleTest, ObjectRemovedOnCreationNeverRuns) {
    scene().createObject("Second")->addComponent<SelfRemover>();
    frames(2);
    EXPECT_EQ(take(), (Lines{"Second#0 awake", "Second#0 onDestroy"}));
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(LifecycleTest, FailingUpdateIsLoggedAndObjectsHiddenDuringUpdatesSkipTheirs) {
    scene().createObject("Before")->addComponent<LifeRecorder>();
    auto* thrower = scene().createObject("Oven")->addComponent<Thrower>();
    auto* after = scene().createObject("After")->addComponent<LifeRecorder>();
    scene().createObject("Last")->addComponent<LifeRecorder>();
    thrower->hideLater = &after->object();
    // Drops the awake and onEnable lines the three recorders wrote while being added.
    take();
    frames(1);
    // All first runs come before the first update, so "After" still starts. Oven's update then
    // hides it, which puts its onDisable where its update would have been, and "Last" updates in
    // spite of the exception.
    EXPECT_EQ(take(), (Lines{"Before#0 start", "After#0 start", "Last#0 start", "Before#0 update",
                             "After#0 onDisable", "Last#0 update"}));
    EXPECT_EQ(logged("Thrower on 'Oven': update failed: oven on fire"), 1);
    frames(1);
    // A failing component stays enabled: it throws again on the next frame and is logged again.
    EXPECT_EQ(logged("Thrower on 'Oven': update failed: oven on fire"), 2);
}

TEST_F(LifecycleTest, ActivationRunsDepthFirstAndFirstRunComesBeforeTheFirstUpdate) {
    eng::Object* p = scene().createObject("P");
    // Must come before the recorders are added, since on an active object they would wake at once.
    p->setActive(false);
    p->addComponent<LifeRecorder>();
    auto* late = p->addComponent<LifeRecorder>();
    // Disabled before it ever woke, to tell the two creation notices apart: awake needs an active
    // object, onEnable an enabled component as well. Hence P#1 wakes below without being enabled.
    late->setEnabled(false);
    eng::Object* c = scene().createObject("C");
    // C joins the inactive parent before it gets its recorder, so that one stays silent too.
    c->setParent(p);
    c->addComponent<LifeRecorder>();
    EXPECT_EQ(take(), Lines{}) << "nothing runs while the object is inactive";

    p->setActive(true);
    EXPECT_EQ(take(), (Lines{"P#0 awake", "P#0 onEnable", "P#1 awake", "C#0 awake", "C#0 onEnable"}));

    frames(1);
    EXPECT_EQ(take(), (Lines{"P#0 start", "C#0 start", "P#0 update", "C#0 update"}));
    frames(2);
    EXPECT_EQ(take(), (Lines{"P#0 update", "C#0 update", "P#0 update", "C#0 update"}))
        << "a disabled component neither starts nor updates";

    late->setEnabled(true);
    EXPECT_EQ(take(), Lines{"P#1 onEnable"});
    frames(1);
    // The late first run happens now, and P#1 updates between P#0 and C#0: updates follow the
    // place in the hierarchy, not the order of enabling.
    EXPECT_EQ(take(), (Lines{"P#1 start", "P#0 update", "P#1 update", "C#0 update"}));

    p->setActive(false);
    EXPECT_EQ(take(), (Lines{"P#0 onDisable", "P#1 onDisable", "C#0 onDisable"}));
    frames(1);
    EXPECT_EQ(take(), Lines{});
    p->setActive(true);
    EXPECT_EQ(take(), (Lines{"P#0 onEnable", "P#1 onEnable", "C#0 onEnable"}))
        << "creation notice and first run happen once only";
    frames(1);
    EXPECT_EQ(take(), (Lines{"P#0 update", "P#1 update", "C#0 update"}));

    late->setEnabled(false);
    EXPECT_EQ(take(), Lines{"P#1 onDisable"});
    scene().destroy(p);
    frames(1);
    // destroy() leaves P and C in place until the frame's end, so both update once more. Each
    // component gets its disable notice directly before its destroy notice.
    EXPECT_EQ(take(), (Lines{"P#0 update", "C#0 update", "C#0 onDisable", "C#0 onDestroy", "P#0 onDisable",
                             "P#0 onDestroy", "P#1 onDestroy"}))
        << "destroyed at the end of the frame, deepest first; disabled components get no disable notice";
}

TEST_F(LifecycleTest, ParentingUnderAnInactiveOrActiveObjectSwitchesTheSubtree) {
    eng::Object* hidden = scene().createObject("H");
    hidden->setActive(false);
    eng::Object* o = scene().createObject("O");
    o->addComponent<LifeRecorder>();
    take();
    o->setParent(hidden);
    EXPECT_EQ(take(), Lines{"O#0 onDisable"});
    EXPECT_FALSE(o->activeInHierarchy());
    // The object's own switch is untouched by the parent, which is why leaving the parent enables
    // it again.
    EXPECT_TRUE(o->activeSelf());
    o->setParent(nullptr);
    EXPECT_EQ(take(), Lines{"O#0 onEnable"});
    o->setParent(o);  // refused: an object cannot hold itself
    EXPECT_EQ(o->parent(), nullptr);
    // H and O, each listed once: the refused call neither removed O from the roots nor added it
    // twice.
    EXPECT_EQ(scene().roots().size(), 2u);
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsOnTheNextFrameBeforeItsUpdate) {
    scene().createObject("S")->addComponent<LifeSpawner>();
    frames(1);
    // The new component wakes in the middle of the frame, but its start and update wait for the
    // next one.
    EXPECT_EQ(take(), (Lines{"N#0 awake", "N#0 onEnable"}));
    frames(1);
    EXPECT_EQ(take(), (Lines{"N#0 start", "N#0 update"}));
}

TEST_F(LifecycleTest, FramePhasesRunInOrder) {
    auto* probe = scene().createObject("Probe")->addComponent<PhaseProbe>();
    // Gets the probe's first frame out of the way, so the armed frame holds one line per phase.
    frames(1);
    take();
    probe->arm();
    engine.runFrame(1.f / 60.f, [] { coretest::journal().push_back("draw"); });
    EXPECT_EQ(take(), (Lines{"update", "timed call", "routine", "late update", "draw", "end of frame"}));
    scene().destroy(&probe->object());
    engine.runFrame(1.f / 60.f, [] { coretest::journal().push_back("draw"); });
    EXPECT_EQ(take(), (Lines{"update", "late update", "draw", "destroy"}));
}

TEST_F(LifecycleTest, ShutdownSendsDestroyNoticesOnceAndTagCountsAlreadyReadZero) {
    eng::Object* a = scene().createObject("A");
    a->tag = "thing";
    a->addComponent<LifeRecorder>();
    a->addComponent<TagCounter>();
    eng::Object* b = scene().createObject("B");
    b->tag = "thing";
    b->addComponent<TagCounter>();
    frames(1);
    take();
    // Proves the tag matches while the engine runs, so the zeros below come from the shutdown.
    EXPECT_EQ(scene().countWithTag("thing"), 2);
    engine.shutdown();
    EXPECT_EQ(take(), (Lines{"A#0 onDisable", "A#0 onDestroy", "A#1 sees 0", "B#0 sees 0"}));
    engine.shutdown();
    EXPECT_EQ(take(), Lines{});
}

}  // namespace

namespace {

struct RecordingStore : eng::SettingsStore {
    // Belongs to the test: the store itself is handed over to the engine, so the record has to
    // live outside it.
    std::vector<std::map<std::string, Value>>* saves;
    explicit RecordingStore(std::vector<std::map<std::string, Value>>* s) : saves(s) {}
    bool load(std::map<std::string, Value>&, eng::Log&) override { return true; }
    bool save(const std::map<std::string, Value>& changed, const std::vector<std::string>&,
              eng::Log&) override {
        // One entry is added per call, so the vector's size is the number of saves.
        saves->push_back(changed);
        return true;
    }
};

TEST(EngineEnd, ShutdownWritesTheSettingsOnceAndTheEngineStopsBeingCurrent) {
    // Declared outside the inner block so that it outlives the engine and can be checked after the
    // destructor has run.
    std::vector<std::map<std::string, eng::SettingsStore::Value>> saves;
    {
        eng::Engine engine{eng::EngineConfig{}};
        eng::setCurrentContext(&engine.context());
        engine.log().echo = false;
        EXPECT_EQ(&eng::current(), &engine);
        engine.settings().open(std::make_unique<RecordingStore>(&saves));
        engine.settings().setInt("mixingSceneCount", 3);
        EXPECT_TRUE(saves.empty()) << "setting a value only changes memory";
        engine.shutdown();
        ASSERT_EQ(saves.size(), 1u);
        EXPECT_EQ(std::get<int>(saves[0].at("mixingSceneCount")), 3);
    }
    EXPECT_EQ(saves.size(), 1u) << "the destructor does not shut down a second time";
    EXPECT_FALSE(eng::hasCurrent());
}

}  // namespace
