// Tweens: forward and reverse plays from the current point, reset, disabling, the end of a
// "once" play, loops, curves, game time, and the indexed look-up.
#include "ui/Tween.h"

#include <cmath>

#include "tests/ui/ui_fixture.h"
#include "ui/Bindings.h"
#include "ui/Picture.h"

namespace {

using uitest::UiFixture;

// Steps an engine by hand, 1/60 s a frame, and checks what the tweens do to an object's position,
// scale, rotation or picture alpha, along with their factor, direction and enabled state. Most
// tests share `obj` and the one-second `slide()`, so a frame count converts straight to an
// expected x, such as 30 frames to 50. Settings like delay, curve or duration are changed after
// the tween is added but before the frames that depend on them. The later tests cover looping,
// look-up by index and `moveTo`.
class TweenTest : public UiFixture {
protected:
    eng::Object* obj = make("Tool");
    // From x 0 to x 100 over one second: after n frames of 1/60 s it sits at n * 100 / 60.
    ui::TweenPosition* slide(bool enabled = true) {
        auto* t = obj->addComponent<ui::TweenPosition>();
        t->from = {0.f, 0.f, 0.f};
        t->to = {100.f, 0.f, 0.f};
        t->duration = 1.f;
        if (!enabled) t->setEnabled(false);
        return t;
    }
    float x() const { return obj->localPosition.x; }
};

TEST_F(TweenTest, SceneEnabledTweenPlaysForwardAndEndsOnItsLastFrame) {
    auto* t = slide();
    frames(30);
    EXPECT_NEAR(x(), 50.f, 0.01f);
    // Frame 59 leaves x near 98.3 with the tween still enabled; frame 60 must land on 100 exactly
    // and switch it off.
    frames(29);
    EXPECT_TRUE(t->enabled());
    frames(1);
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(x(), 100.f);
    EXPECT_FLOAT_EQ(t->factor(), 1.f);
}

TEST_F(TweenTest, ReverseRunsBackFromTheMiddle) {
    auto* t = slide();
    frames(30);
    // Turning round keeps the factor at 0.5, so 15 frames back give 50 - 25 = 25 and 15 more reach
    // 0.
    t->playReverse();
    EXPECT_FALSE(t->forward());
    frames(15);
    EXPECT_NEAR(x(), 25.f, 0.01f);
    frames(15);
    EXPECT_FALSE(t->enabled());
    EXPECT_FLOAT_EQ(x(), 0.f);
}

TEST_F(TweenTest, ResetPutsTheTweenAtTheStartOfItsDirection) {
    auto* t = slide();
    frames(30);
    // No frame runs between the reset and the checks, so the reset itself has to write the
    // position.
    t->resetToBeginning();
    EXPECT_FLOAT_EQ(t->factor(), 0.f);
    EXPECT_FLOAT_EQ(x(), 0.f);
    t->playReverse();
    frames(6);
    // In reverse the start is the `to` end, hence factor 1 and x 100.
    t->resetToBeginning();
    EXPECT_FLOAT_EQ(t->factor(), 1.f);
    EXPECT_FLOAT_EQ(x(), 100.f);
}

TEST_F(TweenTest, DisablingStopsWhereItIsAndEnablingGoesOn) {
    auto* t = slide();
    frames(30);
    t->setEnabled(false);
    obj->localPosition.x = 7.f;  // nothing of the tween touches it while stopped
    frames(20);
    EXPECT_FLOAT_EQ(x(), 7.f);
    EXPECT_NEAR(t->factor(), 0.5f, 1e-4f);
    t->setEnabled(true);
    // The value comes from the kept factor, not from where the object stands: 0.5 + 15/60 = 0.75
    // gives 75, and the 7 written above is overwritten.
    frames(15);
    EXPECT_NEAR(x(), 75.f, 0.01f);
}

TEST_F(TweenTest, TweenDisabledInTheSceneWaitsForAPlayCall) {
    auto* t = slide(false);
    obj->localPosition.x = 40.f;
    frames(30);
    EXPECT_FLOAT_EQ(x(), 40.f);
    t->playForward();
    frames(1);
    // The play starts at `from`, not at the 40 the object was left at: one frame gives 100/60,
    // about 1.67.
    EXPECT_NEAR(x(), 100.f / 60.f, 0.01f);
}

TEST_F(TweenTest, OnceEndDisablesAndRunsFinishedBindings) {
    eng::Object* target = make("Target");
    auto* rec = target->addComponent<uitest::Recorder>();
    auto* t = slide();
    eng::Binding b;
    b.event = eng::BindingEvent::Finished;
    b.target = target;
    b.op = "Hit";
    t->onFinished.push_back(b);
    frames(59);
    EXPECT_TRUE(rec->calls.empty());
    frames(1);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"Hit"});
    EXPECT_FALSE(t->enabled());
    // Half a second more shows that the finished binding runs once and is not repeated by the
    // disabled tween.
    frames(30);
    EXPECT_EQ(rec->calls.size(), 1u);
}

