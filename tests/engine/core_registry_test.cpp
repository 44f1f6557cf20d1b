// The class registry: field kinds deduced from member types, scene values read and rendered,
// bad values refused with a reason, operations by name, and look-ups through the bases.
#include <limits>
#include <map>

#include "tests/engine/core_fixture.h"

using coretest::CoreTest;

// Small component classes are registered here and then used through the registry: JSON goes into a
// field by its name and is rendered back, and operations are called by name with a shared set of
// arguments. The RegistryTest fixture provides two objects, a component to work on and a resolver
// that turns scene ids into those objects. The tests after that check values and placement: how
// floats are rendered, how rotations convert and combine, and how world transforms follow the
// parents, also after a cached read. The last one checks the log.
enum class Speed { Slow, Fast = 5 };

// Has to stand before the registration of Fielded, because a specialization must be declared
// before the first use that would instantiate the general template.
template <>
struct eng::EnumTraits<Speed> {
    static const eng::EnumInfo& info() {
        // The values leave a gap, so the number 3 has to be refused although it lies between two
        // valid ones. The static is built on the first call and shared by later ones.
        static const eng::EnumInfo e{{{"Slow", 0}, {"Fast", 5}}};
        return e;
    }
};

namespace {

// Has a member for each field kind the tests look at, and one operation for each argument
// signature.
class Fielded : public eng::Component {
    ENG_COMPONENT(Fielded)
public:
    bool flag = false;
    int count = 0;
    float amount = 0.f;
    std::string text;
    eng::Vec3 pos;
    eng::Quat turn;
    Speed speed = Speed::Slow;
    eng::PictureName picture;
    eng::ClipName clip;
    eng::Ref<eng::Object> target;
    eng::Ref<Fielded> next;  // a reference to its own class
    eng::Binding binding;
    std::vector<int> counts;
    std::vector<eng::Ref<eng::Object>> targets;
    std::vector<eng::PictureName> pictures;

