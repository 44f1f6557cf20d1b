// The mixing tools on hand-built rigs: arming, hand hint, docking, their timed steps, the
// exact step counts of pouring and mixing, and the hand-over to the table.
#include <cmath>
#include <functional>

#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/mixing/BowlFruit.h"
#include "game/mixing/Egg.h"
#include "game/mixing/Mixture.h"
#include "game/mixing/PourTool.h"
#include "tests/game/mixing_fixture.h"
#include "tests/game/mixing_rig.h"
#include "ui/FrameAnimation.h"

// Takes the mixing tools through their timed chains in game time and checks when the steps land,
// what they change and which sounds they make. ToolTest holds the rig; the fixtures built on it
// wire one tool's references in SetUp and then arm it, since the box and trigger of an unarmed
// tool are still off. The tests then call dock, poll with until for the next visible change and
// measure the time between changes. Hand-overs are read from the counter registered here, which
// answers to the name ActiveNextITem.
ENG_REGISTER(HandOverCounter, eng::Component) { r.op("ActiveNextITem", &HandOverCounter::ActiveNextITem); }

namespace {

class ToolTest : public MixingFixture {
protected:
    // Built from the base fixture's scene, which exists by then because the base part of the
    // object is constructed first.
    MixingRig rig{scene()};

    // Runs frames until `done` holds (at most `limit` seconds); the game time it took.
    double until(const std::function<bool()>& done, double limit = 20.0) {
        // The condition is tested before the first frame, so one that already holds costs no game
        // time. Running into the limit is not reported, so callers have to check the state or the
        // time themselves.
        const double begin = now();
        while (!done() && now() - begin < limit) frames(1);
        return now() - begin;
    }
    // Shows the tool as the table does and waits until it is armed.
    template <class T>
    void showAndArm(const ToolRig<T>& r) {
        r.tool->setActive(true);
        // The extra 0.05 s puts the clock safely past the arming step at one second, so that
        // callers find the controller, box and trigger on.
        seconds(1.05);
    }
    // Drops the tool on the bowl and waits for the contact; returns the time of docking.
    template <class T>
    double dock(const ToolRig<T>& r) {
        // Contact is recognised by the controller going off, so the tool must be armed first: with
        // the controller already off the wait would return without running a frame. Later times in
        // the tests are measured from the value returned here.
        rig.dropOnBowl(r);
        until([&] { return !r.ctl->enabled(); }, 0.2);
        return now();
    }
};

// ---- the common pattern -------------------------------------------------------------------

TEST_F(ToolTest, ArmingComesOneSecondAfterTheToolIsFirstShown) {
    // The last two arguments are the numbers of rotation and position tweens on the rig. With 1
    // and 3, rotation(0) and position(0) to position(2) exist.
    auto r = rig.tool<Milk>("Milk", {400.f, -100.f, 0.f}, 1, 3);
    r.tool->setActive(true);
    // The checks at 0.95 s and 1.05 s bracket the one-second delay: nothing is on just before it,
    // everything is on just after.
    seconds(0.95);
    EXPECT_FALSE(r.box->enabled());
    EXPECT_FALSE(r.trigger->enabled());
    EXPECT_FALSE(r.comp->isToolDone);
    seconds(0.1);
    EXPECT_TRUE(r.ctl->enabled());
    EXPECT_TRUE(r.box->enabled());
    EXPECT_TRUE(r.trigger->enabled());
    EXPECT_EQ(r.ctl->startPos, (eng::Vec3{400.f, -100.f, 0.f})) << "start pose copied by then";
}

TEST_F(ToolTest, HandHintComesBackOnReleaseOnlyWhileTheToolIsNotDone) {
    auto r = rig.tool<Water>("Water", {400.f, -100.f, 0.f}, 1, 3);
    showAndArm(r);
    r.comp->OnParentPress(r.hint);
    EXPECT_FALSE(r.hint->activeSelf());
    r.comp->OnParentRelease(r.hint);
    EXPECT_TRUE(r.hint->activeSelf());
    // Setting the flag by hand tests the hint rule without running a pour. A press still hides the
    // hint, but the release no longer brings it back.
    r.comp->isToolDone = true;
    r.comp->OnParentPress(r.hint);
    r.comp->OnParentRelease(r.hint);
    EXPECT_FALSE(r.hint->activeSelf());
}

TEST_F(ToolTest, OnlyTheBowlTagDocksAndEveryNewBowlContactDocksAgain) {
    auto r = rig.tool<FlourFunction>("Flour", {-400.f, -100.f, 0.f}, 2, 3);
    rig.make("Spot", rig.table, {-150.f, 120.f, 0.f});
    showAndArm(r);
    // The trigger handler is called directly, without moving anything, so a contact can be
    // delivered even while the tool's own box is off. This first one carries another tag and must
    // leave the tool fully draggable.
    r.comp->onTriggerEnter(*rig.otherBox);
    frames(1);
    EXPECT_TRUE(r.ctl->enabled());
    EXPECT_TRUE(r.box->enabled());
    EXPECT_TRUE(r.drag->enabled());
    EXPECT_EQ(logCount("bowl"), 0);
    EXPECT_FALSE(r.comp->isInvoking("ShakeFlourBag"));

    r.comp->onTriggerEnter(*rig.bowlBox);
    EXPECT_FALSE(r.ctl->enabled());
    EXPECT_FALSE(r.box->enabled());
    EXPECT_FALSE(r.drag->enabled());
    EXPECT_TRUE(r.trigger->enabled()) << "the trigger stays on";
    // The second contact comes while the tool is already docked. Two log entries show that docking
    // has no guard against a repeat, so the handler must tolerate running twice.
    r.comp->onTriggerEnter(*rig.bowlBox);
    EXPECT_EQ(logCount("bowl"), 2);
}

TEST_F(ToolTest, HandOverFromAHiddenToolChildReachesTheTable) {
    auto r = rig.tool<Egg>("Egg", {400.f, -100.f, 0.f}, 0, 3);
    showAndArm(r);
    r.comp->DeactiveItem();
    EXPECT_FALSE(r.tool->activeSelf());
    // The child is inactive through its parent, which DeactiveItem has just hidden. The count of
    // one below proves that the hand-over still gets through from an inactive object.
    EXPECT_FALSE(r.child->activeInHierarchy());
    EXPECT_EQ(this->rig.counter->count, 1);
}

// ---- pour-in tools ------------------------------------------------------------------------

template <class T>
class PourToolTest : public ToolTest {
protected:
    // The flour bag differs from milk and water in two ways that the tests branch on: it has a
    // second rotation tween for shaking, and it plays no pouring sound on the loop source.
    static constexpr bool kFlour = std::is_same_v<T, FlourFunction>;
    ToolRig<T> r;
    // Starts inactive. Its turning active marks the beginning of the pour in the tests below, and
    // it is off again once the layer is full.
    eng::Object* stream = nullptr;
    eng::Object* spot = nullptr;
    ui::Texture* layer = nullptr;

