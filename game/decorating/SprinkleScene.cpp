// The sprinkles screen: adding and binning decorations, the final screen, and the ways out.
#include "game/decorating/SprinkleScene.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/common/NameNumber.h"
#include "game/decorating/Dressing.h"
#include "game/mixing/EmitShineParticles.h"
#include "game/shell/Ads.h"
#include "game/shell/BaseButtonsMenu.h"  // the panel base holds a reference to it
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "ui/Picture.h"

// Dresses the cupcake from the numbers that GameManager holds, then lets button taps, which arrive
// as ops, change the children of sprinkleParent. That child list is the record of the decorations,
// oldest first: adding puts a copy at its end and binning searches backwards from there.
// sprinkleDepth rises with each added decoration and is not lowered by the bin. sprinkleClone and
// sprinkleTextures share one index, the number a button is named with, and validate() checks at
// load that buttons, templates and pictures agree on it.
ENG_REGISTER(SprinkleScene, BasePanel) {
    r.field("sprinkleParent", &SprinkleScene::sprinkleParent);
    r.field("sprinkleClone", &SprinkleScene::sprinkleClone);
    r.field("sprinkleTextures", &SprinkleScene::sprinkleTextures);
    r.field("cup", &SprinkleScene::cup);
    r.field("CupTextures", &SprinkleScene::CupTextures);
    r.field("cupBack", &SprinkleScene::cupBack);
    r.field("cupBackTextures", &SprinkleScene::cupBackTextures);
    // start() sets this field to kFirstDepth, so a depth given in the scene data does not outlast
    // the start.
    r.field("sprinkleDepth", &SprinkleScene::sprinkleDepth);
    r.field("ToppingOnCake", &SprinkleScene::ToppingOnCake);
    r.field("toppingTextures", &SprinkleScene::toppingTextures);
    r.field("itemsToDeactive", &SprinkleScene::itemsToDeactive);
    r.field("itemsToActive", &SprinkleScene::itemsToActive);
    r.field("bg", &SprinkleScene::bg);
    r.field("bgtexture", &SprinkleScene::bgtexture);
    r.field("stars", &SprinkleScene::stars);
    // validate() finds the buttons by this same string, so a rename has to be made in both places.
    r.op("OnSprinkleButtonClick", &SprinkleScene::OnSprinkleButtonClick);
    r.op("OnNextButtonnClick", &SprinkleScene::OnNextButtonnClick);
    r.op("OnHomeButtonClick", &SprinkleScene::OnHomeButtonClick);
    r.op("OnPlayAgainButtonClick", &SprinkleScene::OnPlayAgainButtonClick);
    r.op("OnBookButtonClick", &SprinkleScene::OnBookButtonClick);
    r.op("OnshareButtonClick", &SprinkleScene::OnshareButtonClick);
}

namespace {

// Can be null; the callers test the result and carry on without sound.
SoundManager* sound() { return Singleton<SoundManager>::Instance(); }

void clickSound() {
    if (SoundManager* s = sound()) s->PlayButtonClickSound();
}

void popTo(GameState state) {
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(state);
}

// Empty entries are skipped here; validate() reports them at load.
void setShown(const std::vector<eng::Ref<eng::Object>>& list, bool on) {
    for (const auto& o : list)
        if (o) o->setActive(on);
}

}  // namespace

void SprinkleScene::start() {
    sprinkleDepth = kFirstDepth;
    GameManager* gm = Singleton<GameManager>::Instance();
    if (!gm) return;
    // ToppingScreen stores this number when a cream is picked, so a number must mean the same
    // cream in the lists of both screens.
    dressing::showEntry(*this, "toppingTextures", ToppingOnCake, toppingTextures, gm->ToppingNumber);
    // Front and back are picked with one number: entry 2 of both lists has to belong to the same
    // cup.
    dressing::showEntry(*this, "CupTextures", cup, CupTextures, gm->cupNumber);
    dressing::showEntry(*this, "cupBackTextures", cupBack, cupBackTextures, gm->cupNumber);
}

void SprinkleScene::OnSprinkleButtonClick(eng::Object* obj) {
    clickSound();
    if (!obj) return;
    // The bin shares this op with the numbered buttons and has to be told apart before its name is
    // read as a number.
    if (obj->name == kBin) return binNewest();
    int32_t n = -1;
    // The range tests stand before sprinkleClone[n] because that access relies on them. With 8
    // templates and 8 pictures, 7 is the last number accepted; 8 is logged and nothing is added.
    if (!numberFromName(obj->name, n) || n >= static_cast<int>(sprinkleClone.size()) ||
        n >= static_cast<int>(sprinkleTextures.size()) || !sprinkleClone[n]) {
        engine().log().error("SprinkleScene: the sprinkle button '" + obj->name +
                             "' names no decoration of the " + std::to_string(sprinkleClone.size()));
        return;
    }
    addDecoration(n);
}

