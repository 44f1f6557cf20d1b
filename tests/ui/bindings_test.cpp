// Bindings through the real pointer path (press, down, up, click with their arguments),
// missing targets and operations, a disabled button, and dragging in world space.
#include "ui/Bindings.h"

#include "engine/BoxCollider.h"
#include "engine/Message.h"
#include "engine/SceneLoader.h"
#include "tests/ui/ui_fixture.h"
#include "ui/Button.h"
#include "ui/Drag.h"

namespace {

using uitest::UiFixture;
using Event = eng::BindingEvent;

// The members are built in declaration order, after the UiFixture base that provides make():
// `target` has to stand before `rec`, which adds a component to it. The recorder's list of calls
// is what the tests compare.
class BindingsTest : public UiFixture {
protected:
    eng::Object* target = make("Target");
    uitest::Recorder* rec = target->addComponent<uitest::Recorder>();
    eng::Object* arg = make("Arg");
    eng::Object* button = make("Button", nullptr, {0.f, 0.f, 0.f});
    ui::Bindings* bindings = nullptr;

    BindingsTest() {
        // World units match screen pixels here and the origin is the screen centre, so this
        // collider covers x from 590 to 690 on screen.
        button->addComponent<eng::BoxCollider>()->size = {100.f, 100.f, 0.f};
        bindings = button->addComponent<ui::Bindings>();
    }
    // Bindings are appended, so the order of the bind() calls is the order within one event. An
    // empty component leaves the choice to the operation's name, and a null `to` means the
    // fixture's own target. These bindings are made by hand and do not go through the scene
    // loader.
    void bind(eng::BindingEvent event, const std::string& op, const std::string& component = "",
              eng::Object* a = nullptr, int number = 0, eng::Object* to = nullptr) {
        eng::Binding b;
        b.event = event;
        b.target = to ? to : target;
        b.component = component;
        b.op = op;
        b.arg = a;
        b.number = number;
        bindings->bindings.push_back(b);
    }
    // A tap at the screen centre, where the button sits: one frame down, one frame up.
    void tap() { tapAt(640.f); }
    // Down and up are queued for separate frames, so the press is seen as held for a frame before
    // it is released. The height stays at the screen's middle, 360.
    void tapAt(float x) {
        engine.input().queuePointer({eng::PointerEvent::Kind::Down, x, 360.f});
        frames(1);
        engine.input().queuePointer({eng::PointerEvent::Kind::Up, x, 360.f});
        frames(1);
    }
};

// The expected order comes from the events and not from the order of binding: press and down on
// the first frame, then the release, up and click on the second. Press fires twice, with 1 and
// then 0. The two click bindings keep their order, Hit before Both, although others were bound
// between them.
TEST_F(BindingsTest, EventsCallOperationsWithTheirArguments) {
    bind(Event::Click, "Hit", "RecorderBase");  // a base class name finds the derived component
    bind(Event::Press, "Flag");
    bind(Event::Down, "Number", "Recorder", nullptr, 7);
    bind(Event::Up, "Target", "", arg);
    bind(Event::Click, "Both", "", arg, 3);
    tap();
    const std::vector<std::string> want = {"Flag:1", "Number:7", "Flag:0", "Target:Arg", "Hit", "Both:Arg:3"};
    EXPECT_EQ(rec->calls, want);
}

// Three bad bindings come before one good one, and the good one must still run: a failure skips
// its own binding and not the rest of the list.
TEST_F(BindingsTest, MissingTargetComponentOrOperationIsLoggedAndSkipped) {
    eng::Object* gone = make("Gone");
    bind(Event::Click, "Nope");
    bind(Event::Click, "Hit", "Button");
    // Bound while the object still exists and destroyed right after, so the binding is left with a
    // target that has gone, which is a different case from one never set.
    bind(Event::Click, "Hit", "", nullptr, 0, gone);
    engine.scene().destroy(gone);
    bind(Event::Click, "Hit");
    frames(1);
    tap();
    // Exactly one error for each bad binding after one tap.
    EXPECT_EQ(rec->calls, std::vector<std::string>{"Hit"});
    EXPECT_EQ(errorsWith("Binding Nope"), 1);
    EXPECT_EQ(errorsWith("Binding Button.Hit"), 1);
    EXPECT_EQ(errorsWith("the target object is missing"), 1);
}

// One binding for press and one for click, so that a disabled button is shown to stop both kinds.
// The list is checked for emptiness before enabling, because the recorder keeps adding to it.
TEST_F(BindingsTest, DisabledButtonBlocksItsBindings) {
    auto* b = button->addComponent<ui::Button>();
    bind(Event::Click, "Hit");
    bind(Event::Press, "Flag");
    b->isEnabled = false;
    tap();
    EXPECT_TRUE(rec->calls.empty());
    b->isEnabled = true;
    tap();
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"Flag:1", "Flag:0", "Hit"}));
}

