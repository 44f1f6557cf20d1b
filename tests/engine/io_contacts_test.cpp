// Trigger contacts: one enter when an overlap begins, one stay per 0.02 s step while it lasts,
// nothing from switched-off colliders or at clock speed 0, and handlers that change the scene.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/RegistryBuilderImpl.h"

using eng::BoxCollider;
using eng::Object;

// Runs trigger contacts through small scenes and checks what a trigger's object hears. A probe
// component sits beside a trigger box, counts enter and stay notices and keeps their text in
// order; the rig supplies an overlapping tool and bowl, which the tests move, switch off, destroy
// or add to before running frames. Physics advances in steps of 0.02 s taken out of the frame
// time, so expected counts follow from simulated time, not from the number of frames. The first
// step that finds an overlap gives the enter and later ones give stays, so n steps of unbroken
// contact mean n - 1 stays.
class IoContactProbe : public eng::Component {
    ENG_COMPONENT(IoContactProbe)
public:
    int enters = 0, stays = 0;
    std::vector<std::string> seen;  // "enter bowl", "stay bowl"
    // Optional hook, empty by default. Tests put scene changes or a throw here so that they happen
    // in the middle of a physics pass.
    std::function<void(BoxCollider&)> onEnter;
    void onTriggerEnter(BoxCollider& other) override {
        // Counted and recorded before the hook runs, so an enter shows up in the totals even when
        // the hook throws or destroys objects.
        ++enters;
        seen.push_back("enter " + other.object().name);
        if (onEnter) onEnter(other);
    }
    void onTriggerStay(BoxCollider& other) override {
        ++stays;
        seen.push_back("stay " + other.object().name);
    }
};
ENG_REGISTER(IoContactProbe, eng::Component) {}

namespace {

// A trigger (the dragged tool) half over a plain collider (the bowl).
struct Rig {
    eng::Engine engine{eng::EngineConfig{}};
    // Plain pointers into the engine's scene; the rig deletes none of them. After a test destroys
    // the bowl, its pointers here must not be used again.
    Object* tool = nullptr;
    Object* bowl = nullptr;
    BoxCollider* toolBox = nullptr;
    BoxCollider* bowlBox = nullptr;
    IoContactProbe* probe = nullptr;

    Rig() {
        engine.log().echo = false;
        tool = engine.scene().createObject("tool");
        toolBox = tool->addComponent<BoxCollider>();
        toolBox->isTrigger = true;
        probe = tool->addComponent<IoContactProbe>();
        bowl = engine.scene().createObject("bowl");
        bowlBox = bowl->addComponent<BoxCollider>();
        // Boxes are 100 x 100 around their object, so the tool spans -50 to 50 in x and the bowl 0
        // to 100: an overlap 50 wide.
        bowl->localPosition = {50.f, 0.f, 0.f};
    }
    void run(float dt, int frames) {
        for (int i = 0; i < frames; ++i) engine.runFrame(dt);
    }
};

}  // namespace

// One second holds 50 steps whatever the frame length. At 0.05 s a frame has to run two or three
// steps, at 0.01 s a step needs two frames, and the fraction left over must carry into the next
// frame or the 49 stays would not come out.
TEST(IoContacts, OneEnterThenOneStayPerStepAtAnyFrameRate) {
    struct Case {
        float dt;
        int frames;  // one second of frames
    };
    for (Case c : {Case{1 / 60.f, 60}, Case{0.02f, 50}, Case{1 / 30.f, 30}, Case{0.05f, 20}, Case{0.01f, 100},
                   Case{1 / 144.f, 144}}) {
        Rig rig;
        rig.run(c.dt, c.frames);
        EXPECT_EQ(rig.probe->enters, 1) << "dt " << c.dt;
        EXPECT_EQ(rig.probe->stays, 49) << "dt " << c.dt << ": 50 steps in a second";
        ASSERT_FALSE(rig.probe->seen.empty());
        EXPECT_EQ(rig.probe->seen.front(), "enter bowl");
    }
}

