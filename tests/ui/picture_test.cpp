// Pictures, frame animations and button pictures: the fill clamp, alpha as set, frames with
// game time, and the state pictures of a button.
#include "ui/Picture.h"

#include <cmath>
#include <limits>

#include "engine/SceneLoader.h"
#include "tests/ui/ui_fixture.h"
#include "ui/Button.h"
#include "ui/FrameAnimation.h"
#include "ui/Label.h"

namespace {

using uitest::UiFixture;

class PictureTest : public UiFixture {};

TEST_F(PictureTest, FillIsKeptWithinZeroAndOne) {
    // The order matters because one component takes all the values in turn. NaN follows 0.4, so a
    // setter that merely ignored NaN would leave 0.4 and fail. NaN compares false with everything,
    // so the clamp has to send it to 0 on purpose, while infinity ends at 1 like any other large
    // value.
    struct Case {
        float set, got;
    } cases[] = {{1.3f, 1.f},
                 {-0.2f, 0.f},
                 {0.4f, 0.4f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.f},
                 {std::numeric_limits<float>::infinity(), 1.f}};
    auto* p = make("Bar")->addComponent<ui::Texture>();
    for (const Case& c : cases) {
        p->setFillAmount(c.set);
        EXPECT_EQ(p->fillAmount(), c.got) << c.set;
    }
}

// 0.01 has no exact float form, so a hundred additions end near 0.9999993 and not at 1. The local
// sum makes the same additions in the same order, which is why exact equality holds: storing and
// clamping must not alter a value already in range.
TEST_F(PictureTest, HundredSmallFillStepsAddUpAsFloatsDo) {
    auto* p = make("Bar")->addComponent<ui::Texture>();
    p->setFillAmount(0.f);
    float sum = 0.f;
    for (int i = 0; i < 100; ++i) {
        sum += 0.01f;
        p->setFillAmount(p->fillAmount() + 0.01f);
    }
    EXPECT_EQ(p->fillAmount(), sum);
    // Floats just below 1 lie about 6e-8 apart, so this tolerance allows about one float either
    // way.
    EXPECT_NEAR(p->fillAmount(), 0.9999993f, 1e-7f);
    // Code that waits for a full bar must not expect exactly 1 after such steps.
    EXPECT_LT(p->fillAmount(), 1.f);
}

// Unlike the fill, alpha reads back unclamped, so values outside 0 to 1 must survive the setter
// bit for bit.
TEST_F(PictureTest, AlphaIsStoredAsSet) {
    auto* p = make("Glow")->addComponent<ui::Sprite>();
    for (float a : {1.5f, -0.25f, 0.3f}) {
        p->setAlpha(a);
        EXPECT_EQ(p->alpha(), a);
    }
}

TEST_F(PictureTest, SceneFileFieldsAndChecks) {
    testutil::TempDir dir;
    const std::string file = dir.write("scene.json", R"({"objects": [
        {"id": "bar", "name": "Bar", "components": [
            {"type": "Texture", "picture": "layer", "fill": 1.3, "alpha": 1.7, "depth": 4,
             "mirrored": true, "fillDirection": "horizontal", "width": 30, "height": 20}]},
        {"id": "low", "name": "Low", "active": false, "components": [{"type": "Sprite", "fill": -0.5}]}
    ]})");
    eng::SceneCheck check;
    // The check gets its picture names from this callback, so "layer" needs no picture file behind
    // it.
    check.pictureExists = [](const std::string& n) { return n == "layer"; };
    // An assertion and not an expectation, since the lines below dereference the objects the scene
    // file should have made.
    ASSERT_TRUE(eng::loadScene(engine.scene(), file, check))
        << (check.errors().empty() ? "" : check.errors()[0]);
    auto* bar = engine.scene().findByName("Bar")->getComponent<ui::Texture>();
    EXPECT_EQ(bar->fillAmount(), 1.f);
    EXPECT_EQ(bar->alpha(), 1.7f);
    EXPECT_EQ(bar->depth, 4);
    EXPECT_TRUE(bar->mirrored);
    EXPECT_EQ(bar->fillDirection, ui::FillDirection::Horizontal);
    EXPECT_EQ(bar->pictureName(), "layer");
    // Starts at a value other than the expected 4, so the later comparison shows that drawDepth
    // wrote to it.
    int depth = 0;
    EXPECT_TRUE(bar->drawDepth(depth));
    EXPECT_EQ(depth, 4);
    // Hidden, so never woken: the fill still reads clamped.
    auto* low = engine.scene().roots().back()->getComponent<ui::Sprite>();
    // The object is the last root because it stands last in the scene file; its fill of -0.5 has
    // to read as 0 without any frame having run.
    EXPECT_EQ(low->fillAmount(), 0.f);
}

