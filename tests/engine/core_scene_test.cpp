// The scene: deferred destroys, template copies with their references remapped, look-ups
// that never see templates, upward messages and scene loads.
#include "tests/engine/core_fixture.h"

using coretest::CoreTest;
using coretest::note;
using Lines = std::vector<std::string>;

namespace {

// Carries one field of each kind a copy has to deal with: plain values, references to objects and
// to components, lists of both, and a binding. Two further members, copiedFrom and awakes, record
// which hooks the engine called on this instance.
class Linker : public eng::Component {
    ENG_COMPONENT(Linker)
public:
    int number = 0;
    std::string text;
    eng::Ref<eng::Object> self, inside, outside;
    eng::Ref<Linker> peer;
    std::vector<eng::Ref<eng::Object>> list;
    std::vector<eng::Ref<Linker>> peers;
    eng::Binding binding;
    const eng::Component* copiedFrom = nullptr;
    int awakes = 0;
    void awake() override { ++awakes; }
    void afterCopy(const eng::Component& source) override { copiedFrom = &source; }
};

// The registered fields are what the copy tests expect to find carried over. copiedFrom and awakes
// are left out, since they are written by the hooks on each instance.
ENG_REGISTER(Linker, eng::Component) {
    r.field("number", &Linker::number);
    r.field("text", &Linker::text);
    r.field("self", &Linker::self);
    r.field("inside", &Linker::inside);
    r.field("outside", &Linker::outside);
    r.field("peer", &Linker::peer);
    r.field("list", &Linker::list);
    r.field("peers", &Linker::peers);
    r.field("binding", &Linker::binding);
}

// A class extending Linker: its base fields are copied too, and look-ups by the base find it.
class LinkerPlus : public Linker {
    ENG_COMPONENT(LinkerPlus)
public:
    float extra = 0.f;
};

ENG_REGISTER(LinkerPlus, Linker) { r.field("extra", &LinkerPlus::extra); }

class Hearer : public eng::Component {
    ENG_COMPONENT(Hearer)
public:
    void Hear() { note(*this, "heard"); }
};

ENG_REGISTER(Hearer, eng::Component) { r.op("Hear", &Hearer::Hear); }

// Exposes sendMessageUpwards to the tests, so that a message can be sent from a chosen object,
// even a hidden one.
class Shouter : public eng::Component {
    ENG_COMPONENT(Shouter)
public:
    void shout() { sendMessageUpwards("Hear"); }
};

ENG_REGISTER(Shouter, eng::Component) {}

// Writes down what the scene looks like during each update, then optionally destroys another
// object. The journal therefore shows whether a destroy is visible to components updated later in
// the same frame.
class Watcher : public eng::Component {
    ENG_COMPONENT(Watcher)
public:
    eng::Ref<eng::Object> doomed;
    void update() override {
        // Noted before the destroy below, so this component's own line shows the counts from
        // before its request.
        note(*this, "children " + std::to_string(object().childCount()) + " tagged " +
                        std::to_string(engine().scene().countWithTag("doomed")));
        // The reference tests false once its object is gone, so the request is not repeated in
        // later frames.
        if (doomed) {
            engine().scene().destroy(doomed.get());
            engine().scene().destroy(doomed.get());  // twice is harmless
        }
    }
    void onDestroy() override { note(*this, "onDestroy"); }
};

ENG_REGISTER(Watcher, eng::Component) {}

class SceneTest : public CoreTest {};

// P updates first and asks for C to be destroyed. C and Q update after it in the same frame and
// must still see one tagged object, and C must still get its own update. Only then does C's
// onDestroy run, once, despite the double request.
TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    eng::Object* parent = scene().createObject("P");
    auto* first = parent->addComponent<Watcher>();
    eng::Object* child = scene().createObject("C");
    child->tag = "doomed";
    child->setParent(parent);
    child->addComponent<Watcher>();
    auto* last = scene().createObject("Q")->addComponent<Watcher>();
    // Q joins P after C did, so it is updated after C and shows the state following the request.
    last->object().setParent(parent);
    first->doomed.reset(child);
    eng::Ref<eng::Object> ref(child);