TEST(IoContacts, FirstStepComesAfterAWhole002Seconds) {
    Rig rig;
    // 1/60 s is about 0.0167 s, short of a step. The second frame brings the sum to about 0.0333
    // s, which pays for one step and so gives the enter without a stay.
    rig.run(1 / 60.f, 1);
    EXPECT_EQ(rig.probe->enters, 0);
    rig.run(1 / 60.f, 1);
    EXPECT_EQ(rig.probe->enters, 1);
    EXPECT_EQ(rig.probe->stays, 0);
}

TEST(IoContacts, AbsurdFrameTimesDoNotHangTheStep) {
    eng::Engine engine{eng::EngineConfig{}};
    engine.log().echo = false;
    Object* a = engine.scene().createObject("a");
    a->addComponent<BoxCollider>()->isTrigger = true;
    auto* probe = a->addComponent<IoContactProbe>();
    engine.scene().createObject("b")->addComponent<BoxCollider>();
    // A separate Physics object is stepped directly, so the odd times reach it without passing
    // through the engine's clock or frame loop. Both boxes stay at the default position and
    // overlap fully.
    eng::Physics physics;
    // Infinite, NaN and negative times must run no step, and must leave nothing behind that spoils
    // the later ones: the huge but finite time below still begins the contact normally.
    physics.step(engine.scene(), std::numeric_limits<float>::infinity());
    physics.step(engine.scene(), std::numeric_limits<float>::quiet_NaN());
    physics.step(engine.scene(), -1.f);
    EXPECT_EQ(probe->enters + probe->stays, 0);
    physics.step(engine.scene(), 1e9f);  // a stall: a bounded number of steps
    EXPECT_EQ(probe->enters, 1);
    EXPECT_LE(probe->stays, 250);
    physics.step(engine.scene(), 0.02f);
    EXPECT_EQ(probe->enters, 1) << "the contact goes on after the stall";
}

TEST(IoContacts, NothingFromSwitchedOffCollidersOrAtSpeedZero) {
    struct Case {
        const char* what;
        // The pair undo each other, so one rig shows both the silence and the recovery.
        std::function<void(Rig&)> off, on;
    };
    const Case cases[] = {
        {"trigger disabled", [](Rig& r) { r.toolBox->setEnabled(false); },
         [](Rig& r) { r.toolBox->setEnabled(true); }},
        {"other disabled", [](Rig& r) { r.bowlBox->setEnabled(false); },
         [](Rig& r) { r.bowlBox->setEnabled(true); }},
        {"trigger hidden", [](Rig& r) { r.tool->setActive(false); }, [](Rig& r) { r.tool->setActive(true); }},
        {"other hidden", [](Rig& r) { r.bowl->setActive(false); }, [](Rig& r) { r.bowl->setActive(true); }},
        {"clock speed 0", [](Rig& r) { r.engine.time().setTimeScale(0.f); },
         [](Rig& r) { r.engine.time().setTimeScale(1.f); }},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Switched off before the first frame, so no contact exists yet and the later enter count
        // is 1, not 2.
        c.off(rig);
        rig.run(0.02f, 10);
        EXPECT_EQ(rig.probe->enters + rig.probe->stays, 0) << c.what;
        c.on(rig);
        // Three steps after switching on give one enter and two stays. At clock speed 0 this also
        // shows that the ten stopped frames were not saved up, since catching up on them would add
        // stays.
        rig.run(0.02f, 3);
        EXPECT_EQ(rig.probe->enters, 1) << c.what;
        EXPECT_EQ(rig.probe->stays, 2) << c.what;
    }
}

TEST(IoContacts, SwitchingOffMidContactEndsItAndItBeginsAgain) {
    Rig rig;
    rig.run(0.02f, 3);  // enter, stay, stay
    // The boxes overlap at the steps before and after this, so comparing positions alone would
    // find an unbroken contact. Switching off has to drop the contact at once for the second enter
    // to appear.
    rig.bowlBox->setEnabled(false);
    rig.bowlBox->setEnabled(true);  // off and on between two steps still breaks the contact
    rig.run(0.02f, 2);
    EXPECT_EQ(rig.probe->seen,
              (std::vector<std::string>{"enter bowl", "stay bowl", "stay bowl", "enter bowl", "stay bowl"}));
}

