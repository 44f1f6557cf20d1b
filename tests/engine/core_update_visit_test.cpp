// The frame's update visit skips classes that keep Component's empty update(): a class is
// known to update when it, or any base between it and Component, overrides update(), and
// every such component is still updated, in hierarchy order.
#include "engine/BoxCollider.h"
#include "engine/RegistryBuilderImpl.h"
#include "tests/engine/core_fixture.h"

using coretest::CoreTest;
using coretest::note;
using Lines = std::vector<std::string>;

namespace {

class VisitQuiet : public eng::Component {
    ENG_COMPONENT(VisitQuiet)
public:
    void start() override { note(*this, "start"); }
};
ENG_REGISTER(VisitQuiet, eng::Component) {}

class VisitOwn : public eng::Component {
    ENG_COMPONENT(VisitOwn)
public:
    void update() override { note(*this, "own update"); }
};
ENG_REGISTER(VisitOwn, eng::Component) {}

// A registered base that updates, and a class of it that adds nothing.
class VisitMid : public eng::Component {
    ENG_COMPONENT(VisitMid)
public:
    void update() override { note(*this, "base update"); }
};
ENG_REGISTER_ABSTRACT(VisitMid, eng::Component) {}

class VisitMidLeaf : public VisitMid {
    ENG_COMPONENT(VisitMidLeaf)
};
ENG_REGISTER(VisitMidLeaf, VisitMid) {}

// A plain C++ base between the class and Component, known to no registry.
class VisitPlainBase : public eng::Component {
public:
    void update() override { note(*this, "plain base update"); }
};

class VisitPlainLeaf : public VisitPlainBase {
    ENG_COMPONENT(VisitPlainLeaf)
};
ENG_REGISTER(VisitPlainLeaf, eng::Component) {}

// Classes of the classes above: one of the quiet one stays quiet, one of an updating one
// updates, and one that overrides again runs its own.
class VisitQuietLeaf : public VisitQuiet {
    ENG_COMPONENT(VisitQuietLeaf)
};
ENG_REGISTER(VisitQuietLeaf, VisitQuiet) {}

class VisitOwnLeaf : public VisitOwn {
    ENG_COMPONENT(VisitOwnLeaf)
};
ENG_REGISTER(VisitOwnLeaf, VisitOwn) {}

class VisitOverLeaf : public VisitMid {
    ENG_COMPONENT(VisitOverLeaf)
public:
    void update() override { note(*this, "leaf update"); }
};
ENG_REGISTER(VisitOverLeaf, VisitMid) {}

TEST_F(CoreTest, ClassesKnowWhetherTheyUpdate) {
    struct Case {
        const eng::ClassInfo& info;
        bool updates;
    };
    const Case cases[] = {
        {VisitQuietLeaf::staticClass(), false}, {eng::BoxCollider::staticClass(), false},
        {VisitOwn::staticClass(), true},        {VisitOwnLeaf::staticClass(), true},
        {VisitMid::staticClass(), true},        {VisitMidLeaf::staticClass(), true},
        {VisitPlainLeaf::staticClass(), true},  {VisitOverLeaf::staticClass(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.info.updates, c.updates) << c.info.name;
}

TEST_F(CoreTest, EveryUpdatingComponentIsUpdatedInHierarchyOrder) {
    eng::Object* a = scene().createObject("A");
    a->addComponent<VisitQuiet>();
    a->addComponent<VisitMidLeaf>();
    eng::Object* child = scene().createObject("C");
    child->setParent(a);
    child->addComponent<VisitPlainLeaf>();
    child->addComponent<VisitQuietLeaf>();
    eng::Object* b = scene().createObject("B");
    b->addComponent<VisitOverLeaf>();
    b->addComponent<VisitOwnLeaf>();
    b->addComponent<VisitOwn>();
    b->addComponent<eng::BoxCollider>();
    frames(1);
    EXPECT_EQ(take(), (Lines{"A#0 start", "C#1 start", "A#1 base update", "C#0 plain base update",
                             "B#0 leaf update", "B#1 own update", "B#2 own update"}));
    frames(1);
    EXPECT_EQ(take(), (Lines{"A#1 base update", "C#0 plain base update", "B#0 leaf update", "B#1 own update",
                             "B#2 own update"}));
}

}  // namespace
