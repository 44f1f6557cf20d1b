// Touch input: the letterboxed screen mapping, which collider takes a touch, press / drag /
// click notices and their order, objects that vanish while pressed, and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/RegistryBuilderImpl.h"

using eng::Object;
using eng::PointerEvent;
using eng::Vec3;

namespace {
// Drives the engine's input with synthetic touches and checks who is told what, and in which
// order. The fixture places boxes, turns world points into screen pixels and queues them; a frame
// then delivers the queue, and probe components on the touched objects write what they hear into
// this shared journal. Being global, it shows the order across objects, but it has to be cleared
// between tests and between the cases of one test. Other probes supply a draw depth, note their
// first run and contacts, or throw, and the tests also read the input's own state: the held
// pointer, pressed object and last hit.
std::vector<std::string> journal;  // every pointer notice of every probe, in order
}

class IoPointerProbe : public eng::Component {
    ENG_COMPONENT(IoPointerProbe)
public:
    void onPointerPress(bool down) override { journal.push_back(object().name + (down ? " down" : " up")); }
    void onPointerClick() override { journal.push_back(object().name + " click"); }
    void onPointerHover(bool over) override {
        journal.push_back(object().name + (over ? " hover" : " unhover"));
    }
    void onPointerDrag(Vec3 d) override {
        // Two decimals hide the rounding of the trip from world to screen and back, so drags can
        // be compared as exact text. The z part is left out.
        char buf[64];
        std::snprintf(buf, sizeof buf, " drag %.2f,%.2f", d.x, d.y);
        journal.push_back(object().name + buf);
    }
};
ENG_REGISTER(IoPointerProbe, eng::Component) {}

class IoDepth : public eng::Component {
    ENG_COMPONENT(IoDepth)
public:
    int depth = 0;
    // Returning true tells the hit test that this object has a depth. Objects without the
    // component are ranked as if it were 0.
    bool drawDepth(int& d) const override {
        d = depth;
        return true;
    }
};
ENG_REGISTER(IoDepth, eng::Component) {}

// Notes its first run and the touches and contacts it hears of.
class IoStartProbe : public eng::Component {
    ENG_COMPONENT(IoStartProbe)
public:
    void start() override {
        // The back-key note shows whether this frame's input had already been taken in when the
        // first run happened.
        journal.push_back(object().name + " start" + (engine().input().backKeyDown() ? " back" : ""));
    }
    void onPointerPress(bool down) override { journal.push_back(object().name + (down ? " down" : " up")); }
    void onTriggerEnter(eng::BoxCollider& other) override {
        journal.push_back(object().name + " enter " + other.object().name);
    }
};
ENG_REGISTER(IoStartProbe, eng::Component) {}

// A handler with a fault in it: every pointer notice throws.
class IoThrower : public eng::Component {
    ENG_COMPONENT(IoThrower)
public:
    // Presses and clicks throw; drag and hover are not overridden, so a drag adds no fault to the
    // log.
    void onPointerPress(bool) override { throw std::runtime_error("press broke"); }
    void onPointerClick() override { throw std::runtime_error("click broke"); }
};
ENG_REGISTER(IoThrower, eng::Component) {}

namespace {

// Shared set-up for the touch tests: one engine with its input, helpers to build touchable boxes,
// and helpers to send pointer events by world position.
class IoTouch : public ::testing::Test {
protected:
    eng::Engine engine{eng::EngineConfig{}};
    // Refers into the engine, so it has to be declared after it: members are initialised in order
    // of declaration.
    eng::Input& input = engine.input();

    void SetUp() override {
        engine.log().echo = false;
        // The journal outlives a fixture, so lines from the previous test would otherwise be
        // compared here.
        journal.clear();
    }

    // Makes a touchable box that reports to the journal. A null depth means no depth component at
    // all, which is a different case from a depth of 0; the value is copied, so the caller's
    // variable need not last.
    Object* button(const char* name, Vec3 pos, const int* depth = nullptr) {
        Object* o = engine.scene().createObject(name);
        o->localPosition = pos;
        o->addComponent<eng::BoxCollider>();  // 100 x 100
        o->addComponent<IoPointerProbe>();
        if (depth) o->addComponent<IoDepth>()->depth = *depth;
        return o;
    }
    void pointer(PointerEvent::Kind kind, Vec3 world) {
        float sx, sy;
        // The conversion uses the screen size set at this moment, so a test must call setScreen
        // before queuing. The event is merely queued here and takes effect at the next frame.
        input.worldToScreen(world, sx, sy);
        input.queuePointer({kind, sx, sy});
    }
    void frame() { engine.runFrame(1 / 60.f); }
    // Press and release go in separate frames, as a real tap would usually arrive.
    void tap(Vec3 world) {
        pointer(PointerEvent::Kind::Down, world);
        frame();
        pointer(PointerEvent::Kind::Up, world);
        frame();
    }
    static std::string hitName(Object* o) { return o ? o->name : "none"; }
};

}  // namespace