    // Not registered as a field: the operations write here what they were called with, so a test
    // can check the arguments that arrived.
    std::vector<std::string> calls;
    void Plain() { calls.push_back("Plain"); }
    void WithObject(eng::Object* o) { calls.push_back("WithObject " + (o ? o->name : "null")); }
    void WithFlag(bool b) { calls.push_back(std::string("WithFlag ") + (b ? "true" : "false")); }
    void WithNumber(int n) { calls.push_back("WithNumber " + std::to_string(n)); }
    void WithBoth(eng::Object* o, int n) { calls.push_back("WithBoth " + o->name + " " + std::to_string(n)); }
};

// Only names and member pointers are given. The kind follows from the member's type, so changing a
// member's type also changes which scene values the field accepts.
ENG_REGISTER(Fielded, eng::Component) {
    r.field("flag", &Fielded::flag)
        .field("count", &Fielded::count)
        .field("amount", &Fielded::amount)
        .field("text", &Fielded::text)
        .field("pos", &Fielded::pos)
        .field("turn", &Fielded::turn)
        .field("speed", &Fielded::speed)
        .field("picture", &Fielded::picture)
        .field("clip", &Fielded::clip)
        .field("target", &Fielded::target)
        .field("next", &Fielded::next)
        .field("binding", &Fielded::binding)
        .field("counts", &Fielded::counts)
        .field("targets", &Fielded::targets)
        .field("pictures", &Fielded::pictures);
    // The signature is likewise taken from the method's parameters, and it decides which of the
    // call's arguments are passed on.
    r.op("Plain", &Fielded::Plain)
        .op("WithObject", &Fielded::WithObject)
        .op("WithFlag", &Fielded::WithFlag)
        .op("WithNumber", &Fielded::WithNumber)
        .op("WithBoth", &Fielded::WithBoth);
}

class AbstractPanel : public eng::Component {
    ENG_COMPONENT(AbstractPanel)
public:
    int shown = 0;
    virtual void open() = 0;
    // A plain method that calls the virtual one, so the operation registered on the base reaches
    // the derived class's open().
    void Open() { open(); }
};

// Registers the class for look-ups and inheritance but without a factory, so it can be found by
// name yet not added to an object.
ENG_REGISTER_ABSTRACT(AbstractPanel, eng::Component) {
    r.field("shown", &AbstractPanel::shown);
    r.op("Open", &AbstractPanel::Open);
}

class MenuPanel : public AbstractPanel {
    ENG_COMPONENT(MenuPanel)
public:
    int items = 0;
    // Raises the field inherited from the base, which lets a test see that the call got through.
    void open() override { ++shown; }
};

ENG_REGISTER(MenuPanel, AbstractPanel) { r.field("items", &MenuPanel::items); }

struct MapResolver : eng::RefResolver {
    std::map<std::string, eng::Object*> ids;
    // An unknown id gives null, and the field's reader turns that into the "unknown id" error.
    eng::Object* resolve(const std::string& ref) override {
        auto it = ids.find(ref);
        return it == ids.end() ? nullptr : it->second;
    }
};

class RegistryTest : public CoreTest {
protected:
    RegistryTest() {
        a = scene().createObject("Apple");
        b = scene().createObject("Banana");
        // Fielded goes on Banana alone, so a reference to that class succeeds for id "b" and fails
        // for "a", which exists but has no such component.
        subject = b->addComponent<Fielded>();
        // The ids differ from the object names on purpose: a field set from "a" renders as
        // "Apple", which shows that the object was looked up and the text not just kept.
        ids.ids = {{"a", a}, {"b", b}};
    }
    // Sets `field` from `value`; returns the rendered field, or "error: ..." when refused.
    std::string set(const std::string& field, const eng::Json& value) {
        const eng::FieldInfo* f = Fielded::staticClass().findField(field);
        if (!f) return "no field";
        std::string error;
        // The reason is filled in by the field when it refuses the value, and the resolver is
        // needed for references, also those inside arrays and bindings.
        if (!f->set(*subject, value, ids, error)) return "error: " + error;
        return f->get(*subject).dump();
    }
    eng::Object* a;
    eng::Object* b;
    Fielded* subject;
    MapResolver ids;
};

TEST_F(RegistryTest, FieldKindsAreDeducedFromMemberTypes) {
    const eng::ClassInfo& cls = Fielded::staticClass();
    using K = eng::FieldKind;
    // The two remaining arrays, targets and pictures, are checked below by the kind of their
    // elements.
    const std::pair<const char*, K> kinds[] = {
        {"flag", K::Bool},   {"count", K::Int},        {"amount", K::Float},      {"text", K::String},
        {"pos", K::Vec3},    {"turn", K::Quat},        {"speed", K::Enum},        {"picture", K::Picture},
        {"clip", K::Clip},   {"target", K::ObjectRef}, {"next", K::ComponentRef}, {"binding", K::Binding},
        {"counts", K::Array}};
    for (auto& [name, kind] : kinds) {
        const eng::FieldInfo* f = cls.findField(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->kind, kind) << name;
    }
    EXPECT_EQ(cls.findField("next")->refClass, "Fielded");
    EXPECT_EQ(cls.findField("targets")->element, K::ObjectRef);
    EXPECT_EQ(cls.findField("pictures")->element, K::Picture);
    EXPECT_NE(cls.findField("speed")->enumInfo, nullptr);
}

TEST_F(RegistryTest, SceneValuesAreReadOrRefusedWithAReason) {
    // Banana now holds two Fielded components, and the reference by id "b" must still be accepted.
    b->addComponent<Fielded>();
    struct Case {
        const char* field;
        eng::Json value;
        std::string rendered;  // or "error: ..." (a prefix of the message)
    };
    // Numbers are taken by value, not by how they are written: 4.0 is a whole number, 2.5 is not,
    // and 1e12 is whole but too large for a 32-bit int. Two coordinates leave z at 0, a lone
    // number for a rotation means degrees about z, and the enum value 5 reads back as its name. An
    // error in an array starts with the index of the bad element, counted from 0.
    const Case cases[] = {
        {"flag", true, "true"},
        {"flag", 1, "error: expected true or false, not 1"},
        {"count", 3, "3"},
        {"count", 4.0, "4"},
        {"count", 2.5, "error: expected a whole number, not 2.5"},
        {"count", "3", "error: expected a whole number, not \"3\""},
        {"count", 1e12, "error: expected a whole number"},
        {"amount", 0.5, "0.5"},
        {"amount", 0.1, "0.1"},
        {"amount", "x", "error: expected a number, not \"x\""},
        {"text", "hello", "\"hello\""},
        {"text", 5, "error: expected a string, not 5"},
        {"pos", {1, 2}, "[1.0,2.0,0.0]"},
        {"pos", {1, 2, 3}, "[1.0,2.0,3.0]"},
        {"pos", {-0.3, 2.5}, "[-0.3,2.5,0.0]"},
        {"pos", {1}, "error: expected [x, y] or [x, y, z] numbers"},
        {"turn", 90, "[0.0,0.0,90.0]"},
        {"turn", "up", "error: expected degrees about z"},
        {"speed", "Fast", "\"Fast\""},
        {"speed", 5, "\"Fast\""},
        {"speed", 3, "error: expected one of Slow, Fast, not 3"},
        {"speed", "Medium", "error: expected one of Slow, Fast, not \"Medium\""},
        {"picture", "0", "\"0\""},
        {"picture", 7, "\"7\""},
        {"clip", "buttonClickSound", "\"buttonClickSound\""},
        {"target", "a", "\"Apple\""},
        {"target", nullptr, "null"},
        {"target", "", "null"},
        {"target", "zz", "error: unknown id 'zz'"},
        {"target", 3, "error: expected an object id, not 3"},
        {"next", "b", "\"Banana\""},
        {"next", "a", "error: object 'a' has no Fielded component"},
        {"next", "zz", "error: unknown id 'zz'"},
        {"counts", {1, 2, 3}, "[1,2,3]"},
        {"counts", {1, "x"}, "error: [1]: expected a whole number"},
        {"counts", 4, "error: expected an array, not 4"},
        {"targets", {"a", nullptr, "b"}, "[\"Apple\",null,\"Banana\"]"},
        {"targets", {"a", "zz"}, "error: [1]: unknown id 'zz'"},
        {"binding",
         {{"event", "press"}, {"target", "a"}, {"component", "Fielded"}, {"op", "Plain"}, {"number", 2}},
         R"({"arg":null,"component":"Fielded","event":"press","number":2,"op":"Plain","target":"Apple"})"},
        {"binding", {{"target", "zz"}}, "error: target: unknown id 'zz'"},
        {"binding", {{"ops", "Plain"}}, "error: unknown binding key 'ops'"},
        {"binding", "Plain", "error: expected a binding object"},
    };
    for (const Case& c : cases) {
        const std::string got = set(c.field, c.value);
        // Finding the prefix at position 0 marks an expected refusal. Then only as much of the
        // message is compared as the case spells out, so "expected a whole number" also matches
        // when the offending value follows it.
        if (c.rendered.rfind("error: ", 0) == 0)
            EXPECT_EQ(got.substr(0, c.rendered.size()), c.rendered) << c.field << " = " << c.value.dump();
        else
            EXPECT_EQ(got, c.rendered) << c.field << " = " << c.value.dump();
    }
}

TEST_F(RegistryTest, RefusedValuesLeaveTheFieldAsItWas) {
    EXPECT_EQ(set("counts", {4, 5}), "[4,5]");
    // The first element is valid and the second is not, so storing elements as they are read would
    // leave a 1 in the field. The old {4, 5} must survive whole.
    EXPECT_EQ(set("counts", {1, "x"}).substr(0, 6), "error:");
    EXPECT_EQ(subject->counts, (std::vector<int>{4, 5}));
    EXPECT_EQ(Fielded::staticClass().findField("counts")->size(*subject), 2u);
    // A field that is not an array reports size 0.
    EXPECT_EQ(Fielded::staticClass().findField("count")->size(*subject), 0u);
}

TEST_F(RegistryTest, RenderedReferencesFollowTheirTargetsLife) {
    set("target", "a");
    set("next", "b");
    const eng::FieldInfo* f = Fielded::staticClass().findField("target");
    // Destruction waits for the end of the frame, so the reference renders the name until then and
    // null afterwards, without anyone clearing the field.
    scene().destroy(a);
    EXPECT_EQ(f->get(*subject).dump(), "\"Apple\"") << "still there until the frame ends";
    frames(1);
    EXPECT_EQ(f->get(*subject).dump(), "null");
    int slots = 0;
    // The three new references are empty but must be visited all the same: 1 + 1 + 2 + 3 makes 7
    // slots, and fields without references add none.
    subject->targets.resize(3);
    for (auto* field : Fielded::staticClass().allFields())
        field->forEachRef(*subject, [&](eng::RefBase&) { ++slots; });
    EXPECT_EQ(slots, 1 + 1 + 2 + 3) << "target, next, the binding's two and every array element";
}

TEST_F(RegistryTest, OperationsTakeTheirArgumentsBySignature) {
    const eng::ClassInfo& cls = Fielded::staticClass();
    using S = eng::OpInfo::Sig;
    const std::pair<const char*, S> sigs[] = {{"Plain", S::None},
                                              {"WithObject", S::Object},
                                              {"WithFlag", S::Bool},
                                              {"WithNumber", S::Int},
                                              {"WithBoth", S::ObjectInt}};
    // The same arguments serve every call: WithNumber takes the 4 and leaves the object and the
    // flag alone, while WithBoth takes the object and the 4.
    eng::OpArgs args{a, true, 4};
    for (auto& [name, sig] : sigs) {
        const eng::OpInfo* op = cls.findOp(name);
        ASSERT_NE(op, nullptr) << name;
        EXPECT_EQ(op->sig, sig) << name;
        op->call(*subject, args);
    }
    EXPECT_EQ(subject->calls, (std::vector<std::string>{"Plain", "WithObject Apple", "WithFlag true",
                                                        "WithNumber 4", "WithBoth Apple 4"}));
    EXPECT_EQ(cls.findOp("Nope"), nullptr);
}

TEST_F(RegistryTest, ClassesAreKnownByNameWithTheirBases) {
    const eng::ClassInfo* menu = eng::Registry::instance().find("MenuPanel");
    const eng::ClassInfo* panel = eng::Registry::instance().find("AbstractPanel");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(panel, nullptr);
    // Compares addresses: there is one description per class, so the look-up by name and
    // staticClass() must return the same one.
    EXPECT_EQ(menu, &MenuPanel::staticClass());
    EXPECT_EQ(eng::Registry::instance().find("Component"), &eng::Component::staticClass());
    EXPECT_EQ(eng::Registry::instance().find("Nope"), nullptr);
    EXPECT_TRUE(menu->isA(*panel));
    EXPECT_TRUE(menu->isA(eng::Component::staticClass()));
    EXPECT_FALSE(panel->isA(*menu));
    EXPECT_FALSE(panel->make) << "abstract classes have no factory";
    // The derived class finds the base's own entry, not a copy of it.
    EXPECT_EQ(menu->findField("shown"), panel->findField("shown"));
    auto all = menu->allFields();
    // One field from AbstractPanel and one from MenuPanel; Component itself adds none.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "shown") << "base fields first";

    eng::Object* o = scene().createObject("Menu");
    eng::Component* c = o->addComponent(*menu);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(&c->classInfo(), menu);
    // The operation is found through the base and ends in MenuPanel::open(), which takes shown
    // from 0 to 1.
    menu->findOp("Open")->call(*c, {});
    EXPECT_EQ(static_cast<MenuPanel*>(c)->shown, 1);
    // Asking for the base class finds a component of a derived one.
    EXPECT_EQ(o->getComponent(*panel), c);
    // Adding an abstract class gives null and a log line, not an exception.
    EXPECT_EQ(o->addComponent(*panel), nullptr);
    EXPECT_EQ(logged("Component AbstractPanel cannot be added to 'Menu': the class is abstract"), 1);
}

TEST(FloatJson, FloatsReadAsTheirShortestDecimalAndNonNumbersAsNull) {
    const float inf = std::numeric_limits<float>::infinity();
    // Widening 0.1f to double would print 0.10000000149011612, so the digits must be chosen for
    // the float: 0.33333334 is enough to read the same third back. Negative zero loses its sign,
    // and infinities and NaN become null because JSON has no numbers for them.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},    {0.3f, "0.3"},
        {-2.5f, "-2.5"},  {1.f / 3.f, "0.33333334"},
        {-0.f, "0.0"},    {16777216.f, "16777216.0"},
        {1e-7f, "1e-07"}, {inf, "null"},
        {-inf, "null"},   {std::numeric_limits<float>::quiet_NaN(), "null"},
    };
    for (auto& [value, json] : cases) EXPECT_EQ(eng::floatJson(value).dump(), json) << value;
}