    void SetUp() override {
        rig.sounds();
        r = rig.template tool<T>("Pour", {-400.f, -100.f, 0.f}, kFlour ? 2 : 1, 3);
        stream = rig.make("Stream", rig.table, {-100.f, 0.f, 0.f});
        stream->setActive(false);
        spot = rig.make("Spot", rig.table, {-150.f, 120.f, 0.f});
        layer = rig.picture("Layer", rig.bowl, {}, false);
        // The hundred steps and the exact sum checked below hold for a layer that starts at 0; a
        // higher start would leave fewer steps to full.
        layer->setFillAmount(0.f);
        r.comp->flourParticle = stream;
        r.comp->palcement = spot;
        r.comp->flourBowl = layer;
        // Only the flour rig has rotation(1). Ping-pong keeps the shake running back and forth, so
        // when it is found disabled later, the tool has stopped it and it has not simply run out
        // after 0.1 s.
        if (kFlour) {
            r.rotation(1)->style = ui::TweenStyle::PingPong;
            r.rotation(1)->duration = 0.1f;
        }
        // Comes last, so that the references are in place before the tool is first shown and its
        // chain can start.
        this->showAndArm(r);
    }
};
using PourTools = ::testing::Types<FlourFunction, Milk, Water>;
// Each TYPED_TEST below runs once for each of the three classes. The fixture is a dependent base
// there, so its members have to be reached through this->.
TYPED_TEST_SUITE(PourToolTest, PourTools);

TYPED_TEST(PourToolTest, DocksTurnsAndGlidesToItsSpotThenPours) {
    auto& r = this->r;
    const double t0 = this->dock(r);
    EXPECT_EQ(this->logCount("bowl"), 1);
    EXPECT_TRUE(r.rotation(0)->enabled());
    EXPECT_TRUE(r.rotation(0)->forward());
    // At 0.65 s the glide is still under way. The wait that follows then catches the stream on the
    // frame it appears, which must be about 0.7 s after docking.
    this->seconds(0.65);
    EXPECT_FALSE(this->stream->activeSelf()) << "pouring waits for the glide";
    EXPECT_TRUE(this->sounds("loop").empty());
    this->until([&] { return this->stream->activeSelf(); }, 0.2);
    if (!this->kFlour) {
        EXPECT_EQ(this->sounds("loop"), (std::vector<std::string>{"play:PouringSound"}))
            << "the pouring sound starts with the stream";
    }
    EXPECT_NEAR(this->now() - t0, 0.7, 0.04);
    const eng::Vec3 at = r.tool->position();
    EXPECT_NEAR(at.x, -150.f, 0.5f);
    EXPECT_NEAR(at.y, 120.f, 0.5f);
    EXPECT_TRUE(this->layer->object().activeSelf());
    if (this->kFlour) {
        EXPECT_TRUE(r.rotation(1)->enabled()) << "the bag shakes while it pours";
    }
}

TYPED_TEST(PourToolTest, LayerIsFullOnTheHundredthStepAt0_9999993) {
    auto& r = this->r;
    this->dock(r);
    int steps = 0;
    float last = this->layer->fillAmount();
    // The limits of 200 steps and 5 s keep a pour that never finishes from hanging the test. The 5
    // s are compared with the clock itself, not with the time since docking.
    while (!r.comp->isToolDone && steps < 200 && this->now() < 5.0) {
        this->frames(1);
        // A frame counts once however much the layer grew in it. A count of 100 together with a
        // sum of exactly 100 additions therefore means one step of 0.01 per frame.
        if (this->layer->fillAmount() != last) ++steps;
        last = this->layer->fillAmount();
    }
    EXPECT_EQ(steps, 100);
    EXPECT_NEAR(this->layer->fillAmount(), 0.9999993f, 1e-7f);
    float sum = 0.f;
    // 0.01 has no exact binary form, so the expected value is built by the same repeated addition.
    // It ends at about 0.9999993; an end test that waited for 1 would need a 101st step.
    for (int i = 0; i < 100; ++i) sum += 0.01f;
    EXPECT_EQ(this->layer->fillAmount(), sum) << "a 32-bit sum, not 1";
    this->frames(5);
    EXPECT_EQ(this->layer->fillAmount(), sum) << "the routine ends after the full step";
}

TYPED_TEST(PourToolTest, FullLayerStopsThePourTurnsBackAndSendsTheToolAway) {
    auto& r = this->r;
    this->dock(r);
    this->until([&] { return r.comp->isToolDone; });
    // Reference time for the rest of the chain: the tool is sent away 0.7 s after the layer is
    // full and handed over 0.7 s after that, at 1.4 s.
    const double full = this->now();
    EXPECT_FALSE(this->stream->activeSelf());
    EXPECT_FALSE(r.rotation(0)->forward()) << "turns back";
    EXPECT_TRUE(r.rotation(0)->enabled());
    EXPECT_TRUE(r.ctl->enabled()) << "a released tool glides home meanwhile";
    if (this->kFlour) {
        EXPECT_FALSE(r.rotation(1)->enabled()) << "the shake stops where it is";
        // The factor is compared across three frames to show that the shake freezes in mid-swing
        // and is not run on to an end position.
        const float shakeAt = r.rotation(1)->factor();
        this->frames(3);
        EXPECT_EQ(r.rotation(1)->factor(), shakeAt);
        EXPECT_TRUE(this->sounds("loop").empty());
    } else {
        const std::vector<std::string> expected{"play:PouringSound", "stop:PouringSound"};
        EXPECT_EQ(this->sounds("loop"), expected);
    }
    EXPECT_FALSE(r.position(2)->enabled());

    // The controller going off marks the send-away step. Position tween 2, the shine and the
    // praise cue belong to the same step, while the hand-over must still be outstanding.
    this->until([&] { return !r.ctl->enabled(); }, 1.0);
    EXPECT_NEAR(this->now() - full, 0.7, 0.04);
    EXPECT_TRUE(r.position(2)->enabled());
    EXPECT_TRUE(r.position(2)->forward());
    EXPECT_EQ(this->sounds("shine"), (std::vector<std::string>{"play:shine"}));
    EXPECT_EQ(this->cues(), (std::vector<std::string>{"welldoneSound0"}));
    EXPECT_EQ(this->rig.counter->count, 0);

    this->until([&] { return this->rig.counter->count == 1; }, 1.0);
    EXPECT_NEAR(this->now() - full, 1.4, 0.04);
    EXPECT_FALSE(r.tool->activeSelf());
}

// Leaving the table (its copy destroyed) in the middle of a pour ends the routine and the
// pending steps with it: nothing runs on the gone tool and nothing is handed over.
TYPED_TEST(PourToolTest, LeavingMidPourEndsTheRoutineAndThePendingSteps) {
    auto& r = this->r;
    this->dock(r);
    this->until([&] { return this->stream->activeSelf(); });
    this->frames(20);
    // The tool and the stream go with the table, so r and stream must not be used after this. What
    // follows reads only the recorded sounds and cues.
    eng::destroy(this->rig.table);
    this->seconds(3.0);
    EXPECT_TRUE(this->sounds("shine").empty());
    EXPECT_TRUE(this->cues().empty());
    if (!this->kFlour) {
        const std::vector<std::string> expected{"play:PouringSound", "stop:PouringSound"};
        EXPECT_EQ(this->sounds("loop"), expected) << "the pouring sound does not loop on";
    }
}

TYPED_TEST(PourToolTest, ReleaseDuringThePourShowsTheHintButNotOnceFull) {
    auto& r = this->r;
    this->dock(r);
    this->until([&] { return this->stream->activeSelf(); });
    // Ten of the hundred steps are done, so isToolDone is still false and the release shows the
    // hint. The same press and release after the last step leaves it hidden.
    this->frames(10);
    r.comp->OnParentPress(r.hint);
    r.comp->OnParentRelease(r.hint);
    EXPECT_TRUE(r.hint->activeSelf());
    this->until([&] { return r.comp->isToolDone; });
    r.comp->OnParentPress(r.hint);
    r.comp->OnParentRelease(r.hint);
    EXPECT_FALSE(r.hint->activeSelf());
}

// ---- egg ----------------------------------------------------------------------------------

class EggTest : public ToolTest {
protected:
    ToolRig<Egg> r;
    eng::Object* eggInBowl = nullptr;
    ui::FrameAnimation* anim = nullptr;