TEST_F(TweenTest, TweensStandStillAtTimeScaleZero) {
    auto* t = slide();
    // 12 frames bring x to 20; the 18 run after the clock restarts make 30 in all, hence 50 at the
    // end.
    frames(12);
    const float at = x();
    engine.time().setTimeScale(0.f);
    auto* jump = slide(false);  // no duration: it jumps to its end on the first frame the clock runs
    jump->duration = 0.f;
    jump->to = {500.f, 0.f, 0.f};
    jump->playForward();
    frames(120);
    EXPECT_FLOAT_EQ(x(), at);
    EXPECT_TRUE(t->enabled());
    EXPECT_TRUE(jump->enabled());
    // Both tweens write the same object's position, so `jump` has to be off before the clock runs
    // again, or it would send x to 500.
    jump->setEnabled(false);
    engine.time().setTimeScale(1.f);
    frames(18);
    EXPECT_NEAR(x(), 50.f, 0.01f);
}

TEST_F(TweenTest, DelayHoldsTheStart) {
    auto* t = slide();
    t->delay = 0.5f;
    frames(29);
    EXPECT_FLOAT_EQ(x(), 0.f);
    // The 30th frame completes the 0.5 s delay; the 30 after it are half of the slide.
    frames(1);
    frames(30);
    EXPECT_NEAR(x(), 50.f, 0.01f);
}

TEST_F(TweenTest, CurvesShapeTheValue) {
    using C = ui::TweenCurve;
    struct Case {
        C curve;
        float at25;
    } cases[] = {{C::Linear, 25.f}, {C::EaseIn, 6.25f}, {C::EaseOut, 43.75f}, {C::EaseInOut, 15.625f}};
    auto* t = slide(false);
    for (const Case& c : cases) {
        t->curve = c.curve;
        // `sample()` writes the value at once, so the tween can stay disabled and no frame is
        // needed. At t = 0.25 the expected values fit t, t², 1 - (1 - t)² and 3t² - 2t³.
        t->sample(0.25f);
        EXPECT_NEAR(x(), c.at25, 1e-3f) << eng::enumWord(c.curve);
    }
}

TEST_F(TweenTest, LoopWrapsAndPingPongBounces) {
    using S = ui::TweenStyle;
    // The frame counts assume a one-second pass: 135 frames are 2.25 passes, so both styles are at
    // 0.25 going forward, while 105 frames (1.75 passes) catch a ping-pong on its way back at
    // 0.25.
    struct Case {
        S style;
        int frames;
        float factor;
        bool forward;
    } cases[] = {
        {S::Loop, 90, 0.5f, true},        {S::Loop, 135, 0.25f, true},     {S::PingPong, 90, 0.5f, false},
        {S::PingPong, 105, 0.25f, false}, {S::PingPong, 135, 0.25f, true},
    };
    for (const Case& c : cases) {
        const std::string style = eng::enumWord(c.style);
        eng::Object* o = make("Looper-" + style);
        auto* t = o->addComponent<ui::TweenScale>();
        t->to = {2.f, 2.f, 2.f};
        t->style = c.style;
        frames(c.frames);
        EXPECT_NEAR(t->factor(), c.factor, 1e-3f) << style << " " << c.frames;
        EXPECT_EQ(t->forward(), c.forward) << style << " " << c.frames;
        EXPECT_TRUE(t->enabled());
        engine.scene().destroy(o);
    }
}