TEST(Rotation, EulerAnglesRoundTrip) {
    // The last case is the one that turns about all three axes, so it alone shows whether both
    // conversions agree on the order of the axes.
    const eng::Vec3 cases[] = {{0, 0, 0},   {0, 0, 90}, {0, 0, -90}, {0, 0, 45},
                               {0, 0, 179}, {30, 0, 0}, {0, 40, 0},  {10, 20, 30}};
    for (const eng::Vec3& e : cases) {
        const eng::Vec3 back = eng::Quat::fromEuler(e).toEuler();
        EXPECT_NEAR(back.x, e.x, 1e-3) << e.x << " " << e.y << " " << e.z;
        EXPECT_NEAR(back.y, e.y, 1e-3) << e.x << " " << e.y << " " << e.z;
        EXPECT_NEAR(back.z, e.z, 1e-3) << e.x << " " << e.y << " " << e.z;
    }
    EXPECT_NEAR(eng::Quat::fromEuler({0, 0, 270}).toEuler().z, -90.f, 1e-3)
        << "angles read back in -180..180";
    const eng::Vec3 v = eng::Quat::fromEuler({0, 0, 90}).rotate({1, 0, 0});
    EXPECT_NEAR(v.x, 0.f, 1e-6);
    EXPECT_NEAR(v.y, 1.f, 1e-6) << "a positive z turn is counter-clockwise with y up";
    // Both turns are about z, so they add up to 90 whichever of the two is applied first.
    const eng::Quat q = eng::Quat::fromEuler({0, 0, 30}) * eng::Quat::fromEuler({0, 0, 60});
    EXPECT_NEAR(q.toEuler().z, 90.f, 1e-3);
}