    frames(1);
    EXPECT_EQ(take(), (Lines{"P#0 children 2 tagged 1", "C#0 children 0 tagged 1", "Q#0 children 0 tagged 1",
                             "C#0 onDestroy"}))
        << "the doomed object is still a child, counted and updated until the frame ends";
    EXPECT_FALSE(ref);
    EXPECT_EQ(parent->childCount(), 1u);
    EXPECT_EQ(scene().countWithTag("doomed"), 0);
    // A null destroy is accepted and changes nothing: the next frame just reports P and Q.
    scene().destroy(nullptr);
    frames(1);
    EXPECT_EQ(take(), (Lines{"P#0 children 1 tagged 0", "Q#0 children 0 tagged 0"}));
}

// A template "Bowl" with a child "Fruit" (two Linkers) and refs to inside and outside.
class TemplateCopyTest : public CoreTest {
protected:
    // Builds references of every direction: from the root to itself, down to the child, out to a
    // live object, and from the child up to the root. Each one needs a different answer when the
    // template is copied.
    TemplateCopyTest() {
        outsider = scene().createObject("Counter");
        bowl = scene().createTemplate("Bowl");
        bowl->id = "bowl";
        bowl->tag = "bowl";
        bowl->localPosition = {10.f, 20.f, 0.f};
        fruit = scene().createTemplate("Fruit");
        fruit->setParent(bowl, false);
        fruit->setActive(false);
        // The derived class is used so that a copy has to carry the fields registered by Linker as
        // well as the one added by LinkerPlus.
        root = bowl->addComponent<LinkerPlus>();
        f0 = fruit->addComponent<Linker>();
        // A second Linker on the same object: finding the right class on the copied child is not
        // enough, the index has to match too. It is also disabled below, which makes the two easy
        // to tell apart.
        f1 = fruit->addComponent<Linker>();
        f1->setEnabled(false);

        root->number = 7;
        root->text = "batter";
        root->extra = 2.5f;
        root->self.reset(bowl);
        root->inside.reset(fruit);
        root->outside.reset(outsider);
        root->peer.reset(f1);
        // Mixes an inside, an outside and a self reference, so remapping has to be decided per
        // element while the order is kept.
        root->list = {eng::Ref<eng::Object>(fruit), eng::Ref<eng::Object>(outsider),
                      eng::Ref<eng::Object>(bowl)};
        // Deliberately in reverse component order, so a copy that merely listed the child's
        // components in sequence would fail.
        root->peers = {eng::Ref<Linker>(f1), eng::Ref<Linker>(f0)};
        root->binding.target.reset(fruit);
        root->binding.arg.reset(outsider);
        root->binding.op = "Hear";
        f0->outside.reset(outsider);
        f0->inside.reset(bowl);
    }
    eng::Object* outsider;
    eng::Object* bowl;
    eng::Object* fruit;
    LinkerPlus* root;
    Linker* f0;
    Linker* f1;
};

