// The oven panel's fixed sequence, the end of the bake and its two buttons.
#include "game/baking/BakingScene.h"

#include "engine/BoxCollider.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/baking/CakeShaper.h"
#include "game/baking/CakeShaper2.h"
#include "game/baking/Stage.h"
#include "game/baking/Timer.h"
#include "game/shell/GameManager.h"
#include "ui/Button.h"
#include "ui/Drag.h"
#include "ui/Picture.h"
#include "ui/Tween.h"

// Leads the player through baking in a fixed order by showing, hiding and enabling objects one
// step at a time. The two door steps free the tray, then the first knob makes the second one
// tappable, and the second starts the microwave loop and shows the timer. BakedItem() ends the
// bake and swaps the first tray for the second. The order is not kept in a step counter but in
// which objects can be seen and touched, so each step must enable the next. `ovenOn_` is the one
// flag, and it tells whether the loop is this panel's to stop.
ENG_REGISTER(BakingScene, BasePanel) {
    r.field("cakeShaper", &BakingScene::cakeShaper);
    r.field("doorOpen", &BakingScene::doorOpen);
    r.field("doorClosed", &BakingScene::doorClosed);
    r.field("doorgesture", &BakingScene::doorgesture);
    r.field("shapeMakerGesture", &BakingScene::shapeMakerGesture);
    r.field("button1Gesture", &BakingScene::button1Gesture);
    r.field("button2Gesture", &BakingScene::button2Gesture);
    r.field("ItemToFadeOut", &BakingScene::ItemToFadeOut);
    r.field("ItemsToFadeIn", &BakingScene::ItemsToFadeIn);
    r.field("cakeShaper2", &BakingScene::cakeShaper2);
    r.field("CAKE2Placement", &BakingScene::CAKE2Placement);
    r.field("timer", &BakingScene::timer);
    r.field("button1", &BakingScene::button1);
    r.field("button2", &BakingScene::button2);
    r.op("DoorOpenClicked", &BakingScene::DoorOpenClicked);
    r.op("DoorClosed", &BakingScene::DoorClosed);
    r.op("ActiveButton1", &BakingScene::ActiveButton1);
    r.op("ovenButton1", &BakingScene::ovenButton1);
    r.op("ActiveButton2", &BakingScene::ActiveButton2);
    r.op("ovenButton2", &BakingScene::ovenButton2);
    r.op("BakedItem", &BakingScene::BakedItem);
    r.op("OnNextButtonClick", &BakingScene::OnNextButtonClick);
    r.op("OnBakingButtonClick", &BakingScene::OnBakingButtonClick);
}

namespace {
// May be null, so each caller tests it; the sequence then goes on without sound.
SoundManager* sound() { return Singleton<SoundManager>::Instance(); }
void setShown(const eng::Ref<eng::Object>& o, bool on) {
    if (o) o->setActive(on);
}
// Does nothing when the object is null or lacks the component, so a gap in the scene does not halt
// the sequence; validate() names such gaps.
template <class T>
void setEnabledOn(eng::Object* o, bool on) {
    if (o)
        if (auto* c = o->getComponent<T>()) c->setEnabled(on);
}
// Changes the alpha alone and leaves the pictures' objects active; empty entries are passed over.
void setAlphas(const std::vector<eng::Ref<ui::Texture>>& pictures, float alpha) {
    for (const auto& p : pictures)
        if (p) p->setAlpha(alpha);
}
}  // namespace

void BakingScene::start() {
    // Clears what an earlier round may have left in the game manager.
    if (GameManager* gm = Singleton<GameManager>::Instance()) gm->isGameOver = false;
}

void BakingScene::onDisable() {
    // The loop source is shared by all activities, so a panel whose oven is not running must not
    // stop it: the sound could belong to another activity. When the panel goes away in mid-bake,
    // the microwave would otherwise hum on.
    if (!ovenOn_) return;
    ovenOn_ = false;
    if (SoundManager* s = sound()) s->StopInGameLoop();
}