    void SetUp() override {
        rig.sounds();
        // The egg has no rotation tween, since it does not turn. Of its three position tweens,
        // number 2 is the knock.
        r = rig.tool<Egg>("Egg", {400.f, -100.f, 0.f}, 0, 3);
        // The knock stays near the rim, clear of the bowl, as in the scene.
        r.position(2)->from = {120.f, 0.f, 0.f};
        r.position(2)->to = {115.f, -10.f, 0.f};
        r.position(2)->style = ui::TweenStyle::PingPong;
        r.position(2)->duration = 0.12f;
        anim = r.child->addComponent<ui::FrameAnimation>();
        anim->frames = {eng::PictureName{"egg_break_0"}, eng::PictureName{"egg_break_1"},
                        eng::PictureName{"egg_break_2"}, eng::PictureName{"egg_break_3"}};
        // Four pictures at 10 per second last 0.4 s, longer than the 0.35 s the tool allows. The
        // animation going off is therefore the tool's own step and not the natural end of a run
        // without looping.
        anim->fps = 10.f;
        anim->loop = false;
        anim->setEnabled(false);
        eggInBowl = rig.make("EggInBowl", rig.bowl, {});
        eggInBowl->setActive(false);
        // The two stops of the egg: it knocks at the first and breaks open at the second, which is
        // why the test finds it at x 0, y 60 when the animation starts.
        r.comp->palcement1 = rig.make("Rim", rig.table, {120.f, 0.f, 0.f});
        r.comp->palcement2 = rig.make("OverBowl", rig.table, {0.f, 60.f, 0.f});
        r.comp->eggInBowl = eggInBowl;
        showAndArm(r);
    }
};

TEST_F(EggTest, KnocksForHalfASecondBreaksForAThirdAndHandsOver) {
    const double t0 = dock(r);
    EXPECT_EQ(logCount("bowl"), 1);
    until([&] { return !sounds("loop").empty(); });
    const double knock = now();
    EXPECT_NEAR(knock - t0, 0.7, 0.04);
    EXPECT_EQ(sounds("loop"), (std::vector<std::string>{"play:eggBreakingSound"}));
    EXPECT_TRUE(r.position(2)->enabled());

    until([&] { return sounds("loop").size() == 2; });
    EXPECT_NEAR(now() - knock, 0.5, 0.04) << "the cracking sound lasts 0.5 s";
    EXPECT_EQ(sounds("loop")[1], "stop:eggBreakingSound");
    EXPECT_FALSE(r.position(2)->enabled()) << "the knock tween stops with the sound";

    // The 1.2 s since the first knock are 0.5 s of knocking and then 0.7 s until the egg is over
    // the bowl and starts to break.
    until([&] { return anim->enabled(); });
    const double breakAt = now();
    EXPECT_NEAR(breakAt - knock, 1.2, 0.04);
    EXPECT_NEAR(r.tool->position().x, 0.f, 0.5f);
    EXPECT_NEAR(r.tool->position().y, 60.f, 0.5f);
    EXPECT_FALSE(eggInBowl->activeSelf());

    until([&] { return !anim->enabled(); });
    const double shown = now();
    EXPECT_NEAR(shown - breakAt, 0.35, 0.04) << "the break animation runs 0.35 s";
    EXPECT_TRUE(eggInBowl->activeSelf()) << "the egg shows in the bowl in the same step";
    EXPECT_EQ(sounds("shine"), (std::vector<std::string>{"play:shine"}));
    // The picture index must stay the same for ten more frames, which shows that the animation was
    // halted along with the egg appearing in the bowl.
    const int frozen = anim->frame();
    frames(10);
    EXPECT_EQ(anim->frame(), frozen);

    // The whole chain adds up to 0.7 + 1.2 + 0.35 + 0.5 = 2.75 s from docking to hand-over.
    until([&] { return this->rig.counter->count == 1; });
    EXPECT_NEAR(now() - shown, 0.5, 0.04);
    EXPECT_FALSE(r.tool->activeSelf());
    EXPECT_FALSE(r.ctl->enabled()) << "the egg never glides back";
    EXPECT_TRUE(cues().empty()) << "no praise cue for the egg";
}

TEST_F(EggTest, LeavingDuringTheKnockStopsTheCrackingSound) {
    dock(r);
    until([&] { return !sounds("loop").empty(); });
    frames(5);
    eng::destroy(rig.table);  // the player leaves: the table's copy goes with its timed steps
    seconds(2.0);
    // The list is compared as a whole, so a missing stop and a second stop both fail.
    const std::vector<std::string> expected{"play:eggBreakingSound", "stop:eggBreakingSound"};
    EXPECT_EQ(sounds("loop"), expected);
}

TEST_F(EggTest, ReleaseAfterContactShowsTheHintAgain) {
    dock(r);
    r.comp->OnParentPress(r.hint);
    r.comp->OnParentRelease(r.hint);
    EXPECT_TRUE(r.hint->activeSelf());
}

// ---- fruit bowl ---------------------------------------------------------------------------

class BowlFruitTest : public ToolTest {
protected:
    ToolRig<BowlFruit> r;
    eng::Object* fruit = nullptr;
    eng::Object* fruitInBowl = nullptr;

