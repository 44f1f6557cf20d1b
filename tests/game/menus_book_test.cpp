// The recipe book: the two halves of a leaf's turn and their tags, mirroring, tweens, log line
// and colliders; the depth counter; choosing a recipe; bad recipe names; the home button; the
// load-time checks; and the leaf helper that shows each side as it turns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/menus/SelectionScrene.h"
#include "game/mixing/MixingScene.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "tests/game/shell_support.h"
#include "ui/Bindings.h"
#include "ui/Label.h"
#include "ui/Picture.h"
#include "ui/Tween.h"

using shelltest::World;
using S = std::vector<std::string>;

namespace {

// Most tests build a small shell with the game manager, sounds, navigation, the book and the
// mixing panel, call a tap handler, and then run 10 ms frames to just before and just after a
// deadline. A leaf's side is kept in its tag: a turn swaps Left with LeftBeComeRight and rigth
// with RightBeComeLeft, and the next tap goes by that tag. The colliders are off from the tap
// until the turn is over. The load check and the leaf helper are tested in a bare World.
struct Leaf {
    eng::Object* obj = nullptr;
    ui::Picture* back = nullptr;
    ui::TweenRotation* fold = nullptr;    // first half: 0 -> 90
    ui::TweenRotation* unfold = nullptr;  // second half: 90 -> 180
    // Moves the leaf in z during a turn. Left leaves carry one too, but their first turn leaves it
    // off.
    ui::TweenPosition* lift = nullptr;
};

// Leaves the book open above the main menu, with three colliders on and the depth counter at 6.
// The expected stacks and depths in the tests start from there.
struct BookWorld : World {
    GameNavigationController* nav = nullptr;
    GameManager* gm = nullptr;
    SelectionScrene* book = nullptr;
    MixingScene* mixing = nullptr;
    eng::Object *hint = nullptr, *particles = nullptr;
    Leaf left, right;
    // The same colliders the book holds in bookPages, kept here so that a test can count them or
    // switch one off itself.
    std::vector<eng::BoxCollider*> colliders;

    BookWorld() {
        engine.audio().setClipFolder(
            shelltest::clipFolder({"buttonClickSound", "doorClickSound", "magicalSound"}));
        gm = make("GameManager", "GameManager")->addComponent<GameManager>();
        eng::Object* so = make("SoundManager");
        so->addComponent<eng::AudioSource>()->channel = eng::AudioChannel::Main;
        auto* sound = so->addComponent<SoundManager>();
        // With a single clip in each list, the sound line a test expects is the same on every run.
        sound->buttonClickSound = {"buttonClickSound"};
        sound->doorClickSound = {"doorClickSound"};
        sound->magicalSound = {"magicalSound"};
        nav = make("GameNavigationController", "GameNavigationController")
                  ->addComponent<GameNavigationController>();
        nav->mode = GameNavigationController::Mode::Objects;

        eng::Object* menuObj = make("MainMenu");
        auto* menu = menuObj->addComponent<BasePanel>();
        menu->state = GameState::MainMenu;

        eng::Object* panel = make("Book");
        book = panel->addComponent<SelectionScrene>();
        book->state = GameState::SelectionScene;
        // Has to be made before the panel's other children: a left turn logs the name of the first
        // child, and the tests count the lines with this one.
        make("Background", "Untagged", panel);  // the name the left turn writes
        hint = make("Hint", "Untagged", panel);
        particles = make("Particles", "Untagged", panel);
        particles->setActive(false);
        book->gesture = hint;
        book->pageParticles = particles;
        left = makeLeaf("LeafLeft", "Left", panel);
        // The spelling of the tag matters: the tests expect exactly this text again after the leaf
        // has been turned back.
        right = makeLeaf("LeafRight", "rigth", panel);
        for (int i = 0; i < 3; ++i)
            colliders.push_back(
                make("Tap" + std::to_string(i), "Untagged", panel)->addComponent<eng::BoxCollider>());
        for (auto* c : colliders) book->bookPages.push_back(c);

        eng::Object* mixObj = make("Mixing");
        mixing = mixObj->addComponent<MixingScene>();
        mixing->state = GameState::MixingScene;
        // Four fruits, so recipe numbers 0 to 3 are valid. Both lists have the same length.
        mixing->mainFruits = mixing->smallFruits = {{"a"}, {"b"}, {"c"}, {"d"}};
        nav->panels = {menu, book, mixing};
        frame(0.f);
        nav->PushPanel(GameState::SelectionScene);
        frame(0.f);
    }

