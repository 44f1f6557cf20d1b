// The scene loader: a small good scene (includes, refs, arrays, enums, bindings, defs with
// relative ids, templates, activation order) and every kind of error, each naming the file,
// the object and the field, with nothing left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/Engine.h"
#include "engine/Message.h"
#include "engine/PerContext.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"

namespace fs = std::filesystem;
using eng::Object;

// Writes small JSON scenes to a temporary folder, loads them through `eng::loadScene` into a real
// engine, and checks either the built objects or the recorded errors. Two components registered
// here supply the fields: the probe has one of many kinds and notes what it saw in `awake`, while
// the target is what references and bindings point at. The fixture holds the engine, the scene,
// the error collector and the folder, and a test goes from `write` to `load` to `byId` or
// `allErrors`. A load both fills the scene and adds to the collector, so a test that loads
// repeatedly must replace the collector in between.
enum class IoColour { Red, Green, Blue };
template <>
struct eng::EnumTraits<IoColour> {
    // Pairs the names with their numbers, which lets a scene spell a colour either way: "Blue"
    // gives Blue, and the template's plain 1 gives Green.
    static const eng::EnumInfo& info() {
        static const eng::EnumInfo i{{{"Red", 0}, {"Green", 1}, {"Blue", 2}}};
        return i;
    }
};

// The far end of references and bindings. `value` is what a probe copies in `awake`, so it shows
// whether the target's fields were already set by then.
class IoLoaderTarget : public eng::Component {
    ENG_COMPONENT(IoLoaderTarget)
public:
    int value = 0;
    // Empty because the tests only check that a binding resolves to it, and none of them fires
    // one.
    void Ping() {}
};
ENG_REGISTER(IoLoaderTarget, eng::Component) {
    r.field("value", &IoLoaderTarget::value);
    // Also gives the declared message `kPing` its receiver. Without an operation of that name in
    // some registered class, loads here would be refused, as the stray message test shows.
    r.op("Ping", &IoLoaderTarget::Ping);
}

namespace {
// Awake notices of the running test's probes, kept in its engine's context.
struct Awakes {
    int count = 0;
};
// Looks the counter up through the current context, so `SetUp` has to make the engine's context
// current before this is called. A new engine for each test starts the count at 0.
int& awakes() { return eng::PerContext<Awakes>::here()->count; }
// Received by IoLoaderTarget::Ping.
const eng::Message kPing{"Ping"};
}  // namespace

// Carries the field kinds under test: numbers, text, vector, enum, asset names, references to
// objects and to components, arrays of three kinds, and a binding. A new kind of field needs a
// member here, a line in the registration and a value in `kRoot`.
class IoLoaderProbe : public eng::Component {
    ENG_COMPONENT(IoLoaderProbe)
public:
    int number = 0;
    float speed = 0.f;
    bool flag = false;
    std::string label;
    eng::Vec3 offset;
    IoColour colour = IoColour::Red;
    eng::PictureName picture;
    eng::ClipName clip;
    eng::Ref<Object> target;
    eng::Ref<IoLoaderTarget> targetComp;
    std::vector<eng::Ref<Object>> items;
    std::vector<int> counts;
    std::vector<eng::PictureName> frames;
    eng::Binding binding;