// A reference to anything within the copied tree must point at its counterpart in the new tree,
// and a reference to anything else must stay as it is. No frame is run, so the notices checked at
// the end come from instantiate itself.
TEST_F(TemplateCopyTest, CopyRemapsReferencesInsideAndKeepsThoseOutside) {
    eng::Object* copy = scene().instantiate(*bowl);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->name, "Bowl");
    EXPECT_EQ(copy->tag, "bowl");
    // The id is the one label not carried over; name and tag are.
    EXPECT_EQ(copy->id, "");
    EXPECT_EQ(copy->position(), (eng::Vec3{10.f, 20.f, 0.f}));
    ASSERT_EQ(copy->childCount(), 1u);
    eng::Object* cfruit = copy->child(0);
    EXPECT_EQ(cfruit->name, "Fruit");
    // The child's own active flag is copied as false, which is why it gets no awake below.
    EXPECT_FALSE(cfruit->activeSelf());

    auto* c = copy->getComponent<LinkerPlus>();
    ASSERT_NE(c, nullptr);
    auto fruits = cfruit->getComponents<Linker>();
    ASSERT_EQ(fruits.size(), 2u);
    EXPECT_TRUE(fruits[0]->enabled());
    // The enabled flag is copied per component, matching f1 in the template.
    EXPECT_FALSE(fruits[1]->enabled());
    EXPECT_EQ(c->number, 7);
    EXPECT_EQ(c->text, "batter");
    EXPECT_EQ(c->extra, 2.5f);
    EXPECT_EQ(c->self.get(), copy);
    EXPECT_EQ(c->inside.get(), cfruit);
    EXPECT_EQ(c->outside.get(), outsider);
    EXPECT_EQ(c->peer.get(), fruits[1]) << "same index among the copy's components of the class";
    ASSERT_EQ(c->list.size(), 3u);
    EXPECT_EQ(c->list[0].get(), cfruit);
    EXPECT_EQ(c->list[1].get(), outsider);
    EXPECT_EQ(c->list[2].get(), copy);
    ASSERT_EQ(c->peers.size(), 2u);
    EXPECT_EQ(c->peers[0].get(), fruits[1]);
    EXPECT_EQ(c->peers[1].get(), fruits[0]);
    EXPECT_EQ(c->binding.target.get(), cfruit);
    EXPECT_EQ(c->binding.arg.get(), outsider);
    EXPECT_EQ(c->binding.op, "Hear");
    // Remapping also works upwards: the child's reference to the template root becomes one to the
    // copied root.
    EXPECT_EQ(fruits[0]->inside.get(), copy);
    EXPECT_EQ(c->copiedFrom, root);
    // afterCopy receives the matching source component, and it is called even on a disabled
    // component of an inactive object.
    EXPECT_EQ(fruits[1]->copiedFrom, f1);

    EXPECT_EQ(root->self.get(), bowl) << "the template is untouched";
    EXPECT_EQ(root->peer.get(), f1);
    EXPECT_EQ(c->awakes, 1) << "the live copy gets its notices";
    EXPECT_EQ(fruits[0]->awakes, 0) << "its inactive child does not";
    EXPECT_EQ(root->awakes, 0) << "templates never get notices";
}

TEST_F(TemplateCopyTest, TemplatesAreNeverFoundNorCountedNorUpdated) {
    // Rules out the child's inactive flag as the reason it is not found. The look-ups below that
    // pass true ask for inactive objects as well and still come back empty.
    fruit->setActive(true);
    EXPECT_FALSE(bowl->activeInHierarchy());
    EXPECT_EQ(scene().findObjectOfType<Linker>(true), nullptr);
    EXPECT_TRUE(scene().findObjectsOfType<Linker>(true).empty());
    EXPECT_EQ(scene().findByName("Bowl"), nullptr);
    EXPECT_EQ(scene().findWithTag("bowl"), nullptr);
    EXPECT_EQ(scene().countWithTag("bowl"), 0);
    frames(2);
    EXPECT_EQ(f0->awakes, 0);

    eng::Object* copy = scene().instantiate(*bowl);
    EXPECT_EQ(scene().findByName("Bowl"), copy);
    EXPECT_EQ(scene().countWithTag("bowl"), 1);
    EXPECT_EQ(scene().findObjectOfType<Linker>(), copy->getComponent<LinkerPlus>())
        << "derived classes count";
    // The LinkerPlus on the root plus both Linkers on the child, which is active this time. The
    // disabled one counts too, since look-ups go by the object being active.
    EXPECT_EQ(scene().findObjectsOfType<Linker>().size(), 3u);
}

TEST_F(TemplateCopyTest, CopyUnderAParentKeepsItsWorldPlacementWhenAsked) {
    eng::Object* holder = scene().createObject("Holder");
    holder->localPosition = {100.f, 0.f, 0.f};
    holder->localScale = {2.f, 2.f, 1.f};
    eng::Object* kept = scene().instantiate(*bowl, holder, true);
    EXPECT_EQ(kept->parent(), holder);
    // To stay at (10, 20) under a holder at x = 100 with scale 2, the copy needs the local
    // position (-45, 10) and the local scale 0.5.
    EXPECT_EQ(kept->position(), (eng::Vec3{10.f, 20.f, 0.f}));
    EXPECT_EQ(kept->lossyScale(), (eng::Vec3{1.f, 1.f, 1.f}));
    eng::Object* local = scene().instantiate(*bowl, holder, false);
    EXPECT_EQ(local->localPosition, (eng::Vec3{10.f, 20.f, 0.f}));
    // With false the template's values are taken as local ones, so the holder's transform applies:
    // 100 + 2 * 10 = 120 and 2 * 20 = 40.
    EXPECT_EQ(local->position(), (eng::Vec3{120.f, 40.f, 0.f}));
}