    // Adds the 0 to 90 rotation before the 90 to 180 one. All the tweens start disabled, so the
    // leaf stays flat until a tap.
    Leaf makeLeaf(const std::string& name, const std::string& tag, eng::Object* parent) {
        Leaf l;
        l.obj = make(name, tag, parent);
        l.obj->addComponent<ui::Texture>()->depth = 5;
        l.fold = rotation(*l.obj, 0.f, 90.f);
        l.unfold = rotation(*l.obj, 90.f, 180.f);
        l.lift = l.obj->addComponent<ui::TweenPosition>();
        l.lift->setEnabled(false);
        l.lift->to = {0.f, 0.f, -2.f};
        l.lift->duration = 0.7f;
        l.back = make("Back", "Untagged", l.obj)->addComponent<ui::Texture>();
        return l;
    }
    // Each half lasts 0.7 s, so the second can begin as the first ends and a whole turn takes 1.4
    // s, the moment at which the book wakes.
    static ui::TweenRotation* rotation(eng::Object& o, float from, float to) {
        auto* t = o.addComponent<ui::TweenRotation>();
        t->setEnabled(false);
        t->from = {0.f, from, 0.f};
        t->to = {0.f, to, 0.f};
        t->duration = 0.7f;
        return t;
    }
    // Both the holder and the recipe are offset, so that local and world height differ: -30 + 105
    // = 75. Sparkles placed by the local y would be at 105 and fail the test.
    eng::Object* recipe(const std::string& picture, const std::string& tag, float y = 105.f) {
        eng::Object* holder = make("Holder", "Untagged", &book->object());
        holder->localPosition = {0.f, -30.f, 0.f};
        eng::Object* r = make("Recipe" + picture, tag, holder);
        r->localPosition = {230.f, y, 0.f};
        r->addComponent<ui::Texture>()->setPicture(picture);
        // Has to be the recipe's first child, since the tests read the glow as child 0.
        make("Glow", "Untagged", r)->setActive(false);
        return r;
    }
    // How many of the book's colliders are on.
    int collidersOn() const {
        int n = 0;
        for (auto* c : colliders) n += c->enabled();
        return n;
    }
    GameState top() const { return nav->navigationStack.back(); }
    // Runs frames until `t` seconds after `start`.
    void until(double start, double t) {
        while (engine.time().time() < start + t - 1e-6) frame(0.01f);
    }
    double now() const { return engine.time().time(); }
};

}  // namespace

TEST(MenusBook, ALeftLeafTurnsOverInTwoHalvesAndTheBookWakes1400msAfterTheTap) {
    BookWorld w;
    size_t mark = w.sounds().size();
    // Read before the tap, because the probe times count from it.
    double t0 = w.now();
    w.book->OnClickPageLeft(w.left.obj);
    EXPECT_EQ(w.sounds(mark), S{"main once doorClickSound"});
    EXPECT_FALSE(w.hint->activeSelf());
    // The colliders go off with the tap itself, not at the first frame, so no second tap comes
    // through them in mid-turn.
    EXPECT_EQ(w.collidersOn(), 0);
    EXPECT_TRUE(w.left.fold->enabled() && w.left.fold->forward());
    EXPECT_FALSE(w.left.lift->enabled()) << "left leaves do not lift";

    struct Probe {
        double at;
        const char* tag;
        bool mirrored, awake;
    };
    // The times lie 10 ms, one frame of until(), on either side of 0.7 s and 1.4 s. They must
    // rise, since the clock is never set back between probes.
    const Probe probes[] = {{0.69, "Left", false, false},
                            {0.71, "LeftBeComeRight", true, false},
                            {1.39, "LeftBeComeRight", true, false},
                            {1.41, "LeftBeComeRight", true, true}};
    for (const Probe& p : probes) {
        w.until(t0, p.at);
        SCOPED_TRACE(p.at);
        EXPECT_EQ(w.left.obj->tag, p.tag);
        EXPECT_EQ(w.left.back->mirrored, p.mirrored);
        EXPECT_EQ(w.collidersOn(), p.awake ? 3 : 0);
    }
    EXPECT_EQ(w.logged("Background"), 1) << "the panel's first child is named once per left turn";
    // Turning by 180 degrees about y takes (1, 0, 0) to (-1, 0, 0). Checking the turned axis
    // avoids comparing angles, where 180 and -180 mean the same pose.
    EXPECT_NEAR(w.left.obj->localRotation.rotate({1.f, 0.f, 0.f}).x, -1.f, 1e-3f) << "unfolded: mirrored";
}