    void SetUp() override {
        r = rig.tool<BowlFruit>("SmallBowl", {-400.f, -100.f, 0.f}, 1, 2);
        fruit = rig.make("Fruit", r.tool, {0.f, 20.f, 0.f});
        // Both tweens sit on the same object and are told apart by the order they were added. They
        // start disabled because the test reads the tool's steps from their being switched on.
        for (int i = 0; i < 2; ++i) {
            auto* t = fruit->addComponent<ui::TweenPosition>();
            // World coordinates keep the path of the fruit independent of where its parent, the
            // small bowl, has glided to.
            t->worldSpace = true;
            t->from = {-150.f, 100.f, 0.f};
            t->to = {0.f, -100.f, 0.f};
            t->duration = 0.3f;
            t->setEnabled(false);
        }
        fruitInBowl = rig.make("FruitInBowl", rig.bowl, {});
        fruitInBowl->setActive(false);
        r.comp->palcement = rig.make("Spot", rig.table, {-170.f, 90.f, 0.f});
        r.comp->fruit = fruit;
        r.comp->FruitInBowl = fruitInBowl;
        rig.sounds();
        showAndArm(r);
    }
    ui::TweenPosition* fruitTween(int i) { return ui::tweenAt<ui::TweenPosition>(*fruit, i); }
};

// Counted from docking, the steps fall at 0.7 s (tween 0), 1.0 s (tween 1), 1.4 s (fruit in the
// bowl), 2.1 s (controller on), 2.8 s (sent away) and 3.5 s (hand-over).
TEST_F(BowlFruitTest, SecondFruitTweenComesBeforeTheFruitLandsAndTheChainEndsAt3_5s) {
    const double t0 = dock(r);
    EXPECT_EQ(logCount("bowl"), 0) << "the fruit bowl docks silently";
    EXPECT_TRUE(r.rotation(0)->enabled());
    until([&] { return fruitTween(0)->enabled(); });
    const double tip = now();
    EXPECT_NEAR(tip - t0, 0.7, 0.04);
    EXPECT_FALSE(fruitTween(1)->enabled());

    // Waiting for either change stops at whichever comes first, so the two checks below establish
    // the order and not just that both happen.
    until([&] { return fruitTween(1)->enabled() || fruitInBowl->activeSelf(); });
    EXPECT_TRUE(fruitTween(1)->enabled()) << "PlayOtherTween runs first";
    EXPECT_FALSE(fruitInBowl->activeSelf());
    EXPECT_NEAR(now() - tip, 0.3, 0.04);

    until([&] { return fruitInBowl->activeSelf(); });
    EXPECT_NEAR(now() - tip, 0.7, 0.04);
    EXPECT_FALSE(fruit->activeSelf()) << "hidden in the same step";
    EXPECT_FALSE(r.rotation(0)->forward()) << "the small bowl turns back";
    EXPECT_FALSE(r.ctl->enabled());

    until([&] { return r.ctl->enabled(); });
    EXPECT_NEAR(now() - t0, 2.1, 0.05);
    until([&] { return !sounds("shine").empty(); });
    EXPECT_NEAR(now() - t0, 2.8, 0.05);
    EXPECT_TRUE(r.position(1)->enabled());
    EXPECT_FALSE(r.position(1)->forward()) << "sent away by playing tween 1 in reverse";
    until([&] { return this->rig.counter->count == 1; });
    EXPECT_NEAR(now() - t0, 3.5, 0.05);
    // The pour tools and the mixer switch the controller off when they are sent away; the fruit
    // bowl leaves it on through the hand-over.
    EXPECT_TRUE(r.ctl->enabled()) << "left on";
    EXPECT_TRUE(cues().empty());
}

TEST_F(BowlFruitTest, ReleaseAfterContactShowsTheHintAgainToTheEnd) {
    dock(r);
    double after = 0.0;
    for (double at : {0.5, 1.5, 3.0}) {  // docking, fruit tipping, sent away
        SCOPED_TRACE(at);
        // The times count from docking, so the waits are 0.5, 1.0 and 1.5 s. They land before the
        // glide ends at 0.7 s, just after the fruit shows in the bowl at 1.4 s, and between the
        // send-away at 2.8 s and the hand-over at 3.5 s.
        seconds(at - after);
        after = at;
        r.comp->OnParentPress(r.hint);
        EXPECT_FALSE(r.hint->activeSelf());
        r.comp->OnParentRelease(r.hint);
        EXPECT_TRUE(r.hint->activeSelf()) << "the fruit bowl never counts as done";
    }
}

TEST_F(BowlFruitTest, ArmingAndTheLaterControllerStepAreDistinctNames) {
    // The two names differ by a single l and stand for different steps. Giving both the same
    // spelling would make one of them unreachable by name.
    EXPECT_NE(BowlFruit::staticClass().findOp("ActiveToolController"), nullptr);
    EXPECT_NE(BowlFruit::staticClass().findOp("ActiveToolControler"), nullptr);
    // Switched off first so that the step's effect is visible. The step must then schedule
    // SendBowlBack and not arm the tool again.
    r.ctl->setEnabled(false);
    r.comp->ActiveToolControler();
    EXPECT_TRUE(r.ctl->enabled());
    EXPECT_TRUE(r.comp->isInvoking("SendBowlBack"));
    EXPECT_FALSE(r.comp->isInvoking("ActiveToolController"));
}

// ---- mixer --------------------------------------------------------------------------------

class MixerTest : public ToolTest {
protected:
    ToolRig<Mixture> r;
    eng::Object* inBowl = nullptr;
    ui::Sprite* batter = nullptr;
    ui::FrameAnimation* batterAnim = nullptr;
    ui::Texture *flour = nullptr, *milk = nullptr, *egg = nullptr, *fruit = nullptr;

