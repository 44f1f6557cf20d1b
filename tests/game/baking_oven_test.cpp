// The oven on a hand-built panel: each step's colliders unlocked only by the step before,
// the door that shuts by itself for good, the knobs, the oven sound, the countdown and its
// label, the end of the bake, the baked tray and the panel's scene check.
#include "engine/SceneLoader.h"
#include "game/baking/BakingScene.h"
#include "game/baking/CakeShaper.h"
#include "game/baking/CakeShaper2.h"
#include "game/baking/Timer.h"
#include "game/common/Messages.h"
#include "tests/game/baking_fixture.h"
#include "ui/Button.h"
#include "ui/Label.h"

// Hears "BakedItem" beside the oven panel and notes the time-up flag as it arrives.
class BakeWatcher : public eng::Component {
    ENG_COMPONENT(BakeWatcher)
public:
    int heard = 0;
    // Starts true so that a later false can only come from a message that really arrived while the
    // flag was clear.
    bool flagWhenHeard = true;
    // Samples the flag inside the call. Reading it after the frame would be too late, since the
    // flag is set in the same frame, just after the message.
    void BakedItem() {
        ++heard;
        flagWhenHeard = Singleton<GameManager>::Instance()->isGameOver;
    }
};
ENG_REGISTER(BakeWatcher, eng::Component) { r.op("BakedItem", &BakeWatcher::BakedItem); }

namespace {

bool boxOn(const eng::Object* o) { return o->getComponent<eng::BoxCollider>()->enabled(); }

// Wires a complete oven panel by hand and leaves it in its opening state: door shut, both knobs
// locked, tray visible but not draggable. The tests then call the panel's handlers directly in
// place of taps, and move the trays by position so that docking comes from a real contact.
// trayIn() and bake() bring the panel to the two later stages most tests start from.
class OvenTest : public BakingFixture {
protected:
    BakingScene* oven = nullptr;
    BakeWatcher* watcher = nullptr;
    eng::Object *doorOpen, *doorClosed, *doorHint, *trayHint, *knob1Hint, *knob2Hint;
    eng::Object *knob1, *knob2, *ovenSpot, *rack, *timer, *next;
    ToolRig<CakeShaper> tray1;
    ToolRig<CakeShaper2> tray2;
    std::vector<ui::Texture*> raw, baked;
    Timer* clock = nullptr;
    ui::Label* label = nullptr;

    // Ask for a box on any object later passed to boxOn(), which uses the collider without
    // checking that there is one.
    eng::Object* shown(const std::string& name, bool on, bool withBox = false) {
        eng::Object* o = rig.make(name, rig.table, {});
        if (withBox) o->addComponent<eng::BoxCollider>();
        o->setActive(on);
        return o;
    }
    // The knob's collider is off but its button component is on, so it is the collider that keeps
    // it locked until the panel enables it. The turn waits disabled, ready to be started by the
    // panel.
    eng::Object* knob(const std::string& name) {
        eng::Object* k = shown(name, true, true);
        k->getComponent<eng::BoxCollider>()->setEnabled(false);
        k->addComponent<ui::Button>();
        auto* turn = k->addComponent<ui::TweenRotation>();
        turn->to = {0.f, 0.f, -90.f};
        turn->duration = 0.4f;
        turn->setEnabled(false);
        return k;
    }
    template <class T>
    ToolRig<T> tray(const std::string& name, eng::Vec3 at, float from, float to) {
        // The scale tween is added disabled because docking is what starts it. The trigger is on
        // from the start, so a contact can be noticed as soon as the tray's box is on too.
        ToolRig<T> t = rig.tool<T>(name, at, 0, 0);
        eng::Object* tool = t.tool;
        auto* grow = tool->addComponent<ui::TweenScale>();
        grow->from = {from, from, 1.f};
        grow->to = {to, to, 1.f};
        grow->duration = 0.7f;
        grow->setEnabled(false);
        t.trigger->setEnabled(true);
        return t;
    }