TEST(MenusBook, TappingATurnedLeafAgainTurnsItBackWithTheReverseTweens) {
    BookWorld w;
    w.book->OnClickPageLeft(w.left.obj);
    // Longer than the 1.4 s of a turn, so the book is awake and the leaf is tagged LeftBeComeRight
    // at the next tap.
    w.advance(1.5f);
    double t0 = w.now();
    w.book->OnClickPageLeft(w.left.obj);
    EXPECT_EQ(w.collidersOn(), 0);
    // The way back starts with the second half run in reverse, 180 to 90, and goes on with the
    // first half in reverse, 90 to 0.
    EXPECT_TRUE(w.left.unfold->enabled() && !w.left.unfold->forward());
    w.until(t0, 0.71);
    EXPECT_EQ(w.left.obj->tag, "Left");
    EXPECT_FALSE(w.left.back->mirrored);
    EXPECT_FALSE(w.left.fold->forward()) << "the first half runs back";
    EXPECT_FALSE(w.left.lift->forward()) << "and so does the position tween";
    w.until(t0, 1.41);
    EXPECT_EQ(w.collidersOn(), 3);
    EXPECT_NEAR(w.left.obj->localRotation.rotate({1.f, 0.f, 0.f}).x, 1.f, 1e-3f) << "flat again";
    // The one line comes from the first turn.
    EXPECT_EQ(w.logged("Background"), 1) << "turning back writes nothing";
}

TEST(MenusBook, ARightLeafLiftsAsItTurnsAndWritesNoLine) {
    BookWorld w;
    double t0 = w.now();
    w.book->OnClickPageRight(w.right.obj);
    EXPECT_TRUE(w.right.fold->enabled() && w.right.fold->forward());
    // The lift starts together with the first half of the rotation.
    EXPECT_TRUE(w.right.lift->enabled() && w.right.lift->forward());
    w.until(t0, 0.71);
    EXPECT_EQ(w.right.obj->tag, "RightBeComeLeft");
    EXPECT_TRUE(w.right.back->mirrored);
    EXPECT_TRUE(w.right.unfold->enabled() && w.right.unfold->forward());
    w.until(t0, 1.41);
    EXPECT_EQ(w.collidersOn(), 3);
    EXPECT_EQ(w.logged("Background"), 0);

    // The clock is read again, since the times below count from the second tap.
    t0 = w.now();
    w.book->OnClickPageRight(w.right.obj);
    w.until(t0, 0.71);
    EXPECT_EQ(w.right.obj->tag, "rigth");
    EXPECT_FALSE(w.right.back->mirrored);
    EXPECT_FALSE(w.right.lift->forward());
    // Past the 1.4 s of the turn, so the reversed lift has had time to finish before z is compared
    // with 0.
    w.until(t0, 1.5);
    EXPECT_FLOAT_EQ(w.right.obj->localPosition.z, 0.f) << "the lift has come back down";
}

TEST(MenusBook, EveryTurnTapDrawsItsLeafAboveTheLastOne) {
    BookWorld w;
    struct Tap {
        Leaf* leaf;
        bool right;
        int depth;
    };
    // The counter starts at 6 and goes up before it is used, so the first tap gives 7. The last
    // two taps turn the leaves back, and these count as well.
    const Tap taps[] = {{&w.left, false, 7}, {&w.right, true, 8}, {&w.left, false, 9}, {&w.right, true, 10}};
    for (const Tap& t : taps) {
        t.right ? w.book->OnClickPageRight(t.leaf->obj) : w.book->OnClickPageLeft(t.leaf->obj);
        EXPECT_EQ(t.leaf->obj->getComponent<ui::Texture>()->depth, t.depth);
        EXPECT_EQ(w.book->depthCounter(), t.depth);
        // Lets each turn finish, so that the next tap finds the book awake.
        w.advance(1.5f);
    }
}