    // What the component saw when it woke.
    int awakeNumber = -1, awakeTargetValue = -1;
    // Copies the values instead of checking them, so a test can later tell what was set at wake
    // time from what was set afterwards.
    void awake() override {
        ++awakes();
        awakeNumber = number;
        if (targetComp) awakeTargetValue = targetComp->value;
    }
    // Runs on values that were converted without trouble, such as -1, which is a fine int but
    // breaks this class's own rule. An error added here refuses the load just as a conversion
    // error does.
    void validate(eng::SceneCheck& check) const override {
        if (number < 0) check.error(*this, "number", "must not be negative");
    }
};
// The strings are the keys a scene uses and the names the errors print after the class, as in
// "IoLoaderProbe.number". Renaming one breaks both the scenes and the expected messages.
ENG_REGISTER(IoLoaderProbe, eng::Component) {
    r.field("number", &IoLoaderProbe::number);
    r.field("speed", &IoLoaderProbe::speed);
    r.field("flag", &IoLoaderProbe::flag);
    r.field("label", &IoLoaderProbe::label);
    r.field("offset", &IoLoaderProbe::offset);
    r.field("colour", &IoLoaderProbe::colour);
    r.field("picture", &IoLoaderProbe::picture);
    r.field("clip", &IoLoaderProbe::clip);
    r.field("target", &IoLoaderProbe::target);
    r.field("targetComp", &IoLoaderProbe::targetComp);
    r.field("items", &IoLoaderProbe::items);
    r.field("counts", &IoLoaderProbe::counts);
    r.field("frames", &IoLoaderProbe::frames);
    r.field("binding", &IoLoaderProbe::binding);
}

namespace {

class IoLoader : public ::testing::Test {
protected:
    eng::Engine engine{eng::EngineConfig{}};
    // Bound to the engine's own scene, so it must stay declared after `engine`: members are
    // initialised in the order of declaration.
    eng::Scene& scene = engine.scene();
    // Gathers errors over its whole life. A test that loads a second time assigns a new one first,
    // or the old errors would still be counted.
    eng::SceneCheck check;
    fs::path dir;

    void SetUp() override {
        eng::setCurrentContext(&engine.context());
        engine.log().echo = false;
        // The process id and the test's name keep runs side by side out of each other's folders. A
        // folder left by an earlier run is cleared below, and clearing one that does not exist
        // does nothing.
        dir = fs::temp_directory_path() / ("io_loader_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Keys are paths relative to the test's folder, and parent folders are made as needed:
    // "panels/menu.json" first creates "panels". The stream is a temporary, so the text is flushed
    // and closed before the next file and before any load.
    void write(const std::map<std::string, std::string>& files) {
        for (auto& [name, text] : files) {
            fs::create_directories((dir / name).parent_path());
            std::ofstream(dir / name, std::ios::binary) << text;
        }
    }
    // Loading starts at "root.json", so each set of files needs one, and other files are reached
    // through its includes.
    bool load() { return eng::loadScene(scene, (dir / "root.json").string(), check); }

    // Walks depth first through the roots and then the templates, and gives the first match or
    // null. Searching the templates too lets the tests reach dormant objects, which are not among
    // the roots.
    Object* byId(const std::string& id) {
        Object* found = nullptr;
        // Held in a `std::function` because the lambda calls itself by name. Once something is
        // found the walk still goes on, but the `!found` test keeps the first match.
        std::function<void(Object&)> walk = [&](Object& o) {
            if (o.id == id && !found) found = &o;
            for (auto& c : o.children()) walk(*c);
        };
        for (auto& r : scene.roots()) walk(*r);
        for (auto& r : scene.templates()) walk(*r);
        return found;
    }
    std::string allErrors() const {
        std::string s;
        for (auto& e : check.errors()) s += e + "\n";
        return s;
    }
};

// The parent is inactive, so what lies below it must be built and linked yet not wake. "menu.bar"
// uses the def "bar", which stands in the including file, so defs have to work across files.
const char* kMenu = R"({
  "objects": [
    { "id": "menu", "name": "Menu", "active": false, "children": [
        { "id": "menu.play", "name": "Play", "components": [ { "type": "IoLoaderTarget", "value": 5 } ] },
        { "use": "bar", "id": "menu.bar" } ] } ]
})";

// Points both ways in load order: "game" refers to "menu.play" from the include, and "~sound"
// refers to "~music", which is listed after it. References can thus be resolved only when all the
// objects exist.
const char* kRoot = R"({
  "include": ["panels/menu.json"],
  "defs": {
    "bar": { "name": "Bar", "children": [
      { "id": "~sound", "name": "Sound",
        "components": [ { "type": "IoLoaderProbe", "target": "~music", "targetComp": "~music" } ] },
      { "id": "~music", "name": "Music", "components": [ { "type": "IoLoaderTarget", "value": 9 } ] } ] }
  },
  "objects": [
    { "id": "game", "name": "Game", "tag": "GameManager", "position": [1, 2, 3], "rotation": 90, "scale": 2,
      "components": [ { "type": "IoLoaderProbe", "number": 7, "speed": 0.5, "flag": true, "label": "hi",
          "offset": [1, 2, 3], "colour": "Blue", "picture": "0", "clip": "buttonClickSound",
          "target": "menu.play", "targetComp": "menu.play", "items": ["menu.play", null, "game"],
          "counts": [1, 2, 3], "frames": ["0", "1"],
          "binding": { "event": "click", "target": "menu.play", "component": "IoLoaderTarget",
                       "op": "Ping", "arg": "game", "number": 4 } },
        { "type": "IoLoaderTarget", "enabled": false } ] },
    { "use": "bar", "id": "book.bar", "name": "BookBar", "position": [0, -300] }
  ],
  "templates": [
    { "id": "cup", "name": "Cup", "components": [ { "type": "IoLoaderProbe", "colour": 1, "target": "cup.child" } ],
      "children": [ { "id": "cup.child", "name": "Child" } ] }
  ]
})";

}  // namespace