void BakingScene::DoorOpenClicked() {
    if (SoundManager* s = sound()) s->PlayDoorClickSound();
    // One of the two door objects is shown at a time; DoorClosed() swaps them back.
    setShown(doorOpen, false);
    setShown(doorClosed, true);
    setShown(doorgesture, false);
}

void BakingScene::DoorClosed() {
    if (SoundManager* s = sound()) s->PlayDoorClickSound();
    setShown(doorOpen, true);
    setShown(doorClosed, false);
    setShown(doorgesture, false);
    setShown(shapeMakerGesture, true);
    // The tray needs both its box and its Drag before it can be moved, and this step is what turns
    // them on.
    setEnabledOn<eng::BoxCollider>(cakeShaper.get(), true);
    setEnabledOn<ui::Drag>(cakeShaper.get(), true);
}

// Enables the box alone. The knob's Button is not touched here, so it must already be enabled in
// the scene for a tap to work.
void BakingScene::ActiveButton1() { setEnabledOn<eng::BoxCollider>(button1.get(), true); }

void BakingScene::ActiveButton2() { setEnabledOn<eng::BoxCollider>(button2.get(), true); }

void BakingScene::turnKnob(eng::Object* knob) {
    if (!knob) return;
    // Box and Button both go off before the turn, so a second tap cannot run the step again while
    // the knob is moving or after it.
    setEnabledOn<eng::BoxCollider>(knob, false);
    setEnabledOn<ui::Button>(knob, false);
    if (auto* turn = ui::tweenAt<ui::TweenRotation>(*knob, 0)) turn->playForward();
}

// `obj` is the knob to turn, as the caller passes it. With null the turn is skipped, but the
// second knob still becomes available.
void BakingScene::ovenButton1(eng::Object* obj) {
    turnKnob(obj);
    setShown(button1Gesture, false);
    ActiveButton2();
    setShown(button2Gesture, true);
}

void BakingScene::ovenButton2(eng::Object* obj) {
    turnKnob(obj);
    setShown(button2Gesture, false);
    if (SoundManager* s = sound()) s->PlayMicroWaveSound();
    // Set along with the loop, so that from here until BakedItem() the panel knows it has a sound
    // to stop if it is disabled.
    ovenOn_ = true;
    setShown(timer, true);
}

void BakingScene::BakedItem() {
    // The raw pictures go to alpha 0 and the baked ones to 1 in one step, with no fade in between.
    setAlphas(ItemToFadeOut, 0.f);
    setAlphas(ItemsToFadeIn, 1.f);
    setShown(timer, false);
    // Cleared so that disabling the panel later does not stop a loop some other activity has
    // started since.
    ovenOn_ = false;
    if (SoundManager* s = sound()) s->StopInGameLoop();
    setShown(doorOpen, true);
    setShown(doorClosed, false);
    setShown(cakeShaper, false);
    // The second tray and the spot it is meant for appear together, after the first tray has gone.
    setShown(cakeShaper2, true);
    setShown(CAKE2Placement, true);
}

void BakingScene::OnNextButtonClick() {
    stage::clickSound();
    // Going on pushes the decoration panel, while the other button pops the menu back to the
    // selection state.
    stage::pushPanel(GameState::DecorationScene);
}

void BakingScene::OnBakingButtonClick() {
    stage::clickSound();
    stage::popMenuToState(GameState::SelectionScene);
}

namespace {
// The tray component on a child of the tray's tool object, as the tool pattern lays it out.
template <class T>
bool hasTrayChild(const eng::Object& tool) {
    // Looks at direct children only: a tray component on the tool itself or deeper down does not
    // count.
    for (auto& child : tool.children())
        if (child->getComponent<T>()) return true;
    return false;
}
}  // namespace

