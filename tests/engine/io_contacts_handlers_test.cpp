// A contact handler that moves or switches off colliders changes what the rest of the same
// pass reports: a collider moved away (or off) is not reported, one moved into a trigger is,
// and a box that only shares an edge never counts, before or after a handler ran.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/RegistryBuilderImpl.h"

using eng::BoxCollider;
using eng::Object;
using Lines = std::vector<std::string>;

class PassContactProbe : public eng::Component {
    ENG_COMPONENT(PassContactProbe)
public:
    Lines seen;                 // "enter a", "stay a"
    std::function<void()> onA;  // run at the first enter of "a"
    void onTriggerEnter(BoxCollider& other) override {
        seen.push_back("enter " + other.object().name);
        if (other.object().name == "a" && onA) std::exchange(onA, nullptr)();
    }
    void onTriggerStay(BoxCollider& other) override { seen.push_back("stay " + other.object().name); }
};
ENG_REGISTER(PassContactProbe, eng::Component) {}

namespace {

// Boxes of 100 x 100, in the order the pass checks them: the trigger "tool" at the origin,
// "edge" against its left side, "a" and "x" over it, "rim" against its bottom side, "far"
// away; and a second trigger "t2" over "mate", far from the rest.
struct Rig {
    eng::Engine engine{eng::EngineConfig{}};
    Object *tool, *edge, *a, *x, *rim, *far, *t2, *mate;
    PassContactProbe *probe, *probe2;

    Object* box(const char* name, float px, float py, bool trigger = false) {
        Object* o = engine.scene().createObject(name);
        o->localPosition = {px, py, 0.f};
        o->addComponent<BoxCollider>()->isTrigger = trigger;
        return o;
    }
    Rig() {
        engine.log().echo = false;
        tool = box("tool", 0.f, 0.f, true);
        probe = tool->addComponent<PassContactProbe>();
        edge = box("edge", -100.f, 0.f);
        a = box("a", 50.f, 0.f);
        x = box("x", 0.f, 50.f);
        rim = box("rim", 0.f, -100.f);
        far = box("far", 1000.f, 0.f);
        t2 = box("t2", 0.f, 3000.f, true);
        probe2 = t2->addComponent<PassContactProbe>();
        mate = box("mate", 0.f, 3050.f);
    }
};

BoxCollider& boxOf(Object* o) { return *o->getComponent<BoxCollider>(); }

TEST(IoContactsHandlers, WhatAHandlerChangesIsSeenByTheRestOfThePass) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> handler;  // at the trigger's first enter of "a"
        Lines tool, t2;                     // what each trigger hears in two passes
    };
    const Lines stays = {"enter a", "enter x", "stay a", "stay x"};
    const Lines t2stays = {"enter mate", "stay mate"};
    const Case cases[] = {
        {"nothing changes", [](Rig&) {}, stays, t2stays},
        {"a later collider moved away",
         [](Rig& r) {
             r.x->localPosition = {500.f, 500.f, 0.f};
         },
         {"enter a", "stay a"},
         t2stays},
        {"a later collider switched off",
         [](Rig& r) { boxOf(r.x).setEnabled(false); },
         {"enter a", "stay a"},
         t2stays},
        {"a later object hidden", [](Rig& r) { r.x->setActive(false); }, {"enter a", "stay a"}, t2stays},
        {"a far collider moved in",
         [](Rig& r) {
             r.far->localPosition = {-20.f, 20.f, 0.f};
         },
         {"enter a", "enter x", "enter far", "stay a", "stay x", "stay far"},
         t2stays},
        {"an edge moved to overlap",
         [](Rig& r) {
             r.rim->localPosition = {0.f, -99.f, 0.f};
         },
         {"enter a", "enter x", "enter rim", "stay a", "stay x", "stay rim"},
         t2stays},
        {"the trigger moved away",
         [](Rig& r) {
             r.tool->localPosition = {-5000.f, 0.f, 0.f};
         },
         {"enter a"},
         t2stays},
        {"the trigger switched off", [](Rig& r) { boxOf(r.tool).setEnabled(false); }, {"enter a"}, t2stays},
        {"a later trigger moved away",
         [](Rig& r) {
             r.t2->localPosition = {5000.f, 0.f, 0.f};
         },
         stays,
         {}},
        {"a later trigger switched off", [](Rig& r) { boxOf(r.t2).setEnabled(false); }, stays, {}},
        {"a later trigger moved onto the tool",
         [](Rig& r) {
             r.t2->localPosition = {10.f, 10.f, 0.f};
         },
         {"enter a", "enter x", "enter t2", "stay a", "stay x", "stay t2"},
         {"enter tool", "enter a", "enter x", "stay tool", "stay a", "stay x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.probe->onA = [&] { c.handler(rig); };
        rig.engine.runFrame(0.02f);
        rig.engine.runFrame(0.02f);
        EXPECT_EQ(rig.probe->seen, c.tool);
        EXPECT_EQ(rig.probe2->seen, c.t2);
    }
}

}  // namespace
