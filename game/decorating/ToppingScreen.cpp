// The cream screen's start, its cream buttons, and its way on and back.
#include "game/decorating/ToppingScreen.h"

#include <string>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/common/NameNumber.h"
#include "game/decorating/Dressing.h"
#include "game/decorating/SprinkleScene.h"
#include "game/decorating/ToppingBrush.h"
#include "game/shell/BaseButtonsMenu.h"  // the panel base holds a reference to it
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "ui/Picture.h"

// Lets the player pick a cream and hands it over to two places: a new brush under topingParent,
// and the cream picture on the cupcake, made transparent so that ToppingBrush can fade it in. The
// chosen number goes into GameManager, from where the sprinkles screen reads it. The next button
// is hidden at each valid choice and shown again by the brush when the cream is whole. validate()
// also looks ahead at the sprinkles screen's template, because the number chosen here indexes a
// list there.
ENG_REGISTER(ToppingScreen, BasePanel) {
    r.field("topingParent", &ToppingScreen::topingParent);
    r.field("topingClone", &ToppingScreen::topingClone);
    r.field("toppingTextures", &ToppingScreen::toppingTextures);
    r.field("toppingOnCakeTexture", &ToppingScreen::toppingOnCakeTexture);
    r.field("toppingOnCake", &ToppingScreen::toppingOnCake);
    r.field("nextButton", &ToppingScreen::nextButton);
    r.field("cup", &ToppingScreen::cup);
    r.field("CupTextures", &ToppingScreen::CupTextures);
    r.field("cupBack", &ToppingScreen::cupBack);
    r.field("cupBackTextures", &ToppingScreen::cupBackTextures);
    r.op("OnToppingButtonClick", &ToppingScreen::OnToppingButtonClick);
    r.op("OnNextButtonnClick", &ToppingScreen::OnNextButtonnClick);
    r.op("OnBookButtonClick", &ToppingScreen::OnBookButtonClick);
}

namespace {

void clickSound() {
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->PlayButtonClickSound();
}

// The brush template's parts the copies need: the cream picture on its first child, the brush.
const ToppingBrush* brushIn(const eng::Object& o) {
    // The object itself is looked at first, then its children depth-first, so the brush may sit at
    // any depth of the template.
    if (auto* b = o.getComponent<ToppingBrush>()) return b;
    for (auto& child : o.children())
        if (const ToppingBrush* b = brushIn(*child)) return b;
    return nullptr;
}

// Looks at the root objects of the templates, not at their children.
const SprinkleScene* sprinklesTemplate(const eng::Scene& scene) {
    for (auto& root : scene.templates())
        if (auto* s = root->getComponent<SprinkleScene>()) return s;
    return nullptr;
}

}  // namespace

void ToppingScreen::start() {
    GameManager* gm = Singleton<GameManager>::Instance();
    if (!gm) return;
    // Clears the choice left from an earlier cupcake; until a cream is picked, the stored number
    // is 0.
    gm->ToppingNumber = 0;
    dressing::showEntry(*this, "CupTextures", cup, CupTextures, gm->cupNumber);
    dressing::showEntry(*this, "cupBackTextures", cupBack, cupBackTextures, gm->cupNumber);
}