// The rows separate mistakes that look alike: Drag is a real class that the target does not have,
// Nothing is no class at all, and Jump is missing either from the named component or from every
// component of the target.
TEST_F(BindingsTest, LoadTimeChecksOfBindings) {
    struct Case {
        const char* binding;
        const char* wanted;  // empty: the binding is fine
    } cases[] = {
        {R"({"event": "click", "target": "t", "op": "Hit"})", ""},
        {R"({"event": "up", "target": "t", "component": "RecorderBase", "op": "Target"})", ""},
        {R"({"event": "tap", "target": "t", "op": "Hit"})", "unknown event 'tap'"},
        {R"({"event": "click", "target": "t", "op": "Jump"})", "no component with that operation"},
        {R"({"event": "click", "target": "t", "component": "Recorder", "op": "Jump"})",
         "has no operation 'Jump'"},
        {R"({"event": "click", "target": "t", "component": "Drag", "op": "Hit"})", "has no component Drag"},
        {R"({"event": "click", "target": "t", "component": "Nothing", "op": "Hit"})",
         "unknown class 'Nothing'"},
        {R"({"event": "click", "op": "Hit"})", "has no target object"},
    };
    for (const Case& c : cases) {
        testutil::TempDir dir;
        const std::string file = dir.write("scene.json", std::string(R"({"objects": [
                {"id": "t", "name": "T", "components": [{"type": "Recorder"}]},
                {"id": "b", "name": "B", "components": [{"type": "Bindings", "bindings": [)") +
                                                             c.binding + "]}]}]}");
        eng::SceneCheck check;
        const bool ok = eng::loadScene(engine.scene(), file, check);
        // An empty `wanted` starts with the terminating zero, which marks a row that must load.
        // Its failure message guards against an empty error list before it takes the first entry.
        if (!*c.wanted) {
            EXPECT_TRUE(ok) << c.binding << " -> " << (check.errors().empty() ? "" : check.errors()[0]);
            continue;
        }
        EXPECT_FALSE(ok) << c.binding;
        // The wanted text is searched for as a part of each error, since the full message also
        // names the file, the object and the field.
        bool found = false;
        for (const auto& e : check.errors()) found = found || e.find(c.wanted) != std::string::npos;
        EXPECT_TRUE(found) << c.binding << " -> "
                           << (check.errors().empty() ? "no error" : check.errors()[0]);
    }
}

// A tap on a loaded binding runs the operation resolved at load, whatever its names say
// afterwards; a template's copy carries the resolution over to its own objects.
TEST_F(BindingsTest, LoadedBindingsRunWhatTheyResolvedToAndCopiesKeepIt) {
    testutil::TempDir dir;
    const std::string file = dir.write("scene.json", R"({
        "objects": [
            {"id": "t", "name": "T", "components": [{"type": "Recorder"}]},
            {"id": "b", "name": "B", "position": [-300, 0], "components": [
                {"type": "BoxCollider", "size": [100, 100]},
                {"type": "Bindings", "bindings": [{"event": "click", "target": "t", "op": "Hit"}]}]}],
        "templates": [
            {"id": "card", "name": "Card", "position": [300, 0], "components": [
                {"type": "Recorder"}, {"type": "BoxCollider", "size": [100, 100]},
                {"type": "Bindings", "bindings": [{"event": "down", "target": "card", "op": "Number",
                                                   "number": 4}]}]}]})");
    eng::SceneCheck check;
    ASSERT_TRUE(eng::loadScene(engine.scene(), file, check)) << check.errors()[0];
    eng::Object* b = engine.scene().findByName("B");
    ASSERT_NE(b, nullptr);
    // The name is spoilt after the load. Were it looked up again at the tap, Hit would not be
    // called and an error would be logged, as in the test of missing operations.
    b->getComponent<ui::Bindings>()->bindings[0].op = "Nope";
    eng::Object* card = engine.scene().templates()[0].get();
    // The template's binding targets the template itself, so the copy's must be pointed at the
    // copy. A target left unchanged would put Number:4 in the template's recorder, which is
    // checked to be empty below.
    eng::Object* copy = engine.scene().instantiate(*card);
    copy->getComponent<ui::Bindings>()->bindings[0].op = "Nope";
    frames(1);
    // B sits at world x -300, so screen x is 640 - 300 = 340; the copy at 300 is at 940. Both taps
    // miss the fixture's own button in the middle.
    tapAt(340.f);
    tapAt(940.f);
    EXPECT_EQ(engine.scene().findByName("T")->getComponent<uitest::Recorder>()->calls,
              std::vector<std::string>{"Hit"});
    EXPECT_EQ(copy->getComponent<uitest::Recorder>()->calls, std::vector<std::string>{"Number:4"});
    EXPECT_TRUE(card->getComponent<uitest::Recorder>()->calls.empty());
    EXPECT_EQ(errorsWith("Binding"), 0);
}

// A binding may send a declared message upward instead of calling a target; a misspelt
// message fails the load naming the file, the object and the field.
TEST_F(BindingsTest, MessageBindingsSendTheirDeclaredMessageUpward) {
    const eng::Message hit{"Hit"};  // received by RecorderBase::Hit
    eng::Object* panel = make("Panel");
    auto* panelRec = panel->addComponent<uitest::Recorder>();
    button->setParent(panel, false);
    eng::Binding b;
    // The binding keeps the address of `hit`, so the message has to live until the last tap. No
    // target is set: the receiver is found by going up from the button to its parent.
    b.message = &hit;
    bindings->bindings.push_back(b);
    tap();
    EXPECT_EQ(panelRec->calls, std::vector<std::string>{"Hit"});
    EXPECT_TRUE(rec->calls.empty()) << "the target object is not above the button";

    testutil::TempDir dir;
    const std::string file = dir.write("scene.json", R"({"objects": [{"id": "b", "name": "B", "components": [
        {"type": "Bindings", "bindings": [{"event": "click", "message": "Hti"}]}]}]})");
    eng::SceneCheck check;
    EXPECT_FALSE(eng::loadScene(engine.scene(), file, check));
    // The size is asserted first, since the next check reads entry 0. The [0] in the expected text
    // is the place of the binding in its list.
    ASSERT_EQ(check.errors().size(), 1u);
    EXPECT_EQ(check.errors()[0],
              file + ": object 'b', field 'Bindings.bindings': [0]: message: unknown message 'Hti'");
}