TEST(MenusBook, ALeafOfAnotherTagOnlyClicksHidesTheHintAndRisesInDepth) {
    // A right leaf handed to the left handler, a turned right leaf too, and an untagged one.
    for (const char* tag : {"rigth", "RightBeComeLeft", "Untagged"}) {
        SCOPED_TRACE(tag);
        BookWorld w;
        w.left.obj->tag = tag;
        // One collider is off beforehand so that a count of 2 has a single meaning: a handler that
        // put the book to sleep would leave 0, and a wake-up would leave 3.
        w.colliders[1]->setEnabled(false);
        size_t mark = w.sounds().size();
        w.book->OnClickPageLeft(w.left.obj);
        EXPECT_EQ(w.sounds(mark), S{"main once doorClickSound"});
        EXPECT_FALSE(w.hint->activeSelf());
        EXPECT_EQ(w.left.obj->getComponent<ui::Texture>()->depth, 7);
        EXPECT_EQ(w.collidersOn(), 2) << "the colliders are not touched";
        EXPECT_FALSE(w.left.fold->enabled() || w.left.unfold->enabled() || w.left.lift->enabled());
        // Well past 1.4 s, when a wake-up would have come.
        w.advance(2.f);
        EXPECT_EQ(w.left.obj->tag, tag);
        EXPECT_FALSE(w.left.back->mirrored);
        EXPECT_EQ(w.collidersOn(), 2) << "no wake-up was scheduled";
        EXPECT_EQ(w.logged("Background"), 0);
    }
}