// Expects n to be checked against both lists and sprinkleClone[n] to be set, as
// OnSprinkleButtonClick() does; there is no second test here.
void SprinkleScene::addDecoration(int n) {
    if (EmitShineParticles* burst = EmitShineParticles::Instance()) burst->EmitTheParticles();
    if (SoundManager* s = sound()) s->PlayAwsomeSound();
    if (!sprinkleParent) return;
    eng::Object* copy = engine().scene().instantiate(*sprinkleClone[n], sprinkleParent.get(), false);
    copy->localPosition = eng::Vec3{};
    // Raised before use: the first decoration gets 27, the second 28. If the second is then
    // binned, the next one gets 29, so a new decoration still lies above those that remain.
    sprinkleDepth += 1;
    if (auto* pic = copy->getComponent<ui::Picture>()) {
        pic->setPicture(sprinkleTextures[n].name);
        pic->depth = sprinkleDepth;
    }
    // Switched on last, when place, picture and depth are set, whatever state the template was in.
    copy->setActive(true);
}

// The newest decoration still there: one already on its way out (binned earlier in this
// frame) does not count again.
void SprinkleScene::binNewest() {
    if (!sprinkleParent) return;
    const auto& children = sprinkleParent->children();
    // With children A, B, C and C already on its way out, B is the one to go. If no live child is
    // left, the loop ends without the trash cue.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->destroyPending()) continue;
        if (SoundManager* s = sound()) s->PlayTrashSound();
        eng::destroy(it->get());
        return;
    }
}

void SprinkleScene::OnNextButtonnClick() {
    clickSound();
    // Hiding comes before showing, so an object named in both lists ends up shown.
    setShown(itemsToDeactive, false);
    setShown(itemsToActive, true);
    if (stars) stars->setActive(true);
    if (SoundManager* s = sound()) s->PlayLevelCompleteSound();
    if (bg) bg->setPicture(bgtexture.name);
    showInterstitial();
}

void SprinkleScene::OnHomeButtonClick() {
    clickSound();
    engine().log().info("home");
    popTo(GameState::MainMenu);
}

void SprinkleScene::OnPlayAgainButtonClick() {
    clickSound();
    popTo(GameState::SelectionScene);
}

void SprinkleScene::OnBookButtonClick() {
    clickSound();
    popTo(GameState::SelectionScene);
}

void SprinkleScene::OnshareButtonClick() { clickSound(); }

// Each fault is reported without stopping, so one load can list several of them.
void SprinkleScene::validate(eng::SceneCheck& check) const {
    BasePanel::validate(check);
    if (sprinkleClone.empty()) check.error(*this, "sprinkleClone", "needs one template per decoration kind");
    for (size_t i = 0; i < sprinkleClone.size(); ++i) {
        const eng::Object* t = sprinkleClone[i].get();
        if (!t)
            check.error(*this, "sprinkleClone", "entry " + std::to_string(i) + " names no object");
        else if (!t->getComponent<ui::Picture>())
            check.error(*this, "sprinkleClone",
                        "entry " + std::to_string(i) + " ('" + t->name + "') has no picture");
    }
    // addDecoration() uses one n for both lists; with unequal lengths, the numbers past the
    // shorter one are refused at the tap.
    if (sprinkleTextures.size() != sprinkleClone.size())
        check.error(*this, "sprinkleTextures",
                    "must list one picture per template of sprinkleClone (" +
                        std::to_string(sprinkleClone.size()) + ")");
    // With 8 templates, the names 0 to 7 and "Bin" are accepted.
    dressing::validateButtons(check, *this, "OnSprinkleButtonClick", sprinkleClone.size(), {kBin});
    dressing::validateList(check, *this, "CupTextures", CupTextures, "cupBackTextures", &cupBackTextures);
    dressing::validateCupDesigns(check, *this, CupTextures.size(), cupBackTextures.size());
    dressing::validateList(check, *this, "toppingTextures", toppingTextures);
    if (!sprinkleParent) check.error(*this, "sprinkleParent", "must name the decorations' holder");
    if (!cup) check.error(*this, "cup", "must name a Texture picture");
    if (!cupBack) check.error(*this, "cupBack", "must name a Texture picture");
    if (!ToppingOnCake) check.error(*this, "ToppingOnCake", "must name a Texture picture");
    if (!bg) check.error(*this, "bg", "must name the background's Texture");
    if (bgtexture.name.empty()) check.error(*this, "bgtexture", "must name the final screen's background");
    if (!stars) check.error(*this, "stars", "must name the star burst");
    // Both lists go through one loop, and the list's address decides which field name the error
    // carries.
    for (const auto* list : {&itemsToDeactive, &itemsToActive})
        for (size_t i = 0; i < list->size(); ++i)
            if (!(*list)[i])
                check.error(*this, list == &itemsToActive ? "itemsToActive" : "itemsToDeactive",
                            "entry " + std::to_string(i) + " names no object");
}