class DragTest : public UiFixture {
protected:
    // The pointer jumps to the end in a single move, one frame after the press and one before the
    // release, so the whole distance must be taken from that one event.
    void drag(float fromX, float fromY, float toX, float toY) {
        engine.input().queuePointer({eng::PointerEvent::Kind::Down, fromX, fromY});
        frames(1);
        engine.input().queuePointer({eng::PointerEvent::Kind::Move, toX, toY});
        frames(1);
        engine.input().queuePointer({eng::PointerEvent::Kind::Up, toX, toY});
        frames(1);
    }
};

// The parent is turned by 90 degrees and doubled, so a world motion of (60, 30) is (15, -30) in
// the tool's local space. Adding the world motion straight to the local position would end at
// world (40, 120) instead of (160, 30).
TEST_F(DragTest, MovesByThePointersWorldMotionUnderATurnedScaledParent) {
    eng::Object* parent = make("Tray", nullptr, {100.f, 0.f, 0.f});
    parent->localRotation = eng::Quat::fromEuler({0.f, 0.f, 90.f});
    parent->localScale = {2.f, 2.f, 1.f};
    eng::Object* tool = make("Tool", parent, {0.f, 0.f, 0.f});
    tool->addComponent<eng::BoxCollider>()->size = {50.f, 50.f, 0.f};
    auto* d = tool->addComponent<ui::Drag>();
    // The tool sits at world (100, 0): screen (740, 360). Drag 60 px right and 30 px up.
    drag(740.f, 360.f, 800.f, 330.f);
    // Screen y grows downward, so going from 360 to 330 raises the tool by 30.
    EXPECT_NEAR(tool->position().x, 160.f, 0.01f);
    EXPECT_NEAR(tool->position().y, 30.f, 0.01f);
    // The second drag starts at (800, 330), exactly where the tool now lies, so an unchanged
    // position comes from the disabled component and not from a press that missed.
    d->setEnabled(false);
    drag(800.f, 330.f, 900.f, 330.f);
    EXPECT_NEAR(tool->position().x, 160.f, 0.01f);
}

}  // namespace
