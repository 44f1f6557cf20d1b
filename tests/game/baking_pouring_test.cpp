// The pouring bowl on a hand-built table: docking on the mould only, the stream and the cup
// in twenty steps each (the cup only once the stream is full), the tilt back, the glide home,
// the hand-over to the next object of the chain, and the panel's scene check.
#include "engine/SceneLoader.h"
#include "game/baking/PouringBowl.h"
#include "game/baking/PouringScene.h"
#include "tests/game/baking_fixture.h"

namespace {

class PouringTest : public BakingFixture {
protected:
    ToolRig<PouringBowl> r;
    eng::Object* mould = nullptr;
    eng::Object* spot = nullptr;
    eng::Object* next = nullptr;
    ui::Texture* stream = nullptr;
    ui::Texture* cake = nullptr;

    PouringTest() {
        mould = target("Mould", "CakeShaper", rig.table, {200.f, -200.f, 0.f});
        spot = rig.make("Spot", rig.table, {100.f, 100.f, 0.f});
        next = rig.make("NextBowl", rig.table, {});
        next->setActive(false);
        stream = rig.picture("Stream", rig.table, {100.f, -50.f, 0.f});
        stream->setFillAmount(0.f);
        cake = rig.picture("Cake", mould, {});
        cake->setAlpha(0.f);
        r = rig.tool<PouringBowl>("Bowl", {-400.f, -50.f, 0.f}, 1, 0);
        r.box->setEnabled(true);  // the bowl is draggable as the scene sets it up
        r.trigger->setEnabled(true);
        r.comp->Particle = &stream->object();
        r.comp->palcement1 = spot;
        r.comp->cake = cake;
        r.comp->nextBowl = next;
        r.tool->setActive(true);
        frames(1);
    }
    void dock() { r.comp->onTriggerEnter(*mould->getComponent<eng::BoxCollider>()); }
    // Frames until the cup is full, with the stream's and the cup's value after each frame.
    struct Trace {
        std::vector<float> fill, alpha;
    };
    Trace pourUntilFull(double limit = 3.0) {
        Trace t;
        until(
            [&] {
                t.fill.push_back(stream->fillAmount());
                t.alpha.push_back(cake->alpha());
                return r.comp->isFirstCupCompleted;
            },
            limit);
        return t;
    }
    static int changes(const std::vector<float>& v) {
        int n = 0;
        for (size_t i = 1; i < v.size(); ++i) n += v[i] != v[i - 1];
        return n;
    }
};

TEST_F(PouringTest, OnlyTheMouldDocksTheBowlAndPouringStartsAfterTheGlide) {
    r.comp->onTriggerEnter(*rig.otherBox);
    frames(1);
    EXPECT_TRUE(r.ctl->enabled());
    EXPECT_TRUE(r.box->enabled());
    EXPECT_TRUE(r.drag->enabled());
    EXPECT_FALSE(r.comp->isInvoking(&PouringBowl::StartPouring)) << "another tag changes nothing";

    const double t0 = now();
    dock();
    EXPECT_FALSE(r.ctl->enabled());
    EXPECT_FALSE(r.box->enabled());
    EXPECT_FALSE(r.drag->enabled());
    EXPECT_TRUE(r.trigger->enabled()) << "the trigger stays on";
    EXPECT_TRUE(r.rotation(0)->enabled() && r.rotation(0)->forward()) << "the bowl tilts";
    EXPECT_EQ(logCount("bowl"), 0) << "the bowl docks silently";
    const double poured = until([&] { return stream->fillAmount() > 0.f; }, 1.0);
    EXPECT_NEAR(poured, 0.7, 0.02);
    EXPECT_NEAR(r.tool->position().x, 100.f, 0.5f) << "at its pouring spot by then";
    EXPECT_NEAR(r.tool->position().y, 100.f, 0.5f);
    EXPECT_NEAR(now() - t0, 0.7, 0.02);
}

TEST_F(PouringTest, StreamAndCupTakeTwentyStepsEachAndTheCupWaitsForAFullStream) {
    dock();
    const Trace t = pourUntilFull();
    ASSERT_TRUE(r.comp->isFirstCupCompleted);
    EXPECT_EQ(changes(t.fill), 20);
    EXPECT_EQ(changes(t.alpha), 20);
    // The cup's first step comes in the frame the stream fills, never before.
    size_t full = 0;
    while (full < t.fill.size() && !(t.fill[full] > PouringBowl::kFull)) ++full;
    ASSERT_LT(full, t.fill.size());
    for (size_t i = 0; i < full; ++i) EXPECT_EQ(t.alpha[i], 0.f) << "frame " << i;
    EXPECT_NEAR(t.alpha[full], 0.05f, 1e-6f);
    for (size_t i = full + 1; i < t.alpha.size(); ++i)
        EXPECT_NEAR(t.alpha[i] - t.alpha[i - 1], 0.05f, 1e-5f) << "one step a frame, frame " << i;
    EXPECT_GT(cake->alpha(), PouringBowl::kFull);
    EXPECT_TRUE(r.comp->isPArticledFilled);
}

TEST_F(PouringTest, AFullCupTiltsTheBowlBackSendsItHomeAndHandsOnAfterSevenTenths) {
    r.tool->setPosition({-400.f, -50.f, 0.f});
    seconds(1.1);  // the start pose has been copied
    r.ctl->OnPress(false);
    dock();
    pourUntilFull();
    const double full = now();
    EXPECT_FALSE(r.rotation(0)->forward()) << "tilts back";
    EXPECT_TRUE(r.rotation(0)->enabled());
    EXPECT_FALSE(stream->object().activeSelf());
    EXPECT_TRUE(r.ctl->enabled()) << "the spring-back glides it home";
    frames(10);
    EXPECT_LT(r.tool->localPosition.x, 100.f) << "on its way home";
    EXPECT_TRUE(r.tool->activeSelf());
    EXPECT_FALSE(next->activeSelf());
    until([&] { return !r.tool->activeSelf(); }, 1.0);
    EXPECT_NEAR(now() - full, 0.7, 0.02);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_EQ(rig.counter->count, 0) << "the chain goes on through nextBowl, not by a message";
    frames(5);
    EXPECT_NEAR(cake->alpha(), 1.f, 0.01f) << "the cup stays full";
}

// A stream that starts partly filled needs fewer steps; the cup still waits for it.
TEST_F(PouringTest, APartlyFilledStreamNeedsFewerSteps) {
    const struct {
        float start;
        int steps;
    } cases[] = {{0.f, 20}, {0.5f, 10}, {0.9f, 2}, {0.96f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        frames(2);  // the last case's routines take their ending step
        stream->object().setActive(true);
        stream->setFillAmount(c.start);
        cake->setAlpha(0.f);
        r.comp->isPArticledFilled = r.comp->isFirstCupCompleted = false;
        Trace t;
        t.fill.push_back(c.start);
        t.alpha.push_back(0.f);
        r.comp->StartPouring();
        const Trace rest = pourUntilFull();
        t.fill.insert(t.fill.end(), rest.fill.begin(), rest.fill.end());
        t.alpha.insert(t.alpha.end(), rest.alpha.begin(), rest.alpha.end());
        EXPECT_EQ(changes(t.fill), c.steps);
        EXPECT_EQ(changes(t.alpha), 20);
        r.comp->cancelInvoke(&PouringBowl::ActiveNextBowl);
    }
}

// Two pours at once (the bowl docked twice during its glide) still fill one cup: the cup
// grows one step a frame.
TEST_F(PouringTest, ADockingAgainFillsNoSecondCup) {
    dock();
    frames(10);
    dock();  // a second contact during the glide: a second Pour 0.7 s after it
    Trace t = pourUntilFull();
    for (size_t i = 1; i < t.alpha.size(); ++i)
        EXPECT_LE(t.alpha[i] - t.alpha[i - 1], 0.05f + 1e-5f) << "frame " << i;
    EXPECT_EQ(changes(t.alpha), 20);

    // Docking once the cup is full pours nothing more.
    const float fill = stream->fillAmount();
    dock();
    EXPECT_FALSE(r.ctl->enabled()) << "it docks again";
    seconds(0.72);
    EXPECT_EQ(stream->fillAmount(), fill);
    EXPECT_GT(cake->alpha(), PouringBowl::kFull);
    EXPECT_LT(cake->alpha(), 1.01f) << "no second cup";
}

TEST_F(PouringTest, EveryReleaseShowsTheHandHintAgainEvenAfterDocking) {
    r.comp->OnParentPress(r.hint);
    EXPECT_FALSE(r.hint->activeSelf());
    dock();
    r.comp->OnParentRelease(r.hint);
    EXPECT_TRUE(r.hint->activeSelf()) << "gliding";
    seconds(0.8);
    r.comp->OnParentPress(r.hint);
    r.comp->OnParentRelease(r.hint);
    EXPECT_TRUE(r.hint->activeSelf()) << "pouring";
    EXPECT_FALSE(r.comp->isToolDone);
}

TEST_F(PouringTest, ArmingIsEmptyAndActiveNextPraisesAndShowsTheNext) {
    r.box->setEnabled(false);
    r.trigger->setEnabled(false);
    r.ctl->setEnabled(false);
    seconds(1.2);
    EXPECT_FALSE(r.box->enabled()) << "the bowl arms nothing";
    EXPECT_FALSE(r.trigger->enabled());
    EXPECT_FALSE(r.ctl->enabled());
    r.comp->ActiveNext();
    EXPECT_EQ(cues(), (std::vector<std::string>{"awsomeSound0"}));
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(r.tool->activeSelf());
}

TEST_F(PouringTest, TheSceneCheckNamesWhatABowlAndThePanelNeed) {
    r.comp->palcement1 = nullptr;
    r.comp->nextBowl = nullptr;
    r.comp->Particle = spot;  // no picture to grow
    r.comp->cake = nullptr;
    eng::SceneCheck check;
    r.comp->validate(check);
    const std::string all = ::testing::PrintToString(check.errors());
    for (const char* field : {"palcement1", "nextBowl", "Particle", "cake"})
        EXPECT_NE(all.find(field), std::string::npos) << field << " in " << all;

    eng::Object* panel = scene().createObject("Panel");
    auto* pouring = panel->addComponent<PouringScene>();
    eng::SceneCheck panelCheck;
    pouring->validate(panelCheck);
    ASSERT_EQ(panelCheck.errors().size(), 1u);
    EXPECT_NE(panelCheck.errors()[0].find("CakeShaper"), std::string::npos);
    target("Mould", "CakeShaper", panel, {});
    eng::SceneCheck fixed;
    pouring->validate(fixed);
    EXPECT_TRUE(fixed.ok());
}

}  // namespace