    OvenTest() {
        // The table stays inactive while everything is wired, so the components under it do not
        // start with half their fields empty. It is switched on as the last step, followed by one
        // frame to let them start.
        rig.table->setActive(false);
        watcher = rig.table->addComponent<BakeWatcher>();
        oven = rig.table->addComponent<BakingScene>();
        doorOpen = shown("DoorOpen", false, true);
        doorClosed = shown("DoorClosed", true, true);
        doorHint = shown("DoorHint", true);
        trayHint = shown("TrayHint", false);
        knob1Hint = shown("Knob1Hint", false);
        knob2Hint = shown("Knob2Hint", false);
        knob1 = knob("Knob1");
        knob2 = knob("Knob2");
        target("Oven", CakeShaper::kOvenTag, rig.table, {-300.f, 0.f, 0.f});
        ovenSpot = rig.make("InOven", rig.table, {-300.f, 0.f, 0.f});
        rack = target("Rack", CakeShaper2::kSpotTag, rig.table, {300.f, -100.f, 0.f});
        rack->setActive(false);
        next = shown("Next", false);
        timer = shown("Clock", false);
        clock = timer->addComponent<Timer>();
        label = timer->addComponent<ui::Label>();
        clock->GameTimer = label;

        tray1 = tray<CakeShaper>("Tray", {300.f, -100.f, 0.f}, 1.f, 0.8f);
        tray1.tool->setActive(true);
        // The tray can be seen from the beginning but must not be draggable before the door is
        // open; DoorClosed() is what turns its drag on.
        tray1.drag->setEnabled(false);
        tray1.comp->palcement = ovenSpot;
        tray1.comp->doorOpen = doorOpen;
        tray1.comp->doorClosed = doorClosed;
        tray1.comp->buttonGesture1 = knob1Hint;
        tray2 = tray<CakeShaper2>("BakedTray", {-300.f, 0.f, 0.f}, 0.8f, 1.f);
        tray2.box->setEnabled(true);
        tray2.comp->palcement = rack;
        tray2.comp->nextButton = next;
        // Raw and baked pictures lie in pairs on the second tray, the baked ones fully
        // transparent. The end of the bake swaps the two alphas, so both lists must be filled for
        // the swap to show.
        for (int i = 0; i < 3; ++i) {
            raw.push_back(rig.picture("Raw" + std::to_string(i), tray2.tool, {}));
            baked.push_back(rig.picture("Baked" + std::to_string(i), tray2.tool, {}));
            baked.back()->setAlpha(0.f);
            oven->ItemToFadeOut.emplace_back(raw.back());
            oven->ItemsToFadeIn.emplace_back(baked.back());
        }
        oven->cakeShaper = tray1.tool;
        oven->doorOpen = doorOpen;
        oven->doorClosed = doorClosed;
        oven->doorgesture = doorHint;
        oven->shapeMakerGesture = trayHint;
        oven->button1Gesture = knob1Hint;
        oven->button2Gesture = knob2Hint;
        oven->cakeShaper2 = tray2.tool;
        oven->CAKE2Placement = rack;
        oven->timer = timer;
        oven->button1 = knob1;
        oven->button2 = knob2;
        gm->isGameOver = true;  // left set by an earlier bake
        rig.table->setActive(true);
        frames(1);
    }

