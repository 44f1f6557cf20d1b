// The recipe book's turns, its choice of a recipe, its home button and its load-time checks;
// and the leaf helper that shows each side of a leaf as it turns.
#include "game/menus/SelectionScrene.h"

#include <algorithm>
#include <functional>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/ads/RewardedUnlock.h"
#include "game/audio/SoundManager.h"
#include "game/common/NameNumber.h"
#include "game/mixing/MixingScene.h"
#include "game/shell/Ads.h"
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "ui/Bindings.h"
#include "ui/Label.h"
#include "ui/Picture.h"
#include "ui/Tween.h"

// Runs the recipe book as a chain of timed steps. A leaf tap plays the first half of the turn,
// secondHalf() swaps the leaf's tag and plays the rest, and ReactiveCollider() opens the book to
// taps again. The tag records on which side a leaf lies and so decides the direction of its next
// turn. turning_ and chosen_ keep a recipe from being chosen during a turn or twice; a valid
// choice stores its number in GameManager and opens the mixing table after a delay. BookLeaf works
// beside this, following the leaf's rotation frame by frame.
ENG_REGISTER(SelectionScrene, BasePanel) {
    r.field("pageParticles", &SelectionScrene::pageParticles);
    r.field("pageL", &SelectionScrene::pageL);
    r.field("pageR", &SelectionScrene::pageR);
    r.field("bookPages", &SelectionScrene::bookPages);
    r.field("gesture", &SelectionScrene::gesture);
    r.op("OnClickPageLeft", &SelectionScrene::OnClickPageLeft);
    r.op("OnClickPageRight", &SelectionScrene::OnClickPageRight);
    r.op("PlayTween2PAgeL", &SelectionScrene::PlayTween2PAgeL);
    r.op("PlayTween2PAgeR", &SelectionScrene::PlayTween2PAgeR);
    r.op("ReactiveCollider", &SelectionScrene::ReactiveCollider);
    r.op("OnPageClick", &SelectionScrene::OnPageClick);
    r.op("PushPanelMixingPanel", &SelectionScrene::PushPanelMixingPanel);
    r.op("OnHomeButtonclick", &SelectionScrene::OnHomeButtonclick);
}

ENG_REGISTER(BookLeaf, eng::Component) {
    r.field("frontItems", &BookLeaf::frontItems);
    r.field("backItems", &BookLeaf::backItems);
}

// The tags are compared letter by letter with those on the scene's objects and in sideOfTag(), so
// their spelling, "rigth" included, has to stay the same in all these places.
const SelectionScrene::Side SelectionScrene::kLeft{"Left", "LeftBeComeRight",
                                                   &SelectionScrene::PlayTween2PAgeL, false, true};
const SelectionScrene::Side SelectionScrene::kRight{"rigth", "RightBeComeLeft",
                                                    &SelectionScrene::PlayTween2PAgeR, true, false};

namespace {

SoundManager* sound() { return Singleton<SoundManager>::Instance(); }

void hide(const eng::Ref<eng::Object>& o) {
    if (o) o->setActive(false);
}

// The picture the book mirrors while a leaf lies on the other side: its first child's.
ui::Picture* backPicture(const eng::Object& leaf) {
    eng::Object* back = leaf.child(0);
    return back ? back->getComponent<ui::Picture>() : nullptr;
}

void play(ui::Tween* t, bool forward) {
    if (t) t->play(forward);
}

// A recipe lies on the left of the book when resting on a left leaf or on a right leaf
// turned over; on the right in the two other cases.
bool sideOfTag(const std::string& tag, float& x) {
    // x is written just when the tag is known; for another tag it keeps the caller's value.
    if (tag == "Left" || tag == "RightBeComeLeft") {
        x = SelectionScrene::kLeftParticlesX;
        return true;
    }
    if (tag == "rigth" || tag == "LeftBeComeRight") {
        x = SelectionScrene::kRightParticlesX;
        return true;
    }
    return false;
}

bool isLeafTag(const std::string& tag) {
    float x = 0.f;
    return sideOfTag(tag, x);
}

const MixingScene* mixingTemplate(const eng::Scene& scene) {
    // Looks at the root objects of the templates, not at their children.
    for (auto& root : scene.templates())
        if (auto* m = root->getComponent<MixingScene>()) return m;
    return nullptr;
}

using PageOp = void (SelectionScrene::*)(eng::Object*);

// The registered name of one of the book's tap operations.
std::string opName(PageOp op) {
    // The name comes from the registration table, so the checks below need no second copy of its
    // spelling.
    const eng::OpInfo* info = SelectionScrene::staticClass().findOp(eng::OpKey::of(op));
    return info ? info->name : std::string();
}

// Every binding in the panel that calls `op` on this panel, with the object it passes.
void forEachBound(const eng::Object& o, const SelectionScrene& panel, const std::string& op,
                  const std::function<void(const eng::Object& owner, const eng::Object* arg)>& fn) {
    // Both the op and the target must match: an op of the same name bound to another object is
    // passed over.
    if (auto* b = o.getComponent<ui::Bindings>())
        for (const eng::Binding& binding : b->bindings)
            if (binding.op == op && binding.target.get() == &panel.object()) fn(o, binding.arg.get());
    for (auto& child : o.children()) forEachBound(*child, panel, op, fn);
}

}  // namespace