void ToppingScreen::OnToppingButtonClick(eng::Object* obj) {
    int32_t n = -1;
    // A bad button is turned away before anything changes, so the present brush, cream and next
    // button stay as they were. The number must fit both lists: with 6 brush pictures and 5 for
    // the cupcake, 5 is refused.
    if (!obj || !numberFromName(obj->name, n) || n >= static_cast<int>(toppingTextures.size()) ||
        n >= static_cast<int>(toppingOnCakeTexture.size())) {
        engine().log().error("ToppingScreen: the cream button '" + (obj ? obj->name : std::string("?")) +
                             "' names no cream of the " + std::to_string(toppingTextures.size()));
        return;
    }
    // The cream starts over, so the way on closes until the new brush has finished its work.
    if (nextButton) nextButton->setActive(false);
    clickSound();
    if (toppingOnCake) {
        // Made transparent before the picture changes, so the new cream does not appear at the old
        // one's alpha. ToppingBrush counts up from this 0.
        toppingOnCake->setAlpha(0.f);
        toppingOnCake->setPicture(toppingOnCakeTexture[n].name);
    }
    // Stored at the choice, not when the cream is whole.
    if (GameManager* gm = Singleton<GameManager>::Instance()) gm->ToppingNumber = n;
    if (!topingParent || !topingClone) return;
    // The loop walks the live child list, so it counts on destroy() marking a child and leaving
    // the list alone for now. SprinkleScene::binNewest() relies on the same when it skips pending
    // children.
    for (auto& old : topingParent->children()) eng::destroy(old.get());
    eng::Object* brush = engine().scene().instantiate(*topingClone, topingParent.get(), false);
    brush->localPosition = kBrushSpot;
    // The picture is expected on the first child of the template, which validate() checks; the
    // copy is given its cream before it is switched on.
    if (eng::Object* cream = brush->child(0))
        if (auto* pic = cream->getComponent<ui::Picture>()) pic->setPicture(toppingTextures[n].name);
    brush->setActive(true);
}

void ToppingScreen::OnNextButtonnClick() {
    clickSound();
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::SprinklesScene);
}

void ToppingScreen::OnBookButtonClick() {
    clickSound();
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(GameState::SelectionScene);
}

void ToppingScreen::validate(eng::SceneCheck& check) const {
    BasePanel::validate(check);
    dressing::validateList(check, *this, "toppingTextures", toppingTextures, "toppingOnCakeTexture",
                           &toppingOnCakeTexture);
    dressing::validateList(check, *this, "CupTextures", CupTextures, "cupBackTextures", &cupBackTextures);
    dressing::validateCupDesigns(check, *this, CupTextures.size(), cupBackTextures.size());
    dressing::validateButtons(check, *this, "OnToppingButtonClick", toppingTextures.size());
    // The check across screens is left out when no template root carries a SprinkleScene.
    if (const SprinkleScene* next = sprinklesTemplate(engine().scene())) {
        const int highest = dressing::highestButton(object(), object(), "OnToppingButtonClick");
        // The cast to int matters: highestButton() gives -1 when no button is bound, and compared
        // with a size_t that would count as a huge number and raise a false error. A highest
        // button of 5 needs at least 6 pictures.
        if (highest >= static_cast<int>(next->toppingTextures.size()))
            check.error(*this, "",
                        "cream " + std::to_string(highest) +
                            " has no picture in the sprinkles screen's "
                            "toppingTextures (" +
                            std::to_string(next->toppingTextures.size()) + ")");
    }
    if (!topingParent) check.error(*this, "topingParent", "must name the brush's holder");
    if (!nextButton) check.error(*this, "nextButton", "must name the next button");
    if (!cup) check.error(*this, "cup", "must name a Texture picture");
    if (!cupBack) check.error(*this, "cupBack", "must name a Texture picture");
    if (!toppingOnCake) {
        // ToppingBrush::brush() ignores objects without this tag, and without a collider there is
        // no contact to start it.
        check.error(*this, "toppingOnCake", "must name a Texture picture");
    } else if (toppingOnCake->object().tag != ToppingBrush::kTargetTag ||
               !toppingOnCake->object().getComponent<eng::BoxCollider>()) {
        check.error(*this, "toppingOnCake",
                    std::string("the cream on the cupcake must carry the tag '") + ToppingBrush::kTargetTag +
                        "' and a BoxCollider, or no brush can reach it");
    }
    // The last two checks look inside the template, so they need it to be there.
    if (!topingClone) {
        check.error(*this, "topingClone", "must name the brush's template");
        return;
    }
    const eng::Object* first = topingClone->child(0);
    if (!first || !first->getComponent<ui::Picture>())
        check.error(*this, "topingClone", "the brush's first child must carry the cream's picture");
    if (!brushIn(*topingClone)) check.error(*this, "topingClone", "the template holds no ToppingBrush");
}