TEST(IoContacts, SeparationEndsTheContactAndALaterOverlapEntersAgain) {
    Rig rig;
    rig.run(0.02f, 2);
    // The bowl now spans 50 to 150 and the tool ends at 50. The shared edge has no width, so the
    // contact ends without a further notice to the probe.
    rig.bowl->localPosition = {100.f, 0.f, 0.f};  // edges touch: not an overlap
    rig.run(0.02f, 3);
    EXPECT_EQ(rig.probe->enters, 1);
    EXPECT_EQ(rig.probe->stays, 1);
    // One unit closer, the bowl starts at 49 and overlaps by 1. Two steps add a new enter and a
    // stay, which makes both totals 2.
    rig.bowl->localPosition = {99.f, 0.f, 0.f};
    rig.run(0.02f, 2);
    EXPECT_EQ(rig.probe->enters, 2);
    EXPECT_EQ(rig.probe->stays, 2);
}

TEST(IoContacts, TwoTriggersBothHearOfTheContact) {
    Rig rig;
    // With a trigger on both sides the pair is reported in both directions, once to each probe
    // with the other's name, and not twice to the same one.
    rig.bowlBox->isTrigger = true;
    auto* bowlProbe = rig.bowl->addComponent<IoContactProbe>();
    rig.run(0.02f, 2);
    EXPECT_EQ(rig.probe->seen, (std::vector<std::string>{"enter bowl", "stay bowl"}));
    EXPECT_EQ(bowlProbe->seen, (std::vector<std::string>{"enter tool", "stay tool"}));
}

TEST(IoContacts, CollidersOfOneObjectDoNotTouchEachOther) {
    Rig rig;
    // Hiding the bowl leaves the tool's own two boxes as the one possible pair. They overlap fully
    // and one is a trigger, so sharing an object is what must rule them out.
    rig.bowl->setActive(false);
    rig.tool->addComponent<BoxCollider>();
    rig.run(0.02f, 5);
    EXPECT_EQ(rig.probe->enters + rig.probe->stays, 0);
}

TEST(IoContacts, HandlersMayDisableOrDestroyWhatTheyTouch) {
    {
        Rig rig;
        // The trigger switches itself off inside its own enter, so the four steps that follow give
        // no stay.
        rig.probe->onEnter = [&](BoxCollider&) { rig.toolBox->setEnabled(false); };
        rig.run(0.02f, 5);
        EXPECT_EQ(rig.probe->enters, 1);
        EXPECT_EQ(rig.probe->stays, 0);
        // Cleared before switching on again; otherwise the second enter would disable the box once
        // more and the stay expected below would not come.
        rig.probe->onEnter = nullptr;
        rig.toolBox->setEnabled(true);
        rig.run(0.02f, 2);
        EXPECT_EQ(rig.probe->enters, 2);
        EXPECT_EQ(rig.probe->stays, 1);
    }
    {
        Rig rig;
        Object* second = rig.engine.scene().createObject("second");
        second->addComponent<BoxCollider>();
        // The first contact destroys both other objects; the pass goes on safely.
        rig.probe->onEnter = [&](BoxCollider&) {
            eng::destroy(rig.bowl);
            eng::destroy(second);
            rig.probe->onEnter = nullptr;
        };
        // At 0.05 s the first frame runs two steps, so a step follows the destruction within the
        // same frame.
        rig.run(0.05f, 4);  // several steps in one frame, then frames without the objects
        ASSERT_FALSE(rig.probe->seen.empty());
        EXPECT_EQ(rig.probe->seen.front(), "enter bowl");
        // The total so far is taken as found, because the test does not fix whether the second
        // object was still reported in that pass. What matters is that five more steps add
        // nothing.
        const int before = rig.probe->enters + rig.probe->stays;
        rig.run(0.02f, 5);
        EXPECT_EQ(rig.probe->enters + rig.probe->stays, before);
    }
}