void BakingScene::validate(eng::SceneCheck& check) const {
    BasePanel::validate(check);
    // Names and references sit in one table, so a missing object is reported under its field name
    // by a single loop. A new object field has to be added here to be checked.
    const std::pair<const char*, const eng::Ref<eng::Object>*> refs[] = {
        {"cakeShaper", &cakeShaper},
        {"doorOpen", &doorOpen},
        {"doorClosed", &doorClosed},
        {"doorgesture", &doorgesture},
        {"shapeMakerGesture", &shapeMakerGesture},
        {"button1Gesture", &button1Gesture},
        {"button2Gesture", &button2Gesture},
        {"cakeShaper2", &cakeShaper2},
        {"CAKE2Placement", &CAKE2Placement},
        {"timer", &timer},
        {"button1", &button1},
        {"button2", &button2}};
    for (auto& [field, ref] : refs)
        if (!*ref) check.error(*this, field, "must name an object");
    // Silent for a null reference, which the loop above has already reported. `has` is worked out
    // before the call, so each caller must test the reference itself before looking inside it.
    auto needs = [&](const eng::Ref<eng::Object>& o, const char* field, bool has, const std::string& what) {
        if (o && !has) check.error(*this, field, "'" + o->name + "' needs " + what);
    };
    for (auto [field, door] : {std::pair{"doorOpen", &doorOpen}, std::pair{"doorClosed", &doorClosed}})
        needs(*door, field, *door && (*door)->getComponent<eng::BoxCollider>(), "a BoxCollider to be tapped");
    // These are the parts turnKnob() works on: the box and Button it switches off and the rotation
    // it plays.
    for (auto [field, knob] : {std::pair{"button1", &button1}, std::pair{"button2", &button2}}) {
        const eng::Object* k = knob->get();
        needs(*knob, field,
              k && k->getComponent<eng::BoxCollider>() && k->getComponent<ui::Button>() &&
                  k->getComponent<ui::TweenRotation>(),
              "a BoxCollider, a Button and a TweenRotation");
    }
    needs(cakeShaper, "cakeShaper",
          cakeShaper && cakeShaper->getComponent<eng::BoxCollider>() &&
              cakeShaper->getComponent<ui::Drag>() && hasTrayChild<CakeShaper>(*cakeShaper),
          "a BoxCollider, a Drag and a CakeShaper on a child");
    needs(cakeShaper2, "cakeShaper2", cakeShaper2 && hasTrayChild<CakeShaper2>(*cakeShaper2),
          "a CakeShaper2 on a child");
    needs(timer, "timer", timer && timer->getComponent<Timer>(), "the Timer");
    // The spot must carry the very tag CakeShaper2 names, so the check uses that constant and does
    // not repeat its text.
    needs(CAKE2Placement, "CAKE2Placement",
          CAKE2Placement && CAKE2Placement->tag == CakeShaper2::kSpotTag &&
              CAKE2Placement->getComponent<eng::BoxCollider>(),
          std::string("the tag '") + CakeShaper2::kSpotTag + "' and a BoxCollider");
    // The trays and the clock call back by upward messages, which only reach ancestors.
    for (auto [field, part] : {std::pair{"cakeShaper", &cakeShaper}, std::pair{"cakeShaper2", &cakeShaper2},
                               std::pair{"timer", &timer}})
        needs(*part, field, *part && stage::isBelow(**part, object()), "to sit inside the panel");
    // The oven's target is found by tag and not through a field, so it is searched for in the
    // whole panel and the error names no field.
    if (!ToolPattern::holdsTarget(object(), CakeShaper::kOvenTag))
        check.error(*this, "",
                    std::string("no object tagged '") + CakeShaper::kOvenTag +
                        "' with a BoxCollider inside the panel: the tray could not go in");
    for (auto [field, list] :
         {std::pair{"ItemToFadeOut", &ItemToFadeOut}, std::pair{"ItemsToFadeIn", &ItemsToFadeIn}})
        for (size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i]) check.error(*this, field, "entry " + std::to_string(i) + " names no Texture");
}