TEST_F(IoTouch, LetterboxedScreenMapping) {
    struct Case {
        int w, h;
        float sx, sy;
        Vec3 world;
    };
    // The layout is 1280 x 720 with its origin in the middle and y upwards, scaled by the smaller
    // of w / 1280 and h / 720. At 1920 x 1080 the scale is 1.5, so pixel (1110, 465) is (150 /
    // 1.5, 75 / 1.5) = (100, 50). At 1000 x 1000 the scaled height is 562.5, which leaves bars of
    // 218.75 above and below.
    const Case cases[] = {
        {1280, 720, 640, 360, {0, 0, 0}},
        {1280, 720, 0, 0, {-640, 360, 0}},
        {1920, 1080, 960, 540, {0, 0, 0}},
        {1920, 1080, 1110, 465, {100, 50, 0}},  // scale 1.5
        {1000, 1000, 500, 500, {0, 0, 0}},
        {1000, 1000, 578.125f, 421.875f, {100, 100, 0}},  // scale 0.78125, bars above and below
        {1000, 1000, 0, 218.75f, {-640, 360, 0}},         // top-left corner of the layout
        {2560, 720, 1280, 0, {0, 360, 0}},                // bars left and right
    };
    for (const Case& c : cases) {
        input.setScreen(c.w, c.h);
        const Vec3 w = input.screenToWorld(c.sx, c.sy);
        EXPECT_NEAR(w.x, c.world.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(w.y, c.world.y, 1e-3) << c.w << "x" << c.h;
        float sx, sy;
        // The way back must land on the same pixel, because the other tests place their touches
        // through worldToScreen.
        input.worldToScreen(c.world, sx, sy);
        EXPECT_NEAR(sx, c.sx, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(sy, c.sy, 1e-3) << c.w << "x" << c.h;
    }
    input.setScreen(0, 0);  // ignored: no division by zero later
    // Still the width of the last case above, which shows that the zero size was not stored.
    EXPECT_EQ(input.screenWidth(), 2560);
}

TEST_F(IoTouch, TopmostByDepthThenLaterInHierarchy) {
    struct Case {
        const char* what;
        int firstDepth, secondDepth;
        bool firstHasDepth, secondHasDepth;
        const char* expected;
    };
    const Case cases[] = {
        {"deeper first object wins", 5, 1, true, true, "first"},
        {"deeper second object wins", 1, 5, true, true, "second"},
        {"tie: later in hierarchy", 3, 3, true, true, "second"},
        {"no depth counts as 0", 0, -1, false, true, "first"},
        {"no depth on either", 0, 0, false, false, "second"},
    };
    for (const Case& c : cases) {
        // Loading with an empty builder clears out the previous case's objects, which would
        // otherwise lie under the same points and take the hits.
        engine.scene().load([](eng::Scene&) {});
        Object* a = button("first", {0, 0, 0}, c.firstHasDepth ? &c.firstDepth : nullptr);
        button("second", {30, 30, 0}, c.secondHasDepth ? &c.secondDepth : nullptr);
        // The first box spans -50 to 50 and the second -20 to 80 on both axes, so (10, 10) is in
        // both and the ranking decides. (-40, -40) is in the first alone, which wins there even
        // with the lower depth.
        EXPECT_EQ(hitName(eng::hitTest(engine.scene(), {10, 10, 0})), c.expected) << c.what;
        EXPECT_EQ(hitName(eng::hitTest(engine.scene(), {-40, -40, 0})), "first") << c.what;
        EXPECT_EQ(eng::hitTest(engine.scene(), {500, 0, 0}), nullptr) << c.what;
        (void)a;
    }
    // A deep child beats its shallow parent; hierarchy order is depth first.
    engine.scene().load([](eng::Scene&) {});
    Object* parent = button("parent", {0, 0, 0});
    Object* child = button("child", {0, 0, 0});
    child->setParent(parent, false);
    button("after", {0, 0, 0});
    // None of the three has a depth, so the last in the order parent, child, after takes the hit.
    // Moving the child under its parent must not put it behind "after".
    EXPECT_EQ(hitName(eng::hitTest(engine.scene(), {0, 0, 0})), "after");
}

TEST_F(IoTouch, SwitchedOffCollidersTakeNoTouch) {
    struct Case {
        const char* what;
        void (*off)(Object& top, Object& holder);
    };
    const Case cases[] = {
        {"collider disabled",
         [](Object& top, Object&) { top.getComponent<eng::BoxCollider>()->setEnabled(false); }},
        {"not touchable",
         [](Object& top, Object&) { top.getComponent<eng::BoxCollider>()->touchable = false; }},
        {"object hidden", [](Object& top, Object&) { top.setActive(false); }},
        {"parent hidden", [](Object&, Object& holder) { holder.setActive(false); }},
    };
    // High enough for the top box to win over the one below, so a touch that reaches "below"
    // proves that the top one was passed over.
    const int high = 10;
    for (const Case& c : cases) {
        engine.scene().load([](eng::Scene&) {});
        journal.clear();
        button("below", {0, 0, 0});
        Object* holder = engine.scene().createObject("holder");
        Object* top = button("top", {0, 0, 0}, &high);
        top->setParent(holder, false);
        c.off(*top, *holder);
        tap({0, 0, 0});
        // The touch falls through to the box underneath, with the full set of notices, and is not
        // swallowed by the one switched off.
        EXPECT_EQ(journal, (std::vector<std::string>{"below down", "below up", "below click"})) << c.what;
        EXPECT_EQ(hitName(input.lastHit()), "below") << c.what;
    }
}

TEST_F(IoTouch, ClickOnlyWhenReleasedOverTheSameObject) {
    struct Case {
        // Where the finger is lifted. Box a spans -50 to 50 in x and b 150 to 250, so 20 is over
        // a, 200 over b and 400 over neither.
        Vec3 upAt;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{20, -20, 0}, {"a down", "a up", "a click"}},
        {{400, 0, 0}, {"a down", "a up"}},  // released over nothing
        {{200, 0, 0}, {"a down", "a up"}},  // released over b: b hears nothing
    };
    for (const Case& c : cases) {
        engine.scene().load([](eng::Scene&) {});
        journal.clear();
        button("a", {0, 0, 0});
        button("b", {200, 0, 0});
        pointer(PointerEvent::Kind::Down, {0, 0, 0});
        frame();
        EXPECT_TRUE(input.pointerHeld());
        EXPECT_EQ(hitName(input.pressedObject()), "a");
        // Moving over another object keeps the press where it went down.
        pointer(PointerEvent::Kind::Move, c.upAt);
        frame();
        EXPECT_EQ(hitName(input.pressedObject()), "a");
        pointer(PointerEvent::Kind::Up, c.upAt);
        frame();
        // The move gives a drag of a different length in each case; leaving those out lets the
        // cases compare presses and clicks alone.
        std::vector<std::string> presses;
        for (auto& e : journal)
            if (e.find("drag") == std::string::npos) presses.push_back(e);
        EXPECT_EQ(presses, c.expected);
        EXPECT_FALSE(input.pointerHeld());
        EXPECT_EQ(input.pressedObject(), nullptr);
        // The last hit is set by the press: releasing over b or over nothing does not change it.
        EXPECT_EQ(hitName(input.lastHit()), "a");
    }
}

TEST_F(IoTouch, DragDeltaIsInWorldUnitsOnALetterboxedScreen) {
    struct Case {
        int w, h;
        float dx, dy;  // screen pixels of one move
        const char* expected;
    };
    // Pixels are divided by the screen's scale and y is turned over. On 1920 x 1080 (150, -75) /
    // 1.5 gives 100 and 50; on 1000 x 1000 (78.125, 39.0625) / 0.78125 gives 100 and -50.
    const Case cases[] = {
        {1280, 720, 100, -50, "a drag 100.00,50.00"},
        {1920, 1080, 150, -75, "a drag 100.00,50.00"},
        {1000, 1000, 78.125f, 39.0625f, "a drag 100.00,-50.00"},
    };
    for (const Case& c : cases) {
        engine.scene().load([](eng::Scene&) {});
        journal.clear();
        input.setScreen(c.w, c.h);
        button("a", {0, 0, 0});
        float sx, sy;
        input.worldToScreen({0, 0, 0}, sx, sy);
        input.queuePointer({PointerEvent::Kind::Down, sx, sy});
        input.queuePointer({PointerEvent::Kind::Move, sx + c.dx, sy + c.dy});
        // Twice the offset from the start, yet the same drag text is expected again: a drag
        // carries the distance since the last event, not since the press. The pointer is far
        // outside the box by now and its drags still go to it.
        input.queuePointer({PointerEvent::Kind::Move, sx + 2 * c.dx, sy + 2 * c.dy});
        frame();
        EXPECT_EQ(journal, (std::vector<std::string>{"a down", c.expected, c.expected})) << c.w << "x" << c.h;
        EXPECT_NEAR(input.pointerWorld().x, 200.f, 1e-3);
        // Ends the press before the next case, since loading a scene is not relied on to let go of
        // the pointer.
        input.queuePointer({PointerEvent::Kind::Up, sx + 2 * c.dx, sy + 2 * c.dy});
        frame();
    }
}

TEST_F(IoTouch, QueuedEventsTakeEffectNextFrameInOrder) {
    button("a", {0, 0, 0});
    pointer(PointerEvent::Kind::Down, {0, 0, 0});
    pointer(PointerEvent::Kind::Move, {10, 0, 0});
    pointer(PointerEvent::Kind::Up, {10, 0, 0});
    EXPECT_TRUE(journal.empty()) << "nothing before the frame runs";
    frame();
    // A whole tap with a drag fits into one frame: the events are worked through one by one, not
    // reduced to the latest state.
    EXPECT_EQ(journal, (std::vector<std::string>{"a down", "a drag 10.00,0.00", "a up", "a click"}));
    // A move without a press reaches nobody.
    journal.clear();
    pointer(PointerEvent::Kind::Move, {0, 0, 0});
    frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(IoTouch, PressedObjectThatVanishesIsDroppedSafely) {
    struct Case {
        const char* what;
        bool destroy;
    };
    for (Case c : {Case{"destroyed", true}, Case{"hidden", false}}) {
        engine.scene().load([](eng::Scene&) {});
        journal.clear();
        Object* a = button("a", {0, 0, 0});
        pointer(PointerEvent::Kind::Down, {0, 0, 0});
        frame();
        if (c.destroy)
            eng::destroy(a);
        else
            a->setActive(false);
        frame();
        pointer(PointerEvent::Kind::Move, {30, 0, 0});
        pointer(PointerEvent::Kind::Up, {30, 0, 0});
        frame();
        // Neither a drag nor an up reaches the object after it is gone, even when it is merely
        // hidden and still exists.
        EXPECT_EQ(journal, std::vector<std::string>{"a down"}) << c.what;
        EXPECT_EQ(input.pressedObject(), nullptr) << c.what;
        EXPECT_FALSE(input.pointerHeld()) << c.what;
        if (c.destroy) {
            // Checked for the destroyed object alone, where a kept pointer would refer to
            // something that no longer exists.
            EXPECT_EQ(input.lastHit(), nullptr);
        }
    }
}

TEST_F(IoTouch, TapOnNothingClearsLastHit) {
    button("a", {0, 0, 0});
    tap({0, 0, 0});
    EXPECT_EQ(hitName(input.lastHit()), "a");
    // Far from the 100 x 100 box, so the press hits nothing and must replace the earlier hit with
    // null.
    tap({500, 300, 0});
    EXPECT_EQ(input.lastHit(), nullptr);
}

TEST_F(IoTouch, HoverOnlyWhenEnabledAndOnlyForAFreePointer) {
    button("a", {0, 0, 0});
    button("b", {200, 0, 0});
    pointer(PointerEvent::Kind::Move, {0, 0, 0});
    frame();
    // This move must also leave no hidden hover state behind: the next one, over the same box, has
    // to report the hover as new.
    EXPECT_TRUE(journal.empty()) << "no hover unless the window asks for it";

    input.setHoverEnabled(true);
    pointer(PointerEvent::Kind::Move, {10, 0, 0});
    pointer(PointerEvent::Kind::Move, {20, 0, 0});  // still over a: no repeat
    pointer(PointerEvent::Kind::Move, {200, 0, 0});
    pointer(PointerEvent::Kind::Down, {200, 0, 0});
    pointer(PointerEvent::Kind::Up, {200, 0, 0});
    pointer(PointerEvent::Kind::Move, {500, 0, 0});
    frame();
    // A press ends the hover first, so "b unhover" comes before "b down". Once the finger is up
    // the pointer is free again and still over b, so the hover returns after the click, until the
    // move to 500.
    EXPECT_EQ(journal, (std::vector<std::string>{"a hover", "a unhover", "b hover", "b unhover", "b down",
                                                 "b up", "b click", "b hover", "b unhover"}));
}

TEST_F(IoTouch, BackKeyIsDownForExactlyOneFrame) {
    input.queueBackKey();
    // Queuing alone does not change the state; it becomes visible in the frame that takes the
    // queue in, and the frame after that clears it.
    EXPECT_FALSE(input.backKeyDown());
    frame();
    EXPECT_TRUE(input.backKeyDown());
    frame();
    EXPECT_FALSE(input.backKeyDown());
}

TEST_F(IoTouch, PointsNoScreenHasAndFaultyHandlersSpoilNoTouch) {
    Object* a = button("a", {0, 0, 0});
    a->addComponent<IoThrower>();                  // after the probe: the probe hears first
    Object* b = engine.scene().createObject("b");  // here the thrower hears first
    b->localPosition = {300, 0, 0};
    b->addComponent<eng::BoxCollider>();
    b->addComponent<IoThrower>();
    b->addComponent<IoPointerProbe>();
    pointer(PointerEvent::Kind::Down, {0, 0, 0});
    // Each value is tried in x alone, in y alone and in both. An accepted Up would end the press
    // on a, and an accepted Down would move or restart it.
    for (float bad : {NAN, INFINITY, -INFINITY}) {
        input.queuePointer({PointerEvent::Kind::Move, bad, 10.f});
        input.queuePointer({PointerEvent::Kind::Move, 10.f, bad});
        input.queuePointer({PointerEvent::Kind::Up, bad, bad});
        input.queuePointer({PointerEvent::Kind::Down, bad, bad});
    }
    pointer(PointerEvent::Kind::Move, {10, 0, 0});
    pointer(PointerEvent::Kind::Up, {10, 0, 0});
    pointer(PointerEvent::Kind::Down, {300, 0, 0});
    pointer(PointerEvent::Kind::Up, {300, 0, 0});
    frame();
    // The drag is exactly 10 from the original press, so the bad points did not disturb the
    // remembered position. On b the thrower comes before the probe, and the probe still hears all
    // three notices.
    EXPECT_EQ(journal, (std::vector<std::string>{"a down", "a drag 10.00,0.00", "a up", "a click", "b down",
                                                 "b up", "b click"}));
    EXPECT_NEAR(input.pointerWorld().x, 300.f, 1e-3);
    EXPECT_FALSE(input.pointerHeld());
    int faults = 0;
    for (auto& line : engine.log().lines()) faults += line.text.find("broke") != std::string::npos;
    // Down, up and click throw once for a and once for b: 2 * 3 = 6.
    EXPECT_EQ(faults, 6) << "each faulty notice is one log line";
}

TEST_F(IoTouch, WhatWasSwitchedOnSinceTheLastFrameRunsFirstBeforeTouchesAndContacts) {
    // Gets the engine's first frame over with, so that the objects below join a scene that is
    // already running.
    frame();
    // Made between frames, as a timed call or a routine would: its first run is still to come.
    Object* tool = engine.scene().createObject("tool");
    tool->addComponent<eng::BoxCollider>()->isTrigger = true;
    tool->addComponent<IoStartProbe>();
    Object* bowl = engine.scene().createObject("bowl");
    bowl->localPosition = {60, 0, 0};
    bowl->addComponent<eng::BoxCollider>();
    // The tool spans -50 to 50 in x and the bowl 10 to 110, so this point is on the tool alone
    // while the two boxes overlap.
    pointer(PointerEvent::Kind::Down, {-40, 0, 0});
    input.queueBackKey();
    // A full 0.02 s guarantees a physics step in this frame; with it, first run, touch and contact
    // all fall into one frame and their order can be compared.
    engine.runFrame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"tool start back", "tool down", "tool enter bowl"}))
        << "the first run already reads this frame's back key";
}

TEST_F(IoTouch, APressEndedUnderAnOverlayIsReleasedWithoutAClick) {
    button("a", {0, 0, 0});
    button("b", {300, 0, 0});
    bool overlay = false;
    // Returning true keeps an event from the scene. The flag is captured by reference, so the test
    // can open and close the overlay between frames.
    input.pointerFilter = [&](const PointerEvent&, Vec3) { return overlay; };
    pointer(PointerEvent::Kind::Down, {0, 0, 0});
    frame();
    overlay = true;  // a full-screen ad opens while the finger is down
    pointer(PointerEvent::Kind::Up, {0, 0, 0});
    frame();
    // The release is filtered, yet the press must still end. If it stayed held, a would get no
    // "up" and the next touch would begin with an old press in place.
    EXPECT_FALSE(input.pointerHeld());
    overlay = false;
    pointer(PointerEvent::Kind::Down, {300, 0, 0});
    pointer(PointerEvent::Kind::Up, {300, 0, 0});
    frame();
    // Once the overlay is gone, b gets a normal press and click, with nothing left over from a.
    EXPECT_EQ(journal, (std::vector<std::string>{"a down", "a up", "b down", "b up", "b click"}));
}