TEST_F(IoLoader, BuildsAGoodScene) {
    write({{"root.json", kRoot}, {"panels/menu.json", kMenu}});
    ASSERT_TRUE(load()) << allErrors();
    EXPECT_TRUE(check.ok());

    // Roots in load order: the include first.
    ASSERT_EQ(scene.roots().size(), 3u);
    EXPECT_EQ(scene.roots()[0]->name, "Menu");
    EXPECT_EQ(scene.roots()[1]->name, "Game");
    EXPECT_EQ(scene.roots()[2]->name, "BookBar");

    Object* game = byId("game");
    Object* play = byId("menu.play");
    ASSERT_TRUE(game && play);
    EXPECT_EQ(game->tag, "GameManager");
    EXPECT_EQ(game->localPosition, (eng::Vec3{1, 2, 3}));
    // A single number scales all three axes, so 2 becomes (2, 2, 2).
    EXPECT_EQ(game->localScale, (eng::Vec3{2, 2, 2}));
    // A single number is a turn in degrees about z. The tolerance is there because the angle is
    // worked back from the stored rotation and may differ from 90 by rounding.
    EXPECT_NEAR(game->localRotation.toEuler().z, 90.f, 1e-3);
    EXPECT_TRUE(game->activeInHierarchy());
    EXPECT_FALSE(byId("menu")->activeSelf());
    // Its own flag stays on while the inactive parent switches it off in the hierarchy. Mixing up
    // the two would make an object stay off after its parent is shown.
    EXPECT_TRUE(play->activeSelf());
    EXPECT_FALSE(play->activeInHierarchy());

    auto* p = game->getComponent<IoLoaderProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->number, 7);
    EXPECT_FLOAT_EQ(p->speed, 0.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->offset, (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(p->colour, IoColour::Blue);
    EXPECT_EQ(p->picture.name, "0");
    EXPECT_EQ(p->clip.name, "buttonClickSound");
    EXPECT_EQ(p->target.get(), play);
    // The scene gives the same id for `target` and `targetComp`. The field's type decides whether
    // the object or its component of that class is stored.
    EXPECT_EQ(p->targetComp.get(), play->getComponent<IoLoaderTarget>());
    ASSERT_EQ(p->items.size(), 3u);
    EXPECT_EQ(p->items[0].get(), play);
    // A null entry keeps its place, so "game" is still the third item. Dropping it would shift the
    // indices of the items after it.
    EXPECT_EQ(p->items[1].get(), nullptr);
    EXPECT_EQ(p->items[2].get(), game);
    EXPECT_EQ(p->counts, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->frames.size(), 2u);
    EXPECT_EQ(p->frames[1].name, "1");
    EXPECT_EQ(p->binding.op, "Ping");
    EXPECT_EQ(p->binding.component, "IoLoaderTarget");
    EXPECT_EQ(p->binding.target.get(), play);
    EXPECT_EQ(p->binding.arg.get(), game);
    EXPECT_EQ(p->binding.number, 4);
    EXPECT_FALSE(game->getComponent<IoLoaderTarget>()->enabled());

    // Awake came after every field of every file was set, the later root's included.
    EXPECT_EQ(p->awakeNumber, 7);
    EXPECT_EQ(p->awakeTargetValue, 5);

    // The template is built and dormant, its reference inside its own hierarchy.
    ASSERT_EQ(scene.templates().size(), 1u);
    Object* cup = byId("cup");
    ASSERT_TRUE(cup && cup->isTemplate());
    EXPECT_EQ(cup->getComponent<IoLoaderProbe>()->colour, IoColour::Green);
    EXPECT_EQ(cup->getComponent<IoLoaderProbe>()->target.get(), byId("cup.child"));
    // Still the initial -1: templates are filled and linked at load but do not wake.
    EXPECT_EQ(cup->getComponent<IoLoaderProbe>()->awakeNumber, -1);
}

// Both uses of "bar" come from one def, so "~music" must become "menu.bar~music" in one and
// "book.bar~music" in the other. Were the relative id resolved without the using id, the two would
// clash or share one object.
TEST_F(IoLoader, DefsWithRelativeIdsGiveEachUseItsOwnObjects) {
    write({{"root.json", kRoot}, {"panels/menu.json", kMenu}});
    ASSERT_TRUE(load()) << allErrors();
    struct Case {
        const char* use;
        const char* name;
        bool awake;
    };
    // "menu.bar" keeps the def's name and sits under the inactive menu, so its probe stays asleep
    // at -1. "book.bar" overrides the name and is active, so its probe wakes and reads the 9 of
    // its own music.
    for (Case c : {Case{"menu.bar", "Bar", false}, Case{"book.bar", "BookBar", true}}) {
        const std::string id = c.use;
        Object* bar = byId(id);
        Object* sound = byId(id + "~sound");
        Object* music = byId(id + "~music");
        ASSERT_TRUE(bar && sound && music) << id;
        EXPECT_EQ(bar->name, c.name);
        EXPECT_EQ(sound->parent(), bar);
        EXPECT_EQ(sound->name, "Sound");
        auto* probe = sound->getComponent<IoLoaderProbe>();
        EXPECT_EQ(probe->target.get(), music) << id << ": its own music, not the other use's";
        EXPECT_EQ(probe->awakeTargetValue, c.awake ? 9 : -1) << id;
    }
    // Two numbers are enough for a position, and z is then 0. One number is too few, as the short
    // vector case for `offset` shows.
    EXPECT_EQ(byId("book.bar")->localPosition, (eng::Vec3{0, -300, 0}));
    EXPECT_EQ(byId("menu.bar")->parent(), byId("menu"));
}

// Runs a table of broken scenes through the same engine. Since the scene is not rebuilt between
// cases, anything a refused load left behind would show up in the checks at the end of the loop.
TEST_F(IoLoader, EachErrorNamesFileObjectAndFieldAndNothingIsLeft) {
    // Opens a component and leaves its brace open, so the text added in each case has to supply
    // the field and the closing brace.
    const std::string probe = R"({ "type": "IoLoaderProbe", )";
    // Wraps one component in object "a". The second object, "b", has no components and serves as
    // an existing id that lacks the wanted class.
    auto one = [&](const std::string& comp) {
        return R"({ "objects": [ { "id": "a", "components": [ )" + comp +
               R"( ] }, { "id": "b", "name": "B" } ] })";
    };
    std::string deep = R"({ "id": "leaf" })";
    // Wraps the leaf 80 times, which makes 81 levels of objects, and the loader must answer with
    // an error about the depth.
    for (int i = 0; i < 80; ++i) deep = R"({ "name": "N", "children": [ )" + deep + " ] }";
    // A field value nested far deeper than any scene: printing or copying it recursed once per level.
    const std::string deepValue = std::string(100000, '[') + std::string(100000, ']');
    // Twenty defs each using the next twice: a million objects from a few lines.
    std::string bomb = R"({ "defs": { "d20": { "name": "Leaf" })";
    // Starts at 19 because "d20" is already in the text, and so each step can begin with a comma.
    // "d0" uses "d1" twice, that uses "d2" twice, and so on, which gives 2 to the power 20, or
    // 1,048,576, leaves. The loader must stop at a limit on objects instead of building them.
    for (int i = 19; i >= 0; --i)
        bomb += ", \"d" + std::to_string(i) + R"(": { "name": "N", "children": [ { "use": "d)" +
                std::to_string(i + 1) + R"(" }, { "use": "d)" + std::to_string(i + 1) + R"(" } ] })";
    bomb += R"( }, "objects": [ { "use": "d0" } ] })";
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        // Parts and not whole messages, so wording that is not listed may change freely. All parts
        // must be in one line, since a file name in one error and a field in another would not
        // help the reader find the fault.
        std::vector<std::string> expected;  // all in one error line
    };
    // The syntax cases also pin the line number: the stray comma is on the third line of its text,
    // hence "root.json:3:", and the extra bracket in the include is on its fourth, hence
    // "x.json:4:".
    const std::vector<Case> cases = {
        {"unknown component type",
         {{"root.json", one(R"({ "type": "Nope" })")}},
         {"root.json", "object 'a'", "unknown component type 'Nope'"}},
        {"unknown field",
         {{"root.json", one(probe + R"("nmber": 1 })")}},
         {"root.json", "object 'a'", "IoLoaderProbe.nmber", "unknown field"}},
        {"string for an int",
         {{"root.json", one(probe + R"("number": "three" })")}},
         {"root.json", "object 'a'", "IoLoaderProbe.number"}},
        {"bool for a float",
         {{"root.json", one(probe + R"("speed": true })")}},
         {"object 'a'", "IoLoaderProbe.speed"}},
        {"number for a string",
         {{"root.json", one(probe + R"("label": 3 })")}},
         {"object 'a'", "IoLoaderProbe.label"}},
        {"short vector",
         {{"root.json", one(probe + R"("offset": [1] })")}},
         {"object 'a'", "IoLoaderProbe.offset"}},
        {"unknown enum name",
         {{"root.json", one(probe + R"("colour": "Purple" })")}},
         {"object 'a'", "IoLoaderProbe.colour"}},
        {"unknown id",
         {{"root.json", one(probe + R"("target": "nowhere" })")}},
         {"object 'a'", "IoLoaderProbe.target", "unknown id 'nowhere'"}},
        {"object lacks the class",
         {{"root.json", one(probe + R"("targetComp": "b" })")}},
         {"object 'a'", "IoLoaderProbe.targetComp"}},
        {"unknown id in an array",
         {{"root.json", one(probe + R"("items": ["a", "ghost"] })")}},
         {"object 'a'", "IoLoaderProbe.items", "ghost"}},
        {"unknown binding target",
         {{"root.json",
           one(probe +
               R"("binding": { "target": "ghost", "component": "IoLoaderTarget", "op": "Ping" } })")}},
         {"object 'a'", "IoLoaderProbe.binding", "ghost"}},
        {"unknown object key",
         {{"root.json", R"({ "objects": [ { "id": "a", "nmae": "A" } ] })"}},
         {"root.json", "object 'a'", "nmae", "unknown key"}},
        {"bad position",
         {{"root.json", R"({ "objects": [ { "id": "a", "position": "left" } ] })"}},
         {"root.json", "object 'a'", "position"}},
        {"duplicate id across files",
         {{"root.json", R"({ "include": ["p/x.json"], "objects": [ { "id": "a" } ] })"},
          {"p/x.json", R"({ "objects": [ { "id": "a" } ] })"}},
         {"root.json", "object 'a'", "duplicate id 'a'", "x.json"}},
        {"syntax error",
         {{"root.json", "{\n  \"objects\": [\n    { \"id\": \"a\", }\n  ]\n}"}},
         {"root.json:3:", "JSON syntax error"}},
        {"syntax error in an include",
         {{"root.json", R"({ "include": ["p/x.json"] })"}, {"p/x.json", "{\n \"objects\": [ \n\n ] ]"}},
         {"x.json:4:", "JSON syntax error"}},
        {"missing include", {{"root.json", R"({ "include": ["nope.json"] })"}}, {"root.json", "nope.json"}},
        {"include cycle",
         {{"root.json", R"({ "include": ["b.json"] })"}, {"b.json", R"({ "include": ["root.json"] })"}},
         {"b.json", "include cycle"}},
        {"unknown def",
         {{"root.json", R"({ "objects": [ { "use": "nodef", "id": "x" } ] })"}},
         {"root.json", "object 'x'", "unknown def 'nodef'"}},
        {"relative id without a using id",
         {{"root.json", R"({ "defs": { "d": { "name": "D", "children": [ { "id": "~x" } ] } },
                            "objects": [ { "use": "d" } ] })"}},
         {"root.json", "id", "relative id"}},
        {"defs that use each other",
         {{"root.json",
           R"({ "defs": { "a": { "use": "b" }, "b": { "use": "a" } }, "objects": [ { "use": "a", "id": "x" } ] })"}},
         {"root.json", "uses itself"}},
        {"def that holds itself as a child",
         {{"root.json",
           R"({ "defs": { "a": { "name": "A", "children": [ { "use": "a" } ] } }, "objects": [ { "use": "a", "id": "x" } ] })"}},
         {"root.json", "def 'a' uses itself"}},
        {"def used with components",
         {{"root.json",
           R"({ "defs": { "d": { "name": "D" } }, "objects": [ { "use": "d", "id": "x", "components": [] } ] })"}},
         {"root.json", "object 'x'", "components"}},
        {"check of an included component",
         {{"root.json", R"({ "include": ["p/x.json"] })"},
          {"p/x.json",
           R"({ "objects": [ { "id": "neg", "components": [ { "type": "IoLoaderProbe", "number": -1 } ] } ] })"}},
         {"x.json", "object 'neg'", "IoLoaderProbe.number", "must not be negative"}},
        {"unknown picture",
         {{"root.json", one(probe + R"("picture": "missing" })")}},
         {"object 'a'", "IoLoaderProbe.picture", "unknown picture 'missing'"}},
        {"unknown picture in an array",
         {{"root.json", one(probe + R"("frames": ["0", "missing"] })")}},
         {"object 'a'", "IoLoaderProbe.frames", "missing"}},
        {"unknown clip",
         {{"root.json", one(probe + R"("clip": "nosound" })")}},
         {"object 'a'", "IoLoaderProbe.clip", "unknown clip 'nosound'"}},
        {"objects nested too deep",
         {{"root.json", R"({ "objects": [ )" + deep + " ] }"}},
         {"root.json", "children", "nested deeper"}},
        {"number beyond a float",
         {{"root.json", one(probe + R"("speed": 1e300 })")}},
         {"object 'a'", "IoLoaderProbe.speed", "1e+300 is beyond a float"}},
        {"vector beyond a float",
         {{"root.json", one(probe + R"("offset": [1, 1e39] })")}},
         {"object 'a'", "IoLoaderProbe.offset", "y is 1e+39, beyond a float"}},
        {"whole number beyond an int",
         {{"root.json", one(probe + R"("number": 3000000000 })")}},
         {"object 'a'", "IoLoaderProbe.number", "3000000000 is beyond a 32-bit whole number"}},
        {"position beyond a float",
         {{"root.json", R"({ "objects": [ { "id": "a", "position": [1e308, 0] } ] })"}},
         {"root.json", "object 'a'", "position", "x is 1e+308, beyond a float"}},
        {"rotation beyond a float",
         {{"root.json", R"({ "objects": [ { "id": "a", "rotation": -1e300 } ] })"}},
         {"root.json", "object 'a'", "rotation", "-1e+300 is beyond a float"}},
        {"rotation vector beyond a float",
         {{"root.json", R"({ "objects": [ { "id": "a", "rotation": [0, 0, 1e40] } ] })"}},
         {"root.json", "object 'a'", "rotation", "z is 1e+40, beyond a float"}},
        {"scale beyond a float",
         {{"root.json", R"({ "objects": [ { "id": "a", "scale": [1e300, 1] } ] })"}},
         {"root.json", "object 'a'", "scale", "x is 1e+300, beyond a float"}},
        {"uniform scale beyond a float",
         {{"root.json", R"({ "objects": [ { "id": "a", "scale": 1e300 } ] })"}},
         {"root.json", "object 'a'", "scale", "1e+300 is beyond a float"}},
        {"value nested too deep",
         {{"root.json", one(probe + R"("number": )" + deepValue + " }")}},
         {"root.json", "nested deeper"}},
        {"defs that multiply without end", {{"root.json", bomb}}, {"root.json", "more than", "objects"}},
        {"a template's error",
         {{"root.json", R"({ "templates": [ { "id": "t", "components": [ { "type": "Nope" } ] } ] })"}},
         {"root.json", "object 't'", "Nope"}},
        {"binding to an operation the target's class lacks",
         {{"root.json",
           one(probe + R"("binding": { "target": "a", "component": "IoLoaderProbe", "op": "Ping" } })")}},
         {"root.json", "object 'a'", "IoLoaderProbe.binding", "IoLoaderProbe has no operation 'Ping'"}},
        {"binding to a class the target does not have",
         {{"root.json",
           one(probe + R"("binding": { "target": "b", "component": "IoLoaderTarget", "op": "Ping" } })")}},
         {"root.json", "object 'a'", "IoLoaderProbe.binding", "'b' has no component IoLoaderTarget"}},
        {"misspelt message in a binding",
         {{"root.json", one(probe + R"("binding": { "event": "down", "message": "Pnig" } })")}},
         {"root.json", "object 'a'", "IoLoaderProbe.binding", "unknown message 'Pnig'"}},
        {"misspelt binding event",
         {{"root.json", one(probe + R"("binding": { "event": "clik", "message": "Ping" } })")}},
         {"root.json", "object 'a'", "IoLoaderProbe.binding",
          "unknown event 'clik' (click, press, down, up or finished)"}},
        {"message binding that also names an operation",
         {{"root.json", one(probe + R"("binding": { "message": "Ping", "target": "a", "op": "Ping" } })")}},
         {"root.json", "object 'a'", "IoLoaderProbe.binding", "sends its message upward"}},
    };
    for (const Case& c : cases) {
        // Clears the previous case's files, so that an include is found only if the present case
        // wrote it.
        fs::remove_all(dir);
        write(c.files);
        // Drops the last case's errors along with its two lookup functions, which is why both are
        // set again right after.
        check = eng::SceneCheck();
        // Knows all pictures but "missing", so the other cases cannot fail over a picture. The
        // clip check below does the same with "nosound".
        check.pictureExists = [](const std::string& n) { return n != "missing"; };
        check.clipExists = [](const std::string& n) { return n != "nosound"; };
        EXPECT_FALSE(load()) << c.what;
        bool matched = false;
        for (auto& e : check.errors()) {
            // Starts true and is cleared by the first part that is absent, and one line that keeps
            // it true is enough for the case. Further errors beside it are allowed.
            bool all = true;
            for (auto& part : c.expected) all = all && e.find(part) != std::string::npos;
            matched = matched || all;
        }
        EXPECT_TRUE(matched) << c.what << ": no error line with all of the expected parts in\n"
                             << allErrors();
        EXPECT_TRUE(scene.roots().empty()) << c.what;
        EXPECT_TRUE(scene.templates().empty()) << c.what;
        // The counter is not reset between cases, so the first case that wakes something fails
        // here, and so do the ones after it.
        EXPECT_EQ(awakes(), 0) << c.what << ": nothing of a refused scene wakes";
    }
}