    void SetUp() override {
        rig.sounds();
        r = rig.tool<Mixture>("Mixer", {400.f, -100.f, 0.f}, 1, 3);
        inBowl = rig.make("MixerInBowl", rig.table, {0.f, 40.f, 0.f});
        inBowl->setActive(false);
        eng::Object* b = rig.make("Batter", rig.bowl, {});
        b->setActive(false);
        batter = b->addComponent<ui::Sprite>();
        batter->picture = eng::PictureName{"batter_0"};
        // The batter starts fully transparent and gains 0.002 per step, while flour and milk lose
        // 0.002 and egg and fruit lose 0.005.
        batter->setAlpha(0.f);
        batterAnim = b->addComponent<ui::FrameAnimation>();
        batterAnim->frames = {eng::PictureName{"batter_0"}, eng::PictureName{"batter_1"}};
        flour = rig.picture("FlourLayer", rig.bowl, {});
        milk = rig.picture("MilkLayer", rig.bowl, {});
        egg = rig.picture("EggInBowl", rig.bowl, {});
        fruit = rig.picture("FruitInBowl", rig.bowl, {});
        r.comp->palcement = inBowl;
        r.comp->mixture = batter;
        r.comp->flour = flour;
        r.comp->milk = milk;
        r.comp->egg = egg;
        r.comp->fruit = fruit;
        r.comp->mistureOrignalSprite = eng::PictureName{"batter"};
        showAndArm(r);
    }
    // Counts the mixing steps (frames in which the batter changed).
    // Call right after docking: frames before the mixing starts leave the batter as it is.
    int mixSteps(int stopAfter) {
        // Counts by watching the batter's alpha, which changes in each mixing step. It returns
        // when the tool is done, after stopAfter steps, or after 20 s of game time, so a stuck
        // mixer gives a wrong count and not a hang.
        int steps = 0;
        float last = batter->alpha();
        const double limit = now() + 20.0;
        while (!r.comp->isToolDone && steps < stopAfter && now() < limit) {
            frames(1);
            if (batter->alpha() != last) ++steps;
            last = batter->alpha();
        }
        return steps;
    }
    // Subtracts step by step because the rounding of 32-bit floats adds up and the tests compare
    // for equality. 200 steps of 0.005 from 1 leave about 0.0000008, where one multiplication
    // could give another result.
    static float fade(float from, float step, int n) {
        for (int i = 0; i < n; ++i) from = from - step;
        return from;
    }
};

TEST_F(MixerTest, DockingShowsTheMixerInTheBowlAndStartsTheBatter) {
    const double t0 = dock(r);
    EXPECT_EQ(logCount("bowl"), 1);
    EXPECT_TRUE(r.rotation(0)->enabled());
    until([&] { return inBowl->activeSelf(); });
    EXPECT_NEAR(now() - t0, 0.7, 0.04);
    EXPECT_FALSE(r.child->getComponent<ui::Texture>()->enabled()) << "own picture hidden";
    EXPECT_TRUE(batter->object().activeSelf());
    EXPECT_EQ(egg->depth, 4);
    EXPECT_EQ(fruit->depth, 4);
    EXPECT_EQ(sounds("loop"), (std::vector<std::string>{"play:mixtureSound"}));
}

TEST_F(MixerTest, AfterTwoHundredStepsEggAndFruitAreGone) {
    dock(r);
    // An assertion that ends the test, since the exact values below mean nothing after a different
    // number of steps. At 200 steps flour is at 1 - 200 * 0.002 = 0.6 and the batter at 0.4.
    ASSERT_EQ(mixSteps(200), 200);
    EXPECT_EQ(egg->alpha(), fade(1.f, 0.005f, 200));
    EXPECT_NEAR(egg->alpha(), 0.0000008f, 0.0000005f);
    EXPECT_EQ(fruit->alpha(), egg->alpha());
    EXPECT_NEAR(flour->alpha(), 0.6f, 0.001f);
    EXPECT_NEAR(milk->alpha(), 0.6f, 0.001f);
    EXPECT_NEAR(batter->alpha(), 0.4f, 0.001f);
    frames(1);
    EXPECT_LT(egg->alpha(), 0.f) << "not clamped";
    EXPECT_FALSE(r.comp->isToolDone);
}

TEST_F(MixerTest, MixingEndsOnTheFiveHundredthStepOnTheFlourAlone) {
    ArtScope art{{"batter", 260, 90}};
    // A size unlike that of the resting picture, so that the change to 260 by 90 at the end can be
    // seen.
    batter->width = 340.f;
    batter->height = 110.f;
    dock(r);
    // 1 / 0.002 gives 500 steps; the argument 1000 is just a ceiling. Flour ends slightly above
    // zero, so an end test that waited for zero or less would run one step longer.
    EXPECT_EQ(mixSteps(1000), 500);
    EXPECT_EQ(flour->alpha(), fade(1.f, 0.002f, 500));
    EXPECT_NEAR(flour->alpha(), 0.0000058f, 0.000001f);
    EXPECT_NEAR(batter->alpha(), 0.99999f, 0.000005f);
    // Egg and fruit keep fading after they are gone: 1 - 500 * 0.005 = -1.5.
    EXPECT_NEAR(egg->alpha(), -1.5f, 0.0001f);
    EXPECT_EQ(batter->pictureName(), "batter");
    EXPECT_EQ(batter->width, 260.f) << "at the resting picture's own size";
    EXPECT_EQ(batter->height, 90.f);
    EXPECT_FALSE(batterAnim->enabled());
    EXPECT_FALSE(inBowl->activeSelf());
    auto* own = r.child->getComponent<ui::Texture>();
    EXPECT_TRUE(own->enabled());
    EXPECT_EQ(own->depth, 9);
    EXPECT_TRUE(r.ctl->enabled());
    const std::vector<std::string> loop{"play:mixtureSound", "stop:mixtureSound"};
    EXPECT_EQ(sounds("loop"), loop);
    EXPECT_EQ(sounds("shine"), (std::vector<std::string>{"play:shine"}));
    EXPECT_EQ(cues(), (std::vector<std::string>{"welldoneSound0"}));
    const float end = batter->alpha();
    frames(5);
    EXPECT_EQ(batter->alpha(), end) << "one more step only ends the routine";
}

TEST_F(MixerTest, StartAlphaDecidesTheLength) {
    flour->setAlpha(0.5f);
    milk->setAlpha(0.1f);
    dock(r);
    // Flour at 0.5 takes 0.5 / 0.002 = 250 steps. Milk started lower and has passed zero long
    // before, reaching about -0.4, without ending the mix.
    EXPECT_EQ(mixSteps(1000), 250);
    EXPECT_LT(milk->alpha(), 0.f) << "milk may end anywhere";
}

TEST_F(MixerTest, SendsItsOwnMessageAndTheAwayTweenWithoutHidingItself) {
    dock(r);
    mixSteps(1000);
    const double mixed = now();
    EXPECT_EQ(this->rig.counter->count, 0);
    until([&] { return this->rig.counter->count == 1; });
    EXPECT_NEAR(now() - mixed, 0.7, 0.04);
    EXPECT_FALSE(r.ctl->enabled());
    EXPECT_TRUE(r.position(2)->enabled());
    EXPECT_TRUE(r.position(2)->forward());
    EXPECT_TRUE(r.tool->activeSelf()) << "the table hides it, not the mixer";
    // The mixer has no operation that hides it, so whoever receives the hand-over has to do that.
    EXPECT_EQ(Mixture::staticClass().findOp("DeactiveItem"), nullptr);
}

TEST_F(MixerTest, LeavingMidMixEndsTheRoutine) {
    dock(r);
    until([&] { return inBowl->activeSelf(); });
    frames(30);
    eng::destroy(rig.table);
    seconds(10.0);
    EXPECT_TRUE(cues().empty());
    const std::vector<std::string> loop{"play:mixtureSound", "stop:mixtureSound"};
    EXPECT_EQ(sounds("loop"), loop) << "the mixing sound ends with the table";
}

TEST_F(MixerTest, ValidateWantsTheFlourToStartAtMostOpaque) {
    struct Case {
        float alpha;
        int errors;
    };
    // 1.5 would stretch the mix to 750 steps. At 1e30 a step of 0.002 is lost in rounding, so the
    // alpha would stay the same and the mix would not end.
    for (const Case& c : {Case{1.f, 0}, Case{0.3f, 0}, Case{1.5f, 1}, Case{1e30f, 1}}) {
        SCOPED_TRACE(c.alpha);
        flour->setAlpha(c.alpha);
        // A fresh check for each case, so that errors from an earlier case are not counted again.
        eng::SceneCheck check;
        r.comp->validate(check);
        EXPECT_EQ(static_cast<int>(check.errors().size()), c.errors);
    }
}

TEST_F(MixerTest, HintRuleDuringAndAfterMixing) {
    dock(r);
    until([&] { return inBowl->activeSelf(); });
    frames(20);
    r.comp->OnParentPress(r.hint);
    r.comp->OnParentRelease(r.hint);
    EXPECT_TRUE(r.hint->activeSelf());
    mixSteps(1000);
    r.comp->OnParentPress(r.hint);
    r.comp->OnParentRelease(r.hint);
    EXPECT_FALSE(r.hint->activeSelf());
}

// ---- load-time checks ---------------------------------------------------------------------

TEST_F(ToolTest, ValidateNamesMissingTweensAndReferences) {
    using Rig = ToolRig<FlourFunction>;
    struct Case {
        const char* what;
        int rotations, positions;
        bool refs;
        int errors;
        // The default does nothing, so rows without damage can leave it out. An empty
        // std::function would throw when called.
        std::function<void(Rig&)> spoil = [](Rig&) {};
    };
    const Case cases[] = {
        {"complete", 2, 3, true, 0},
        {"shake tween missing", 1, 3, true, 1},
        {"send-away tween missing", 2, 2, true, 1},
        {"references missing", 2, 3, false, 3},
        {"box takes no touches", 2, 3, true, 1, [](Rig& t) { t.box->touchable = false; }},
        {"child box not a trigger", 2, 3, true, 1, [](Rig& t) { t.trigger->isTrigger = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = rig.tool<FlourFunction>(c.what, {}, c.rotations, c.positions);
        c.spoil(t);
        // Without this block flourParticle, palcement and flourBowl all stay unset, which accounts
        // for the three errors of that row.
        if (c.refs) {
            t.comp->flourParticle = rig.make("s", rig.table, {});
            t.comp->palcement = rig.make("p", rig.table, {});
            t.comp->flourBowl = rig.picture("l", rig.table, {});
        }
        eng::SceneCheck check;
        t.comp->validate(check);
        EXPECT_EQ(static_cast<int>(check.errors().size()), c.errors);
    }
}

}  // namespace