TEST(MenusBook, ChoosingARecipeSetsTheFruitSparklesAtItsSideAndOpensTheMixingTable700msLater) {
    struct Case {
        const char* tag;
        bool placed;
        float x;
    };
    // The side follows from where the recipe lies now: rigth and LeftBeComeRight are on the right,
    // at x 200, Left and RightBeComeLeft on the left, at x -156. A tag of no side leaves the
    // sparkles where they were, but the choice still goes through.
    const Case cases[] = {{"rigth", true, 200.f},
                          {"LeftBeComeRight", true, 200.f},
                          {"Left", true, -156.f},
                          {"RightBeComeLeft", true, -156.f},
                          {"Untagged", false, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        BookWorld w;
        // A place that is neither side nor the origin, so the untagged case can tell sparkles left
        // alone from sparkles put at zero.
        w.particles->localPosition = {1.f, 2.f, 3.f};
        eng::Object* r = w.recipe("3", c.tag);
        size_t mark = w.sounds().size();
        double t0 = w.now();
        w.book->OnPageClick(r);
        EXPECT_EQ(w.gm->selectedFruitNo, 3);
        EXPECT_FALSE(w.hint->activeSelf());
        EXPECT_TRUE(r->child(0)->activeSelf()) << "the glow shows the choice";
        EXPECT_TRUE(w.particles->activeSelf());
        EXPECT_EQ(w.collidersOn(), 0);
        EXPECT_EQ(w.sounds(mark), S{"main once magicalSound"});
        // The tag decides x alone; a placed sparkle has the same y and z on both sides.
        const eng::Vec3 expected = c.placed ? eng::Vec3{c.x, 75.f, 0.f} : eng::Vec3{1.f, 2.f, 3.f};
        EXPECT_EQ(w.particles->localPosition, expected) << "at the recipe's world height";
        w.until(t0, 0.69);
        // The choice is already stored and the book locked, but the panel must not change before
        // 0.7 s have passed.
        EXPECT_EQ(w.top(), GameState::SelectionScene);
        w.until(t0, 0.71);
        EXPECT_EQ(
            w.nav->navigationStack,
            (std::vector<GameState>{GameState::MainMenu, GameState::SelectionScene, GameState::MixingScene}));
        // A turn would have started no wake-up here either: after a choice the colliders stay off
        // while the mixing table is on top.
        w.advance(1.f);
        EXPECT_EQ(w.collidersOn(), 0) << "the book stays locked after a choice";
    }
}

// The names cover empty text, letters before and after a digit, a sign, a leading space, and
// 12345678901, which is more than a 32-bit int can hold.
TEST(MenusBook, ARecipeThatNamesNoFruitIsSkippedWithAnError) {
    // "9": a number, but the mixing table has four fruits.
    for (const char* name : {"", "x3", "3a", "-1", " 3", "12345678901", "9"}) {
        SCOPED_TRACE(name);
        BookWorld w;
        // A valid number that none of the names stands for, so any write to it would show.
        w.gm->selectedFruitNo = 1;
        eng::Object* r = w.recipe(name, "rigth");
        // Counted before the tap, so that the check asks for exactly one new line.
        size_t errors = w.linesStarting("SelectionScrene: recipe 'Recipe").size();
        w.book->OnPageClick(r);
        EXPECT_EQ(w.linesStarting("SelectionScrene: recipe 'Recipe").size(), errors + 1);
        EXPECT_EQ(w.gm->selectedFruitNo, 1);
        EXPECT_TRUE(w.hint->activeSelf());
        EXPECT_FALSE(r->child(0)->activeSelf());
        EXPECT_FALSE(w.particles->activeSelf());
        EXPECT_EQ(w.collidersOn(), 3) << "the book stays open for another choice";
        // Longer than the 0.7 s after which a valid choice opens the mixing table.
        w.advance(1.f);
        EXPECT_EQ(w.top(), GameState::SelectionScene);
    }
}

TEST(MenusBook, TapsWithoutTheirObjectAreRefusedWithAnError) {
    BookWorld w;
    size_t mark = w.sounds().size();
    w.book->OnClickPageLeft(nullptr);
    w.book->OnClickPageRight(nullptr);
    w.book->OnPageClick(nullptr);
    // One line for each of the three handlers.
    EXPECT_EQ(w.linesStarting("SelectionScrene: a ").size(), 3u);
    EXPECT_TRUE(w.sounds(mark).empty());
    // Still the starting value: a refused tap uses up no depth.
    EXPECT_EQ(w.book->depthCounter(), 6);
    // Outlasts both the 0.7 s of a choice and the 1.4 s of a turn, so anything scheduled by
    // mistake would have run.
    w.advance(2.f);
    EXPECT_EQ(w.top(), GameState::SelectionScene);
}

TEST(MenusBook, HomeClicksThenGoesBackToTheMainMenu) {
    BookWorld w;
    size_t soundsAtChange = 0;
    // Notes how many sounds had been logged when the state changed. A value of mark + 1 means that
    // the click came before the move to the menu, not after it.
    w.nav->AddGameStateChangedListener([&](GameState) { soundsAtChange = w.sounds().size(); });
    size_t mark = w.sounds().size();
    w.book->OnHomeButtonclick();
    EXPECT_EQ(w.sounds(mark), S{"main once buttonClickSound"});
    EXPECT_EQ(soundsAtChange, mark + 1);
    EXPECT_EQ(w.nav->navigationStack, std::vector<GameState>{GameState::MainMenu});
}

TEST(MenusBook, TheLoadCheckRefusesRecipesAndLeavesTheBookCannotUse) {
    struct Case {
        const char* what;
        const char* picture;
        const char* tag;
        bool dropTween;
        const char* expect;  // a piece of the one error, or "" for none
    };
    // The first case is the control: it has to pass, or the errors of the others would prove
    // nothing. Each of the others spoils one thing.
    const Case cases[] = {
        {"a sound book", "2", "rigth", false, ""},
        {"a name that is no number", "two", "rigth", false, "named with the recipe's number"},
        {"a number past the fruits", "4", "rigth", false, "has no fruit on the mixing table"},
        {"a recipe of no side", "2", "Untagged", false, "names no side"},
        {"a leaf short of a tween", "2", "rigth", true, "two TweenRotation and a TweenPosition"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        eng::Scene& scene = w.engine.scene();
        // The mixing panel is a template here and not a live object, and the check still has to
        // find its fruits. With four of them, 2 is in range and 4 is the first number past the
        // end.
        eng::Object* mix = scene.createTemplate("Mixing");
        mix->addComponent<MixingScene>()->mainFruits = {{"a"}, {"b"}, {"c"}, {"d"}};
        mix->getComponent<MixingScene>()->smallFruits = {{"a"}, {"b"}, {"c"}, {"d"}};
        eng::Object* panel = w.make("Book");
        auto* book = panel->addComponent<SelectionScrene>();
        book->gesture = w.make("Hint", "Untagged", panel);
        book->pageParticles = w.make("Particles", "Untagged", panel);

        eng::Object* leaf = w.make("Leaf", "rigth", panel);
        leaf->addComponent<ui::Texture>();
        leaf->addComponent<ui::TweenRotation>();
        // Left out in the last case, which leaves the leaf with one rotation where a turn needs
        // two.
        if (!c.dropTween) leaf->addComponent<ui::TweenRotation>();
        leaf->addComponent<ui::TweenPosition>();
        w.make("Back", "Untagged", leaf)->addComponent<ui::Texture>();
        // None of the book's fields set here points to the leaf. This click binding, with the leaf
        // as its argument, is what ties it to the book; the recipe gets one of its own below.
        leaf->addComponent<ui::Bindings>()->bindings.push_back(
            {eng::BindingEvent::Click, panel, "SelectionScrene", "OnClickPageRight", leaf, 0});

        eng::Object* r = w.make("Recipe", c.tag, leaf);
        r->addComponent<ui::Texture>()->picture = {c.picture};
        w.make("Glow", "Untagged", r);
        r->addComponent<ui::Bindings>()->bindings.push_back(
            {eng::BindingEvent::Click, panel, "SelectionScrene", "OnPageClick", r, 0});

        eng::SceneCheck check;
        // Called directly, so the errors counted are the book's alone.
        book->validate(check);
        if (std::string(c.expect).empty()) {
            // The first error is read only if there is one, since the message is for a failure.
            EXPECT_TRUE(check.ok()) << (check.errors().empty() ? "" : check.errors()[0]);
        } else {
            // An assert, because the next line reads the first error. Exactly one also means that
            // a single fault is not reported twice.
            ASSERT_EQ(check.errors().size(), 1u);
            EXPECT_NE(check.errors()[0].find(c.expect), std::string::npos) << check.errors()[0];
        }
    }
}

TEST(MenusBook, ALeafShowsWhatIsOnItsUpperSideAtItsOwnDepth) {
    World w;
    eng::Object* leaf = w.make("Leaf");
    auto* face = leaf->addComponent<ui::Texture>();
    face->depth = 5;
    eng::Object* front = w.make("Front", "Untagged", leaf);
    auto* frontPic = front->addComponent<ui::Texture>();
    eng::Object* back = w.make("Back", "Untagged", leaf);
    // Starts hidden, and its label is one level further down, so the depth has to reach nested and
    // inactive items too.
    back->setActive(false);
    auto* backLabel = w.make("Name", "Untagged", back)->addComponent<ui::Label>();
    auto* helper = leaf->addComponent<BookLeaf>();
    helper->frontItems = {front};
    helper->backItems = {back};
    w.frame();

    // The rule goes by how far the leaf is turned and not by the direction: -89 shows the front as
    // 89 would, and -180 shows the back as 180 does.
    struct Probe {
        float angle;
        bool frontShown;
    };
    // Edge-on still shows the front; past it the back takes over.
    const Probe probes[] = {{0.f, true},    {90.f, true},    {91.f, false},
                            {180.f, false}, {-180.f, false}, {-89.f, true}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.angle);
        leaf->localRotation = eng::Quat::fromEuler({0.f, p.angle, 0.f});
        // Raised in each round, so a helper that copied the depth only once would fail at the next
        // probe.
        face->depth += 1;
        w.frame();
        EXPECT_EQ(front->activeSelf(), p.frontShown);
        EXPECT_EQ(back->activeSelf(), !p.frontShown);
        // The picture component is switched and not the leaf object, because an inactive leaf
        // would take its back items out of view as well.
        EXPECT_EQ(face->enabled(), p.frontShown) << "the leaf's own picture is its front";
        EXPECT_EQ(frontPic->depth, face->depth);
        EXPECT_EQ(backLabel->depth, face->depth) << "hidden items follow too";
    }
}