// The tap and the load-time check both read names through this, so they agree on what counts as a
// recipe number.
bool SelectionScrene::recipeNumber(const std::string& name, int32_t& out) {
    return numberFromName(name, out);
}

void SelectionScrene::start() {
    leftPageDepth = kFirstDepth;
    // Nothing else clears chosen_, so a book that has led to the mixing table needs this reset
    // before it takes another choice.
    turning_ = chosen_ = false;
    showInterstitial();
}

void SelectionScrene::OnClickPageLeft(eng::Object* page) { clickPage(page, kLeft); }
void SelectionScrene::OnClickPageRight(eng::Object* page) { clickPage(page, kRight); }
void SelectionScrene::PlayTween2PAgeL() { secondHalf(kLeft); }
void SelectionScrene::PlayTween2PAgeR() { secondHalf(kRight); }

// First half of a turn. Rotation tween 0 covers the half next to the resting side and tween 1 the
// half next to the other side, so turning over runs 0 then 1 forwards, and turning back runs 1
// then 0 backwards.
void SelectionScrene::clickPage(eng::Object* page, const Side& side) {
    if (!page) {
        engine().log().error("SelectionScrene: a leaf tap came without its leaf; ignored");
        return;
    }
    if (SoundManager* s = sound()) s->PlayDoorClickSound();
    hide(gesture);
    // Grows with each tap that brings its leaf, so the leaf tapped last gets the highest depth and
    // is drawn above those turned before it.
    leftPageDepth += 1;
    if (page->tag == side.rest) {
        // Closed until ReactiveCollider(), so that no second tap starts another turn and replaces
        // turningPage halfway.
        setColliders(false);
        turning_ = true;
        play(ui::tweenAt<ui::TweenRotation>(*page, 0), true);
        if (side.movesOnTurn) play(ui::tweenAt<ui::TweenPosition>(*page, 0), true);
    } else if (page->tag == side.turned) {
        setColliders(false);
        turning_ = true;
        play(ui::tweenAt<ui::TweenRotation>(*page, 1), false);
    }
    if (auto* picture = page->getComponent<ui::Texture>()) {
        picture->depth = leftPageDepth;
        leftPageDepth = picture->depth;
    }
    // The delayed call takes no argument, so the leaf is kept here for secondHalf().
    turningPage = page;
    invoke(side.secondHalf, kHalfTurn);
}

// Runs kHalfTurn after the tap, with the leaf halfway. The tag still tells where the leaf came
// from; swapping it here makes the next tap turn it the other way.
void SelectionScrene::secondHalf(const Side& side) {
    eng::Object* page = turningPage.get();
    if (!page) return;
    ui::Picture* back = backPicture(*page);
    if (page->tag == side.rest) {
        page->tag = side.turned;
        if (side.logsName) {
            eng::Object* first = object().child(0);
            engine().log().info(first ? first->name : "");
        }
        // Mirrored while the leaf lies turned over, and set back on the return. The change is made
        // at the middle of the turn, where the leaf changes sides.
        if (back && !back->mirrored) back->mirrored = true;
        play(ui::tweenAt<ui::TweenRotation>(*page, 1), true);
    } else if (page->tag == side.turned) {
        page->tag = side.rest;
        if (back && back->mirrored) back->mirrored = false;
        play(ui::tweenAt<ui::TweenRotation>(*page, 0), false);
        play(ui::tweenAt<ui::TweenPosition>(*page, 0), false);
    } else {
        // A leaf with neither tag: clickPage() closed no tap areas for it, so there is nothing to
        // open again.
        return;
    }
    invoke(&SelectionScrene::ReactiveCollider, kHalfTurn);
}

// Comes two half turns after the tap, when the second tween has had its time.
void SelectionScrene::ReactiveCollider() {
    if (chosen_) return;  // a recipe was chosen meanwhile: the book stays shut
    turning_ = false;
    setColliders(true);
}