// A declared message that no registered class receives would reach nothing in play: the
// scene that could send it does not load, and loads again once the message is gone.
TEST_F(IoLoader, DeclaredMessageWithoutAReceiverFailsTheLoad) {
    write({{"root.json", R"({ "objects": [ { "id": "a", "components": [ { "type": "IoLoaderProbe",
           "binding": { "event": "click", "message": "Ping" } } ] } ] })"}});
    {
        // Declared only inside this block. Its end takes the message away again, and the second
        // load below depends on that.
        const eng::Message stray{"NobodyReceivesThis"};
        EXPECT_FALSE(load());
        // Exactly one error: the probe's own "Ping" binding is valid. The text names the file but
        // no object or field, because the complaint is about the declared messages as a whole.
        ASSERT_EQ(check.errors().size(), 1u) << allErrors();
        EXPECT_NE(check.errors()[0].find("root.json: message 'NobodyReceivesThis' is declared, but no "
                                         "registered class has an operation of that name"),
                  std::string::npos)
            << check.errors()[0];
    }
    // The old collector still holds the first load's error, so the second load gets an empty one.
    check = eng::SceneCheck();
    ASSERT_TRUE(load()) << allErrors();
    const eng::Binding& b = byId("a")->getComponent<IoLoaderProbe>()->binding;
    ASSERT_NE(b.message, nullptr);
    // Compares addresses: the name "Ping" in the scene has been resolved to the declared message
    // itself, not to another one with the same text.
    EXPECT_EQ(b.message, &kPing);
}