TEST_F(CoreTest, WorldPlacementGoesThroughTheParents) {
    eng::Object* parent = scene().createObject("Tray");
    parent->localPosition = {100.f, 0.f, 0.f};
    parent->localRotation = eng::Quat::fromEuler({0, 0, 90});
    parent->localScale = {2.f, 2.f, 1.f};
    eng::Object* child = scene().createObject("Cake");
    // With false the local values are kept and the world placement changes; with true, further
    // down, it is the other way round.
    child->setParent(parent, false);
    child->localPosition = {10.f, 0.f, 0.f};
    EXPECT_NEAR(child->position().x, 100.f, 1e-4);
    // The parent's scale comes first, then its turn, then its position: (10, 0) doubles to (20,
    // 0), turns to (0, 20) and moves to (100, 20).
    EXPECT_NEAR(child->position().y, 20.f, 1e-4);
    EXPECT_NEAR(child->rotation().toEuler().z, 90.f, 1e-3);
    EXPECT_EQ(child->lossyScale(), (eng::Vec3{2.f, 2.f, 1.f}));

    child->setPosition({90.f, -4.f, 0.f});
    // The same steps undone in reverse: (90, -4) less (100, 0) is (-10, -4), turned back by 90
    // degrees it is (-4, 10), and halved it is (-2, 5).
    EXPECT_NEAR(child->localPosition.x, -2.f, 1e-4);
    EXPECT_NEAR(child->localPosition.y, 5.f, 1e-4);
    const eng::Vec3 w = child->toWorld({1.f, 0.f, 0.f});
    const eng::Vec3 back = child->toLocal(w);
    EXPECT_NEAR(back.x, 1.f, 1e-4);
    EXPECT_NEAR(back.y, 0.f, 1e-4);

    child->setParent(nullptr, true);  // keeps its world placement
    // Without a parent, local and world placement are the same, so the child takes over the
    // position and also the scale of 2 it had from the tray.
    EXPECT_NEAR(child->localPosition.x, 90.f, 1e-4);
    EXPECT_NEAR(child->localPosition.y, -4.f, 1e-4);
    EXPECT_EQ(child->localScale, (eng::Vec3{2.f, 2.f, 1.f}));
    child->setParent(parent, true);
    EXPECT_NEAR(child->position().x, 90.f, 1e-4);
    EXPECT_NEAR(child->position().y, -4.f, 1e-4);
}