// The message climbs from the sender to the root, nearest object first, and each object's
// components hear it in the order they were added.
TEST_F(SceneTest, MessageFromAHiddenSenderReachesItsActiveAncestors) {
    eng::Object* top = scene().createObject("Top");
    top->addComponent<Hearer>();
    eng::Object* mid = scene().createObject("Mid");
    mid->setParent(top);
    mid->addComponent<Hearer>();
    mid->addComponent<Hearer>()->setEnabled(false);
    eng::Object* sender = scene().createObject("Sender");
    sender->setParent(mid);
    auto* shouter = sender->addComponent<Shouter>();
    // Added after the Shouter, so it is component 1 and appears as Sender#1 once the object is
    // active.
    sender->addComponent<Hearer>();
    sender->setActive(false);

    shouter->shout();
    EXPECT_EQ(take(), (Lines{"Mid#0 heard", "Mid#1 heard", "Top#0 heard"}))
        << "disabled components hear too; the hidden sender's own object is skipped";
    sender->setActive(true);
    shouter->shout();
    EXPECT_EQ(take(), (Lines{"Sender#1 heard", "Mid#0 heard", "Mid#1 heard", "Top#0 heard"}));
}

// The components are added in a different order from the one expected back, inHidden before inA,
// so the result must come from the hierarchy: A, then its child Hidden, then B.
TEST_F(SceneTest, FindByTypeFollowsHierarchyOrderAndSkipsInactiveUnlessAsked) {
    eng::Object* a = scene().createObject("A");
    eng::Object* hidden = scene().createObject("Hidden");
    hidden->setParent(a);
    hidden->setActive(false);
    auto* inHidden = hidden->addComponent<Linker>();
    auto* inA = a->addComponent<LinkerPlus>();
    auto* inB = scene().createObject("B")->addComponent<Linker>();
    EXPECT_EQ(scene().findObjectsOfType<Linker>(), (std::vector<Linker*>{inA, inB}));
    EXPECT_EQ(scene().findObjectsOfType<Linker>(true), (std::vector<Linker*>{inA, inHidden, inB}));
    EXPECT_EQ(scene().findObjectOfType<LinkerPlus>(), inA);
    // Look-up by name skips inactive objects as well.
    EXPECT_EQ(scene().findByName("Hidden"), nullptr);
}

// Unlike destroy(), load does not wait for the end of a frame. No frame is run here, so the
// journal holds nothing but the onDestroy notice.
TEST_F(SceneTest, LoadDestroysRootsAtOnceExceptThoseKeptAcrossLoads) {
    eng::Object* kept = scene().createObject("Kept");
    kept->dontDestroyOnLoad = true;
    // Would write its own onDestroy line if the kept object were destroyed by the load.
    kept->addComponent<Watcher>();
    eng::Ref<eng::Object> gone(scene().createObject("Gone"));
    gone->addComponent<Watcher>();
    bool built = false;
    scene().load([&](eng::Scene& s) {
        // Checked inside the callback, because the order matters: old roots go first, then the
        // builder fills the scene.
        EXPECT_FALSE(gone) << "gone before the new scene is built";
        built = true;
        s.createObject("New");
    });
    EXPECT_TRUE(built);
    EXPECT_EQ(take(), Lines{"Gone#0 onDestroy"});
    ASSERT_EQ(scene().roots().size(), 2u);
    // The kept root stays ahead of the newly created one.
    EXPECT_EQ(scene().roots()[0].get(), kept);
    EXPECT_EQ(scene().roots()[1]->name, "New");
}

}  // namespace