// Each case is a scene of one object with one component and one bad field. The wanted text is
// looked for inside every reported error, so the full message may say more and other errors may
// stand beside it.
TEST_F(PictureTest, SceneChecksNameTheBadField) {
    struct Case {
        const char* component;
        const char* wanted;
    } cases[] = {
        {R"({"type": "Texture", "picture": "nope"})", "unknown picture 'nope'"},
        {R"({"type": "Texture", "fillDirection": "diagonal"})", "unknown fill direction 'diagonal'"},
        {R"({"type": "TweenPosition", "curve": "bouncy"})", "unknown curve 'bouncy'"},
        {R"({"type": "TweenScale", "style": "twice"})", "unknown style 'twice'"},
        {R"({"type": "TweenScale", "onFinished": [{"event": "finished", "target": "o", "op": "Jump"}]})",
         "field 'TweenScale.onFinished': binding Jump: 'o' has no component with that operation"},
        {R"({"type": "TweenAlpha"})", "needs a Texture or Sprite"},
        {R"({"type": "FrameAnimation", "frames": ["a", "gone"]})", "frame 1: unknown picture 'gone'"},
        {R"({"type": "Button", "normalSprite": "a", "pressedSprite": "b"})", "unknown picture 'b'"},
        {R"({"type": "Label", "text": "x", "fontSize": 0})", "must be 1 to 512"},
    };
    for (const Case& c : cases) {
        testutil::TempDir dir;
        const std::string file =
            dir.write("scene.json", std::string(R"({"objects": [{"id": "o", "name": "O", "components": [)") +
                                        c.component + "]}]}");
        eng::SceneCheck check;
        // Only "a" is known, so in the frames "a" and "gone" the second one fails and is reported
        // as frame 1: frames are counted from 0.
        check.pictureExists = [](const std::string& n) { return n == "a"; };
        // The load itself has to fail as well; a reported error with a successful load is not
        // enough.
        EXPECT_FALSE(eng::loadScene(engine.scene(), file, check)) << c.component;
        bool found = false;
        for (const auto& e : check.errors()) found = found || e.find(c.wanted) != std::string::npos;
        EXPECT_TRUE(found) << c.component << " -> "
                           << (check.errors().empty() ? "no error" : check.errors()[0]);
    }
}

class FrameAnimationTest : public UiFixture {
protected:
    // Three frames at 10 a second, stepped with frames of 0.05 s: a new frame every second frame.
    eng::Object* obj = make("Egg");
    // Members are initialised in the order they are declared, so obj has to stay above the two
    // components added to it.
    ui::Texture* pic = obj->addComponent<ui::Texture>();
    ui::FrameAnimation* anim = obj->addComponent<ui::FrameAnimation>();
    FrameAnimationTest() {
        anim->frames = {{"a"}, {"b"}, {"c"}};
        anim->fps = 10.f;
    }
    void steps(int n) { frames(n, 0.05f); }
};