    // Puts a tray over `spot`, a little off its rest, and waits for the contact that docks it.
    template <class T>
    void dropOn(const ToolRig<T>& t, const eng::Object* spot) {
        // The offset of 60 by 40 lies within the target's half size of 150 by 80, so the boxes
        // overlap, yet it is far enough from the rest position for the glide to be measurable.
        t.tool->setPosition(spot->position() + eng::Vec3{60.f, 40.f, 0.f});
        // Docking switches the tool's controller off, which serves as the sign that the contact
        // was handled. The 0.2 s limit only ends the wait; a tray that never docks shows up in the
        // checks that follow.
        until([&] { return !t.ctl->enabled(); }, 0.2);
    }
    eng::Object* ovenTarget() { return scene().findWithTag(CakeShaper::kOvenTag); }
    // DoorClosed() is the tap on the closed door, so it opens it. The wait of 1.05 s then outlasts
    // the delay of about one second between docking and the message that shuts the door and
    // unlocks the first knob.
    void trayIn() {
        oven->DoorClosed();
        dropOn(tray1, ovenTarget());
        seconds(1.05);
    }
    // Order matters: the tray's message unlocks knob 1, knob 1 unlocks knob 2, and knob 2 starts
    // the sound and the clock.
    void bake() {
        trayIn();
        oven->ovenButton1(knob1);
        oven->ovenButton2(knob2);
    }
};

TEST_F(OvenTest, TheDoorOpensTheTrayGoesInAndTheDoorShutsForGood) {
    EXPECT_FALSE(gm->isGameOver) << "the panel clears the time-up flag when it starts";
    EXPECT_FALSE(boxOn(knob1));
    EXPECT_FALSE(boxOn(knob2));

    oven->DoorClosed();
    EXPECT_EQ(cues(), (std::vector<std::string>{"doorClickSound"}));
    EXPECT_TRUE(doorOpen->activeSelf());
    EXPECT_FALSE(doorClosed->activeSelf());
    EXPECT_FALSE(doorHint->activeSelf());
    EXPECT_TRUE(trayHint->activeSelf());
    EXPECT_TRUE(tray1.box->enabled());
    EXPECT_TRUE(tray1.drag->enabled());
    EXPECT_FALSE(boxOn(knob1)) << "the tray is not in yet";

    // Tapping the open door shuts it again; the tray stays draggable and its hint stays.
    oven->DoorOpenClicked();
    EXPECT_FALSE(doorOpen->activeSelf());
    EXPECT_TRUE(doorClosed->activeSelf());
    EXPECT_TRUE(tray1.drag->enabled());
    EXPECT_TRUE(trayHint->activeSelf());
    // Shutting the door by hand plays the click as well, so there are two cues by now.
    EXPECT_EQ(cues().size(), 2u);
    oven->DoorClosed();

    // The contact is handed in directly with a collider of another tag, so the tag test is checked
    // apart from any overlap of boxes.
    tray1.comp->onTriggerEnter(*rig.otherBox);
    EXPECT_TRUE(tray1.box->enabled()) << "another tag changes nothing";
    EXPECT_FALSE(tray1.comp->isInvoking(&CakeShaper::CloseTheDoor));

    dropOn(tray1, ovenTarget());
    EXPECT_FALSE(tray1.ctl->enabled());
    EXPECT_FALSE(tray1.box->enabled());
    EXPECT_FALSE(tray1.drag->enabled());
    auto* shrink = ui::tweenAt<ui::TweenScale>(*tray1.tool, 0);
    EXPECT_TRUE(shrink->enabled() && shrink->forward()) << "the tray shrinks as it goes in";
    tray1.comp->OnParentRelease(trayHint);
    EXPECT_TRUE(trayHint->activeSelf()) << "a release after docking shows the hint again";
    // The two waits bracket the delay: after 0.95 s nothing is unlocked and the door is still
    // open, and 0.1 s later, at 1.05 s, the door has shut. The first wait is also longer than the
    // 0.7 s glide, so the tray is at rest by then.
    seconds(0.95);
    EXPECT_FALSE(boxOn(knob1));
    EXPECT_TRUE(doorOpen->activeSelf());
    EXPECT_NEAR(tray1.tool->position().x, -300.f, 0.5f) << "in the oven after the 0.7 s glide";
    EXPECT_NEAR(tray1.tool->position().y, 0.f, 0.5f);
    EXPECT_NEAR(tray1.tool->localScale.x, 0.8f, 1e-4f);
    seconds(0.1);
    EXPECT_TRUE(doorClosed->activeSelf());
    EXPECT_FALSE(boxOn(doorClosed));
    EXPECT_FALSE(doorOpen->activeSelf());
    EXPECT_FALSE(boxOn(doorOpen));
    EXPECT_TRUE(boxOn(knob1)) << "the tray's message unlocked knob 1";
    EXPECT_TRUE(knob1Hint->activeSelf());
    EXPECT_FALSE(boxOn(knob2));
}

TEST_F(OvenTest, EachKnobTurnsOnceAndTheSecondStartsTheOvenAndTheClock) {
    trayIn();
    oven->ovenButton1(knob1);
    EXPECT_FALSE(boxOn(knob1));
    EXPECT_FALSE(knob1->getComponent<ui::Button>()->enabled());
    auto* turn1 = ui::tweenAt<ui::TweenRotation>(*knob1, 0);
    EXPECT_TRUE(turn1->enabled() && turn1->forward());
    EXPECT_FALSE(knob1Hint->activeSelf());
    EXPECT_TRUE(boxOn(knob2));
    EXPECT_TRUE(knob2Hint->activeSelf());
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_TRUE(sounds("loop").empty());

    oven->ovenButton2(knob2);
    EXPECT_FALSE(boxOn(knob2));
    EXPECT_FALSE(knob2->getComponent<ui::Button>()->enabled());
    EXPECT_TRUE(ui::tweenAt<ui::TweenRotation>(*knob2, 0)->enabled());
    EXPECT_FALSE(knob2Hint->activeSelf());
    EXPECT_EQ(sounds("loop"), (std::vector<std::string>{"play:microwaveSound"}));
    EXPECT_TRUE(timer->activeSelf());
    frames(1);
    EXPECT_EQ(label->text, "00:16") << "from the first frame";
    EXPECT_EQ(Timer::Instance(), clock) << "the one clock, found in the scene";
    // The count starts at 17 and has lost one frame, so a little under 17 is left. The label drops
    // the fraction, which is why it already reads 00:16.
    EXPECT_NEAR(clock->leveltimer, 17.f - kDt, 1e-4f);
}

TEST_F(OvenTest, TheBakeEndsSixteenSecondsLaterWithTheBakedTrayInOneFrame) {
    bake();
    const double started = now();
    frames(1);
    double ended = -1;
    std::string shownLast;
    // The label is noted only while the clock is visible, so the last text noted is what the
    // player saw. The 00:00 written in the closing frame is left out because the clock is hidden
    // in that same frame.
    until(
        [&] {
            if (timer->activeSelf()) shownLast = label->text;
            if (tray2.tool->activeSelf() && ended < 0) ended = now();
            return ended >= 0;
        },
        20.0);
    ASSERT_GE(ended, 0) << "the bake never ended";
    // Counting starts at 17 and ends when less than 1 is left, which makes 16 seconds of baking.
    // The tolerance covers the frame in which the limit is crossed.
    EXPECT_NEAR(ended - started, 16.0, 0.03);
    EXPECT_EQ(shownLast, "00:01");
    EXPECT_EQ(label->text, "00:00") << "set in the frame it ends, as the clock is hidden";
    EXPECT_EQ(watcher->heard, 1);
    EXPECT_FALSE(watcher->flagWhenHeard) << "the panel hears of it before the flag is set";
    EXPECT_TRUE(gm->isGameOver);
    for (auto* p : raw) EXPECT_EQ(p->alpha(), 0.f);
    for (auto* p : baked) EXPECT_EQ(p->alpha(), 1.f) << "a switch, not a fade";
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_EQ(sounds("loop"), (std::vector<std::string>{"play:microwaveSound", "stop:microwaveSound"}));
    EXPECT_TRUE(doorOpen->activeSelf());
    EXPECT_FALSE(doorClosed->activeSelf());
    EXPECT_FALSE(boxOn(doorOpen)) << "the open door cannot be tapped after the bake either";
    EXPECT_FALSE(tray1.tool->activeSelf());
    EXPECT_TRUE(rack->activeSelf());
    seconds(2.0);
    EXPECT_EQ(watcher->heard, 1) << "once";
}

TEST_F(OvenTest, TheBakedTrayGoesOntoItsSpotThenPraiseAndTheNextButton) {
    bake();
    until([&] { return tray2.tool->activeSelf(); }, 20.0);
    const size_t cuesBefore = cues().size();
    // A few frames over the oven with the box on give a wrong contact the chance to dock the tray.
    // Only the rack's tag may do that.
    frames(3);
    EXPECT_TRUE(tray2.box->enabled()) << "it starts over the oven, which is not its spot";
    dropOn(tray2, rack);
    EXPECT_FALSE(tray2.drag->enabled());
    EXPECT_TRUE(ui::tweenAt<ui::TweenScale>(*tray2.tool, 0)->enabled());
    // The same bracket as for the first tray: no button at 0.95 s after docking, button and praise
    // at 1.05 s.
    seconds(0.95);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_NEAR(tray2.tool->position().x, 300.f, 0.5f);
    EXPECT_NEAR(tray2.tool->localScale.x, 1.f, 1e-4f);
    seconds(0.1);
    EXPECT_TRUE(next->activeSelf());
    ASSERT_EQ(cues().size(), cuesBefore + 1);
    EXPECT_EQ(cues().back(), "awsomeSound0");
}

// The panel goes (its copy hidden and destroyed) when the player leaves by the book, home or
// back button; a bake under way must not leave the oven humming over the next screen.
TEST_F(OvenTest, LeavingWhileItBakesStopsTheOvenSoundButLeavingAfterDoesNothing) {
    bake();
    seconds(3.0);
    rig.table->setActive(false);
    EXPECT_EQ(sounds("loop"), (std::vector<std::string>{"play:microwaveSound", "stop:microwaveSound"}));
    // Showing the panel again lets the interrupted bake run to its end, which the second half of
    // the test needs.
    rig.table->setActive(true);
    until([&] { return tray2.tool->activeSelf(); }, 20.0);
    // Pouring uses the same looping source as the oven. If the panel stopped that source whenever
    // it is hidden, a finished oven would cut off a sound that belongs to something else.
    Singleton<SoundManager>::Instance()->PlayPouringSound();  // some other activity's sound
    rig.table->setActive(false);
    EXPECT_EQ(sounds("loop").back(), "play:PouringSound") << "an oven that is done stops nothing";
}

TEST_F(OvenTest, EmptyFadeListsStillShowTheBakedTrayAndTheOpenDoor) {
    oven->ItemToFadeOut.clear();
    oven->ItemsToFadeIn.clear();
    // Calls the end of the bake directly, without the clock, so only the handling of the empty
    // lists is under test.
    oven->BakedItem();
    EXPECT_TRUE(tray2.tool->activeSelf());
    EXPECT_TRUE(rack->activeSelf());
    EXPECT_TRUE(doorOpen->activeSelf());
    EXPECT_FALSE(doorClosed->activeSelf());
    // The picture still exists but is no longer listed, so its alpha must stay untouched: the
    // panel reaches the pictures through the lists alone.
    EXPECT_EQ(baked[0]->alpha(), 0.f);
}

// ---- the countdown ------------------------------------------------------------------------

TEST(OvenClockText, MinutesAndSecondsFlooredInTheirFourForms) {
    // The four forms come from padding minutes and seconds separately. 599.5 drops to 599 whole
    // seconds, which is 9 minutes and 59 seconds, so 09:59; rounding would have given 10:00.
    const struct {
        float t;
        const char* text;
    } cases[] = {{17.f, "00:17"},  {16.4f, "00:16"}, {9.9f, "00:09"},  {10.f, "00:10"}, {59.99f, "00:59"},
                 {60.f, "01:00"},  {75.f, "01:15"},  {0.9f, "00:00"},  {1.f, "00:01"},  {600.f, "10:00"},
                 {605.f, "10:05"}, {671.f, "11:11"}, {599.5f, "09:59"}};
    for (const auto& c : cases) EXPECT_EQ(Timer::TextFor(c.t), c.text) << c.t;
}

class OvenClockTest : public OvenTest {
protected:
    // Starts each test with the bake under way and one frame counted, so a test can overwrite
    // leveltimer on a running clock.
    OvenClockTest() {
        bake();
        frames(1);
    }
};

TEST_F(OvenClockTest, AFrameFromOnePointTwoToPointNineEndsItOnce) {
    clock->leveltimer = 1.2f;
    // One long frame takes 1.2 to about 0.9 and never lands on 1, so the end has to be found by a
    // comparison and not by equality.
    engine.runFrame(0.3f);
    EXPECT_EQ(watcher->heard, 1);
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_EQ(label->text, "00:00");
    const float left = clock->leveltimer;
    frames(30);
    EXPECT_EQ(watcher->heard, 1);
    EXPECT_EQ(clock->leveltimer, left) << "nothing counts once time is up";
}

TEST_F(OvenClockTest, ExactlyOneSecondLeftIsNotTheEnd) {
    // 1.25 and 0.25 are exact in binary, so the subtraction gives exactly 1 and the equality check
    // is sound. The bake goes on at 1 and ends in the next frame, at 0.75.
    clock->leveltimer = 1.25f;
    engine.runFrame(0.25f);
    EXPECT_EQ(clock->leveltimer, 1.f);
    EXPECT_EQ(watcher->heard, 0);
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_EQ(label->text, "00:01");
    engine.runFrame(0.25f);
    EXPECT_EQ(watcher->heard, 1);
}

TEST_F(OvenClockTest, TheClockStandsStillWithTheGameClockAndWhileTimeIsUp) {
    const float left = clock->leveltimer;
    // Two separate ways to halt the clock: first a time scale of zero, so that no game time
    // passes, then normal time with the time-up flag set.
    engine.time().setTimeScale(0.f);
    frames(20);
    EXPECT_EQ(clock->leveltimer, left);
    engine.time().setTimeScale(1.f);
    gm->isGameOver = true;
    label->text = "kept";
    frames(20);
    EXPECT_EQ(clock->leveltimer, left);
    EXPECT_EQ(label->text, "kept") << "the label is not updated either";
    EXPECT_EQ(watcher->heard, 0);
}

TEST_F(OvenTest, TheSceneCheckNamesWhatTheOvenNeeds) {
    eng::SceneCheck ok;
    oven->validate(ok);
    EXPECT_TRUE(ok.ok()) << ::testing::PrintToString(ok.errors());

    // Three faults of different kinds: an empty field, an object that is set but unfit, and an
    // empty list entry. The placement lacks both tag and box and still counts as one error, hence
    // three in total.
    oven->button2 = nullptr;
    oven->CAKE2Placement = next;  // no tag, no box
    oven->ItemsToFadeIn.emplace_back(nullptr);
    eng::SceneCheck check;
    oven->validate(check);
    const std::string all = ::testing::PrintToString(check.errors());
    for (const char* field : {"button2", "CAKE2Placement", "ItemsToFadeIn"})
        EXPECT_NE(all.find(field), std::string::npos) << field << " in " << all;
    EXPECT_EQ(check.errors().size(), 3u) << all;
}

}  // namespace