// World transforms are cached per object: whatever changes on the chain after a read, the
// next read must match the transform worked out afresh from the local values.
TEST_F(CoreTest, CachedWorldPlacementFollowsEveryChangeOnTheChain) {
    struct Chain {
        eng::Object *top, *mid, *leaf, *other;
    };
    // The reference result, worked out without the cache: it climbs from the object to the root
    // and applies each parent's scale, turn and position in that order. The parent's rotation goes
    // on the left of the product, since it is applied after the child's.
    auto fresh = [](const eng::Object& o, eng::Vec3& pos, eng::Quat& rot, eng::Vec3& scale) {
        pos = o.localPosition;
        rot = o.localRotation;
        scale = o.localScale;
        for (const eng::Object* p = o.parent(); p; p = p->parent()) {
            pos = p->localPosition + p->localRotation.rotate(p->localScale.scaled(pos));
            rot = p->localRotation * rot;
            scale = p->localScale.scaled(scale);
        }
    };
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the chain is
        // passed in.
        void (*change)(Chain&);
    };
    // Some cases write the local values directly and others go through setParent or setPosition.
    // The changes sit at different heights, so a leaf that watches just its own values or its
    // direct parent would fail.
    const Case cases[] = {
        {"the leaf moves", [](Chain& c) { c.leaf->localPosition.x += 7.f; }},
        {"the parent turns",
         [](Chain& c) {
             c.mid->localRotation = eng::Quat::fromEuler({0, 0, 30});
         }},
        {"the grandparent moves",
         [](Chain& c) {
             c.top->localPosition = {-40.f, 12.f, 0.f};
         }},
        {"the grandparent scales", [](Chain& c) { c.top->localScale.y = -3.f; }},
        {"the leaf gets a new parent", [](Chain& c) { c.leaf->setParent(c.other, false); }},
        {"the parent becomes a root", [](Chain& c) { c.mid->setParent(nullptr, false); }},
        {"the leaf is placed in the world",
         [](Chain& c) {
             c.leaf->setPosition({3.f, 4.f, 0.f});
         }},
        {"nothing changes", [](Chain&) {}},
    };
    for (const Case& k : cases) {
        // Each case gets a chain of its own, so a change does not carry over into the next.
        Chain c{scene().createObject("Top"), scene().createObject("Mid"), scene().createObject("Leaf"),
                scene().createObject("Other")};
        c.mid->setParent(c.top, false);
        c.leaf->setParent(c.mid, false);
        c.top->localPosition = {100.f, 0.f, 0.f};
        c.top->localRotation = eng::Quat::fromEuler({0, 0, 90});
        c.mid->localScale = {2.f, 2.f, 1.f};
        // Before any change the leaf is at (90, 20) in the world: (10, 5) doubles to (20, 10),
        // turns to (-10, 20) and moves by (100, 0). With 7 added to its local x it must read (90,
        // 34).
        c.leaf->localPosition = {10.f, 5.f, 0.f};
        c.other->localPosition = {0.f, -50.f, 0.f};
        (void)c.leaf->position();  // the cache is filled
        (void)c.leaf->toWorld({1.f, 1.f, 0.f});
        k.change(c);
        eng::Vec3 pos, scale;
        eng::Quat rot;
        // Worked out after the change and from local values alone, so a stale cache cannot leak
        // into what is expected.
        fresh(*c.leaf, pos, rot, scale);
        EXPECT_NEAR(c.leaf->position().x, pos.x, 1e-3) << k.what;
        EXPECT_NEAR(c.leaf->position().y, pos.y, 1e-3) << k.what;
        EXPECT_NEAR(c.leaf->rotation().toEuler().z, rot.toEuler().z, 1e-3) << k.what;
        EXPECT_EQ(c.leaf->lossyScale(), scale) << k.what;
        const eng::Vec3 w = c.leaf->toWorld({1.f, 0.f, 0.f});
        // A point takes the same path as the object: scaled, turned, then moved by the world
        // position.
        const eng::Vec3 expected = pos + rot.rotate(scale.scaled({1.f, 0.f, 0.f}));
        EXPECT_NEAR(w.x, expected.x, 1e-3) << k.what;
        EXPECT_NEAR(w.y, expected.y, 1e-3) << k.what;
    }
}

TEST(EngineLog, LinesAreKeptAndEchoedWithTheirLevel) {
    eng::Log log;
    testing::internal::CaptureStderr();
    log.info("Game started");
    log.warning("slow");
    log.error("bad");
    // Turning the echo off stops the printing, not the keeping: the fourth line is missing from
    // the captured text but still counts, which gives two "bad" and four lines in all.
    log.echo = false;
    log.error("bad");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] Game started\n[warning] slow\n[error] bad\n");
    EXPECT_EQ(log.count("bad"), 2);
    ASSERT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.lines()[1].level, eng::LogLevel::Warning);
}

}  // namespace