// One picture lasts 0.1 s, two steps. After 1 step the time is 0.05 s and "a" shows, after 2 steps
// "b", and after 6 steps, 0.3 s, the three pictures are through and "a" is back. Without the loop,
// 4 more steps reach "c", index 2, and further time leaves it there.
TEST_F(FrameAnimationTest, StepsThroughFramesAndLoopsOrStops) {
    steps(1);
    EXPECT_EQ(pic->pictureName(), "a");
    steps(1);
    EXPECT_EQ(pic->pictureName(), "b");
    steps(4);
    EXPECT_EQ(pic->pictureName(), "a");  // looped
    anim->loop = false;
    steps(4);
    EXPECT_EQ(pic->pictureName(), "c");
    steps(10);
    EXPECT_EQ(pic->pictureName(), "c");
    EXPECT_EQ(anim->frame(), 2);
}

TEST_F(FrameAnimationTest, DisablingFreezesAndPlayRestarts) {
    steps(2);
    anim->setEnabled(false);
    // Ten steps are five pictures: running on from "b" would end on "a", so "b" shows that the
    // time did not count.
    steps(10);
    EXPECT_EQ(pic->pictureName(), "b");
    // Enables the animation again and shows the first picture at once, before any frame runs. The
    // two steps below show that its time starts from zero too.
    anim->play();
    EXPECT_TRUE(anim->enabled());
    EXPECT_EQ(pic->pictureName(), "a");
    EXPECT_EQ(anim->frame(), 0);
    steps(2);
    EXPECT_EQ(pic->pictureName(), "b");
}

// At this rate one step of 0.05 s is worth 5e36 pictures, far beyond an int. Converting such a
// float to int is undefined in C++, so the count must be brought into range first. With the loop
// on, only the range of the index is checked.
TEST_F(FrameAnimationTest, AnAbsurdRateStillLandsOnAFrame) {
    anim->fps = 1e38f;
    // The pass without the loop has to come last, since the picture checked after it is the one
    // that pass leaves.
    for (bool loop : {true, false}) {
        anim->loop = loop;
        steps(3);
        EXPECT_GE(anim->frame(), 0) << loop;
        EXPECT_LE(anim->frame(), 2) << loop;
    }
    EXPECT_EQ(pic->pictureName(), "c") << "without a loop it ends on the last frame";
}

TEST_F(FrameAnimationTest, StandsStillAtTimeScaleZero) {
    engine.time().setTimeScale(0.f);
    // Twenty steps at normal speed would be ten pictures on, which is "b", so "a" cannot come from
    // a full turn.
    steps(20);
    EXPECT_EQ(pic->pictureName(), "a");
}

TEST_F(PictureTest, ButtonShowsThePictureOfItsState) {
    eng::Object* obj = make("Play");
    auto* pic = obj->addComponent<ui::Texture>();
    pic->picture.name = "start";
    auto* button = obj->addComponent<ui::Button>();
    button->normalSprite.name = "n";
    button->pressedSprite.name = "p";
    button->disabledSprite.name = "d";
    // The button puts its normal picture over "start" during a frame, whereas the pointer calls
    // below show their picture at once.
    frames(1);
    EXPECT_EQ(pic->pictureName(), "n");
    button->onPointerPress(true);
    EXPECT_EQ(pic->pictureName(), "p");
    button->onPointerHover(true);  // no hover picture: left as it is
    button->onPointerPress(false);
    EXPECT_EQ(pic->pictureName(), "p");
    button->onPointerHover(false);
    EXPECT_EQ(pic->pictureName(), "n");
    button->onPointerPress(true);
    EXPECT_EQ(pic->pictureName(), "p");
    button->onPointerPress(false);
    EXPECT_EQ(pic->pictureName(), "n");
    pic->setPicture("own");  // the game's own change stays until the state changes
    frames(2);
    EXPECT_EQ(pic->pictureName(), "own");
    // A plain field, so the button can notice the change only when a frame runs.
    button->isEnabled = false;
    frames(1);
    EXPECT_EQ(pic->pictureName(), "d");
    button->onPointerPress(true);  // a disabled button does not go down
    EXPECT_EQ(pic->pictureName(), "d");
    button->isEnabled = true;
    // Back to normal and not pressed: the press made while disabled was not remembered.
    frames(1);
    EXPECT_EQ(pic->pictureName(), "n");
}

}  // namespace