// Off: every tap area of the book, the locks' own included. On: all of them again, but a
// locked recipe stays untouchable (only its lock takes the tap) until a video unlocks it.
void SelectionScrene::setColliders(bool on) {
    // When switching off, the lock does not matter: on is false, so the result is false for locked
    // and open recipes alike.
    for (auto& c : bookPages)
        if (c) c->setEnabled(on && !RewardedUnlock::isLocked(c->object()));
    // A std::function held by name and captured by reference, so that the lambda can call itself
    // for the children.
    std::function<void(eng::Object&)> locks = [&](eng::Object& o) {
        if (o.getComponent<RewardedUnlock>())
            if (eng::BoxCollider* box = RewardedUnlock::lockBox(o)) box->setEnabled(on);
        for (auto& child : o.children()) locks(*child);
    };
    locks(object());
}

// The mixing table indexes its fruit pictures with the number; the book checks it against
// the table it will open, where it can find one.
bool SelectionScrene::fruitInRange(int32_t n, std::string& why) const {
    const MixingScene* mixing = nullptr;
    // Searches the controller's own table, while validate() works from the scene's templates.
    if (GameNavigationController* nav = GameNavigationController::Instance())
        for (auto& [state, panel] : nav->panelsTable)
            if (state == GameState::MixingScene) mixing = dynamic_cast<const MixingScene*>(panel.get());
    // Nothing to compare with: the number is accepted as it is.
    if (!mixing) return true;
    // The number indexes both lists, so the shorter one sets the limit: with 12 main and 10 small
    // fruits, 9 passes and 10 is refused.
    const size_t fruits = std::min(mixing->mainFruits.size(), mixing->smallFruits.size());
    if (n >= 0 && static_cast<size_t>(n) < fruits) return true;
    why = "the mixing table has " + std::to_string(fruits) + " fruits";
    return false;
}

void SelectionScrene::OnPageClick(eng::Object* obj) {
    if (!obj) {
        engine().log().error("SelectionScrene: a recipe tap came without its recipe; ignored");
        return;
    }
    // While a leaf turns, a recipe coming into view (or one unlocked meanwhile) is not yet
    // there to choose; after a choice, nothing more is.
    if (turning_ || chosen_) return;
    // A recipe that names no fruit is skipped whole, so the book stays open for another.
    const auto* texture = obj->getComponent<ui::Texture>();
    const std::string name = texture ? texture->pictureName() : std::string();
    int32_t number = 0;
    // The text for a name that is no number. fruitInRange() replaces it when it refuses, so the
    // log gives the reason that applies.
    std::string why = "its picture name is not a number";
    // The order matters: recipeNumber() fills number before fruitInRange() tests it.
    if (!recipeNumber(name, number) || !fruitInRange(number, why)) {
        engine().log().error("SelectionScrene: recipe '" + obj->name + "' shows '" + name + "': " + why +
                             "; the choice is skipped");
        return;
    }
    hide(gesture);
    if (eng::Object* glow = obj->child(0)) glow->setActive(true);
    // From here on the choice stands: the tap areas close and chosen_ turns away further recipe
    // taps until start() runs again.
    setColliders(false);
    chosen_ = true;
    float x = 0.f;
    // x comes from the side of the book and y from the recipe. The particles are placed before
    // they are switched on below, so they do not show at an old place; with an unknown tag they
    // stay where they were.
    if (pageParticles && sideOfTag(obj->tag, x)) pageParticles->localPosition = {x, obj->position().y, 0.f};
    // Stored before the delayed push, so the number is in place when the mixing table opens.
    if (GameManager* gm = Singleton<GameManager>::Instance()) gm->selectedFruitNo = number;
    if (SoundManager* s = sound()) s->playMagicalSound();
    if (pageParticles) pageParticles->setActive(true);
    // The delay leaves time for the glow and the particles to be seen before the panel changes.
    invoke(&SelectionScrene::PushPanelMixingPanel, kHalfTurn);
}

void SelectionScrene::PushPanelMixingPanel() {
    if (GameNavigationController* nav = GameNavigationController::Instance())
        nav->PushPanel(GameState::MixingScene);
}

void SelectionScrene::OnHomeButtonclick() {
    if (SoundManager* s = sound()) s->PlayButtonClickSound();
    if (GameNavigationController* nav = GameNavigationController::Instance())
        nav->PopMenuToState(GameState::MainMenu);
}