// The pass keeps the scene's colliders between steps: whatever joins or leaves the scene
// later is found at the next step all the same.
TEST(IoContacts, CollidersThatJoinOrLeaveTheSceneLaterAreSeenAtTheNextStep) {
    struct Case {
        const char* what;
        // A plain function pointer, so these lambdas capture nothing and find what they need
        // through the rig.
        void (*join)(Rig&);
        int enters;  // after the change, in the next ten steps
    };
    const Case cases[] = {
        {"a new object with a collider",
         [](Rig& r) { r.engine.scene().createObject("spoon")->addComponent<BoxCollider>(); }, 1},
        {"a collider added to an object that had none",
         [](Rig& r) { r.engine.scene().findByName("plate")->addComponent<BoxCollider>(); }, 1},
        {"a copy of a template with a collider",
         [](Rig& r) {
             // The template carries a collider as well, yet one enter is expected: the copy takes
             // part in contacts and the template does not.
             Object* t = r.engine.scene().createTemplate("spoon");
             t->addComponent<BoxCollider>();
             r.engine.scene().instantiate(*t);
         },
         1},
        {"the bowl moved under a hidden parent",
         [](Rig& r) {
             Object* shelf = r.engine.scene().createObject("shelf");
             shelf->setActive(false);
             r.bowl->setParent(shelf, true);
         },
         0},
        {"the bowl destroyed", [](Rig& r) { r.engine.scene().destroy(r.bowl); }, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Has no collider yet, so it takes no part until the second case adds one.
        rig.engine.scene().createObject("plate");
        rig.run(0.02f, 5);
        ASSERT_EQ(rig.probe->enters, 1) << c.what;
        c.join(rig);
        const int before = rig.probe->enters;
        rig.run(0.02f, 10);
        EXPECT_EQ(rig.probe->enters - before, c.enters) << c.what;
        // Two contacts where something joined: tool with bowl and tool with the newcomer. The
        // newcomer also overlaps the bowl, but neither is a trigger, so that pair is not counted.
        // Where the bowl left, nothing remains.
        EXPECT_EQ(rig.engine.physics().contactCount(), static_cast<size_t>(c.enters == 0 ? 0 : 2)) << c.what;
    }
}

TEST(IoContacts, AFaultyHandlerIsLoggedAndTheContactStillLastsOnce) {
    Rig rig;
    // The hook stays in place for the whole run, so a contact that began again at a later step
    // would throw again and leave a second log line.
    rig.probe->onEnter = [](BoxCollider&) { throw std::runtime_error("enter broke"); };
    rig.run(0.02f, 10);
    EXPECT_EQ(rig.probe->enters, 1) << "the contact is recorded although its handler failed";
    EXPECT_EQ(rig.probe->stays, 9);
    int lines = 0;
    for (auto& l : rig.engine.log().lines()) lines += l.text.find("enter broke") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(IoContacts, WorldBoxFollowsPositionCentreAndScale) {
    eng::Engine engine{eng::EngineConfig{}};
    Object* parent = engine.scene().createObject("parent");
    parent->localPosition = {100.f, 0.f, 0.f};
    parent->localScale = {2.f, 2.f, 1.f};
    Object* child = engine.scene().createObject("child");
    child->setParent(parent, false);
    child->localPosition = {10.f, 0.f, 0.f};
    auto* box = child->addComponent<BoxCollider>();
    box->center = {5.f, 5.f, 0.f};
    box->size = {10.f, 20.f, 0.f};
    float x0, y0, x1, y1;
    box->worldBounds(x0, y0, x1, y1);
    // The child's origin is at 100 + 2 * 10 = 120 and the centre offset adds 2 * 5, giving 130;
    // the width is 2 * 10 = 20, so x runs from 120 to 140. In y the centre is 10 and the height
    // 40, so -10 to 30.
    EXPECT_FLOAT_EQ(x0, 120.f);
    EXPECT_FLOAT_EQ(x1, 140.f);
    EXPECT_FLOAT_EQ(y0, -10.f);
    EXPECT_FLOAT_EQ(y1, 30.f);

    // A mirrored scale flips the centre offset but keeps the size.
    child->localScale = {-1.f, 1.f, 1.f};
    box->worldBounds(x0, y0, x1, y1);
    // The centre offset turns from +10 to -10, so the middle is at 110 with the width still 20:
    // 100 to 120. The minimum must stay below the maximum despite the negative scale.
    EXPECT_FLOAT_EQ(x0, 100.f);
    EXPECT_FLOAT_EQ(x1, 120.f);
    // This point is the box's top-left corner. Touches include the border, whereas two boxes that
    // merely share an edge are not in contact.
    EXPECT_TRUE(box->contains({100.f, 30.f, 0.f})) << "edges count for touches";
    EXPECT_FALSE(box->contains({99.9f, 0.f, 0.f}));
}