TEST_F(IoLoader, EveryErrorIsReportedNotOnlyTheFirst) {
    write(
        {{"root.json",
          R"({ "include": ["p/x.json"], "objects": [ { "id": "a", "components": [ { "type": "Nope" } ] } ] })"},
         {"p/x.json",
          R"({ "objects": [ { "id": "b", "components": [ { "type": "IoLoaderProbe", "number": "x", "target": "zz" } ] } ] })"}});
    EXPECT_FALSE(load());
    // The three are the unknown type in the root, the string for an int, and the unknown id "zz".
    // They lie in two files and two fields of one component, so stopping at a file, an object or a
    // field would give fewer.
    EXPECT_GE(check.errors().size(), 3u) << allErrors();
}

TEST_F(IoLoader, EmptyNamesAndNullsAreFine) {
    write({{"root.json", R"({ "objects": [ { "id": "a", "components": [ { "type": "IoLoaderProbe",
           "picture": "", "target": null, "targetComp": "", "items": [] } ] } ] })"}});
    // Denies all names, so the load can succeed only if an empty picture name counts as no picture
    // instead of being reported as unknown.
    check.pictureExists = [](const std::string&) { return false; };
    ASSERT_TRUE(load()) << allErrors();
    // A null reference and an empty id both mean no target, unlike an id that is given but not
    // found, which is an error.
    EXPECT_EQ(byId("a")->getComponent<IoLoaderProbe>()->target.get(), nullptr);
}