void SelectionScrene::validate(eng::SceneCheck& check) const {
    BasePanel::validate(check);
    if (!gesture) check.error(*this, "gesture", "must name the hand hint");
    if (!pageParticles) check.error(*this, "pageParticles", "must name the particles");
    for (size_t i = 0; i < bookPages.size(); ++i)
        if (!bookPages[i])
            check.error(*this, "bookPages", "entry " + std::to_string(i) + " names no BoxCollider");

    // Without a scene or a mixing template the fruit range goes unchecked here; the names, tags
    // and children are still looked at.
    const MixingScene* mixing = object().scene() ? mixingTemplate(*object().scene()) : nullptr;
    // Goes by the bindings, not by a list of recipes, so it covers the objects that taps in this
    // panel really pass to OnPageClick().
    forEachBound(object(), *this, opName(&SelectionScrene::OnPageClick),
                 [&](const eng::Object& owner, const eng::Object* recipe) {
                     const std::string at = "recipe tapped on '" + eng::objectLabel(owner) + "'";
                     if (!recipe) return check.error(*this, "", at + " passes no recipe object");
                     const auto* texture = recipe->getComponent<ui::Texture>();
                     int32_t n = 0;
                     if (!texture || !recipeNumber(texture->pictureName(), n))
                         check.error(*this, "", at + ": its Texture must be named with the recipe's number");
                     else if (mixing && (static_cast<size_t>(n) >= mixing->mainFruits.size() ||
                                         static_cast<size_t>(n) >= mixing->smallFruits.size()))
                         check.error(
                             *this, "",
                             at + ": recipe " + std::to_string(n) + " has no fruit on the mixing table");
                     if (!isLeafTag(recipe->tag))
                         check.error(*this, "", at + ": tag '" + recipe->tag + "' names no side");
                     if (!recipe->child(0))
                         check.error(*this, "", at + ": needs a first child to show when chosen");
                 });
    // The same checks serve both turn ops; the op's name goes into the message to tell them apart.
    for (PageOp turn : {&SelectionScrene::OnClickPageLeft, &SelectionScrene::OnClickPageRight}) {
        const std::string op = opName(turn);
        forEachBound(object(), *this, op, [&](const eng::Object& owner, const eng::Object* leaf) {
            const std::string at = op + " on '" + eng::objectLabel(owner) + "'";
            if (!leaf) return check.error(*this, "", at + " passes no leaf");
            int rotations = 0, moves = 0;
            for (auto& c : leaf->components()) {
                // Adds 1 for an exact match of class. Two rotations are needed because the turn
                // asks for tweens 0 and 1, and one position tween because it asks for number 0.
                rotations += &c->classInfo() == &ui::TweenRotation::staticClass();
                moves += &c->classInfo() == &ui::TweenPosition::staticClass();
            }
            if (rotations < 2 || moves < 1)
                check.error(*this, "", at + ": the leaf needs two TweenRotation and a TweenPosition");
            if (!leaf->getComponent<ui::Texture>()) check.error(*this, "", at + ": the leaf needs a Texture");
            if (!backPicture(*leaf)) check.error(*this, "", at + ": the leaf's first child needs a picture");
            // All four tags pass, so a leaf may also start out turned over.
            if (!isLeafTag(leaf->tag)) check.error(*this, "", at + ": tag '" + leaf->tag + "' names no side");
        });
    }
}

// ---- BookLeaf ----------------------------------------------------------------------------

bool BookLeaf::frontUp() const {
    // A hair past edge-on still counts as the front, so a leaf resting at 90 degrees between
    // its two halves keeps the side it showed.
    return object().rotation().rotate({0.f, 0.f, 1.f}).z > -1e-4f;
}

// Refreshed at the start as well, so the sides are right before the first update.
void BookLeaf::start() { refresh(); }
void BookLeaf::update() { refresh(); }

// Works from the rotation alone, without word from SelectionScrene, so the sides also follow a
// leaf that turns back.
void BookLeaf::refresh() {
    // Turned about an upright axis, a leaf gives z = 1 when flat, 0 at 90 degrees and -1 at 180.
    // The margin of 1e-4 is about 0.006 degrees past edge-on, enough to absorb rounding in the
    // rotation.
    const bool up = frontUp();
    for (auto& o : frontItems)
        if (o && o->activeSelf() != up) o->setActive(up);
    for (auto& o : backItems)
        if (o && o->activeSelf() == up) o->setActive(!up);
    ui::Picture* own = object().getComponent<ui::Picture>();
    // Without a picture of its own the leaf has no depth to pass on; its items have been switched
    // by then.
    if (!own) return;
    // The leaf's own picture belongs to the front and goes away with it.
    if (own->enabled() != up) own->setEnabled(up);
    const int depth = own->depth;
    // Gives the pictures and labels below the leaf its own depth at each refresh, so that its
    // contents keep up when a tap raises the leaf. Depths set on them separately do not last.
    std::function<void(eng::Object&)> sync = [&](eng::Object& o) {
        for (auto& c : o.components())
            if (auto* p = dynamic_cast<ui::Picture*>(c.get()))
                p->depth = depth;
            else if (auto* l = dynamic_cast<ui::Label*>(c.get()))
                l->depth = depth;
        for (auto& child : o.children()) sync(*child);
    };
    for (auto& child : object().children()) sync(*child);
}