TEST_F(TweenTest, RotationScaleAndAlphaKinds) {
    auto* rot = obj->addComponent<ui::TweenRotation>();
    rot->to = {0.f, 0.f, 90.f};
    auto* scale = obj->addComponent<ui::TweenScale>();
    scale->from = {1.f, 1.f, 1.f};
    scale->to = {3.f, 3.f, 1.f};
    scale->duration = 0.f;  // jumps to its end on its first frame
    auto* pic = obj->addComponent<ui::Texture>();
    auto* alpha = obj->addComponent<ui::TweenAlpha>();
    alpha->from = 1.f;
    alpha->to = 0.f;
    // Half a second takes the rotation to 45 degrees and the alpha to 0.5, while the zero-length
    // scale has long finished and disabled itself.
    frames(30);
    EXPECT_NEAR(obj->localRotation.toEuler().z, 45.f, 0.05f);
    EXPECT_FLOAT_EQ(obj->localScale.x, 3.f);
    EXPECT_FALSE(scale->enabled());
    EXPECT_NEAR(pic->alpha(), 0.5f, 1e-3f);
}

TEST_F(TweenTest, IndexCountsOnlyTweensOfExactlyThatKindInOrder) {
    auto* first = slide(false);
    auto* rot = obj->addComponent<ui::TweenRotation>();
    ui::moveTo(*obj, {10.f, 0.f, 0.f}, 0.5f);  // its MoveTween takes no index
    auto* second = slide(false);
    EXPECT_EQ(ui::tweenAt<ui::TweenPosition>(*obj, 0), first);
    EXPECT_EQ(ui::tweenAt<ui::TweenPosition>(*obj, 1), second);
    EXPECT_EQ(ui::tweenAt<ui::TweenRotation>(*obj, 0), rot);
    // A count of zero here proves that the successful look-ups above logged nothing; the failed
    // one below adds exactly one line.
    EXPECT_EQ(engine.log().count("No TweenPosition 2 on 'Tool'"), 0);
    EXPECT_EQ(ui::tweenAt<ui::TweenPosition>(*obj, 2), nullptr);
    EXPECT_EQ(engine.log().count("No TweenPosition 2 on 'Tool'"), 1);
    EXPECT_EQ(ui::tweenAt<ui::TweenRotation>(*obj, 1), nullptr);
    EXPECT_EQ(engine.log().count("No TweenRotation 1 on 'Tool'"), 1);
    EXPECT_EQ(ui::tweenAt<ui::TweenScale>(*obj, -1), nullptr);
}

TEST_F(TweenTest, MoveToGlidesInWorldSpaceAndReusesItsTween) {
    eng::Object* parent = make("Parent", nullptr, {100.f, 0.f, 0.f});
    parent->localScale = {2.f, 2.f, 1.f};
    eng::Object* child = make("Child", parent, {0.f, 0.f, 0.f});
    // The child starts at world x 100, its parent's place, so halfway to 300 is 200. A target
    // taken as local would end elsewhere, as the parent is offset and scaled by 2.
    ui::moveTo(*child, {300.f, 0.f, 0.f}, 0.5f, true);
    frames(15);
    EXPECT_NEAR(child->position().x, 200.f, 0.01f);
    frames(15);
    EXPECT_NEAR(child->position().x, 300.f, 0.01f);
    ui::moveTo(*child, {300.f, 100.f, 0.f}, 0.5f, true);
    frames(30);
    EXPECT_NEAR(child->position().y, 100.f, 0.01f);
    EXPECT_EQ(child->getComponents<ui::MoveTween>().size(), 1u);
    ui::moveTo(*child, {0.f, 0.f, 0.f}, 1.f, false);  // local: back onto the parent's centre
    frames(60);
    EXPECT_NEAR(child->position().x, 100.f, 0.01f);
}

}  // namespace
