// The cup tray's start, the shelf rebuilt from the template, and the two buttons.
#include "game/baking/DecorationPanel.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/baking/CupOnShelf.h"
#include "game/baking/Stage.h"
#include "game/common/NameNumber.h"
#include "game/mixing/ToolPattern.h"
#include "game/shell/Ads.h"
#include "game/shell/GameManager.h"
#include "ui/Picture.h"

// Runs the shelf as a loop: start fills it, a placed cup sends GenerateTableCupsAgain up to this
// panel, and the shelf is emptied and filled again from the template. The picture given to each
// copy carries its design number in its name, which CupOnShelf later reads back. The two buttons
// leave the loop, one pushing the topping screen and the other popping back to the selection.
ENG_REGISTER(DecorationPanel, BasePanel) {
    r.field("cupPrefab", &DecorationPanel::cupPrefab);
    r.field("cupParent", &DecorationPanel::cupParent);
    r.field("cupPlacments", &DecorationPanel::cupPlacments);
    r.field("cupTextures", &DecorationPanel::cupTextures);
    r.op("GenerateTableCupsAgain", &DecorationPanel::GenerateTableCupsAgain);
    r.op("Next1ButtonClick", &DecorationPanel::Next1ButtonClick);
    r.op("OnBookButtonClick", &DecorationPanel::OnBookButtonClick);
}

void DecorationPanel::start() {
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->playdecorationSound();
    // Design 0 is the choice that stands if the player moves on without placing a cup.
    if (GameManager* gm = Singleton<GameManager>::Instance()) gm->cupNumber = 0;
    GenerateTableCupsAgain();
    showInterstitial();
}

void DecorationPanel::GenerateTableCupsAgain() {
    if (!cupParent || !cupPrefab) {
        engine().log().error("DecorationPanel: no shelf or no cup template; the shelf stays as it is");
        return;
    }
    // Removal waits for the end of the frame, so the children counted now are the old ones,
    // the cup just placed among them.
    const size_t old = cupParent->childCount();
    // Walking upwards by index relies on the delayed removal. If children left at once, the rest
    // would shift down and every second one would be skipped.
    for (size_t i = 0; i < old; ++i) eng::destroy(cupParent->child(i));
    for (size_t i = 0; i < cupPlacments.size(); ++i) {
        // Slots and pictures pair up by index. With six slots and four pictures, slots 4 and 5 are
        // logged and left empty while the others are still filled.
        if (!cupPlacments[i] || i >= cupTextures.size()) {
            engine().log().error("DecorationPanel: shelf slot " + std::to_string(i) +
                                 " has no place or no cup picture; left empty");
            continue;
        }
        eng::Object* cup = engine().scene().instantiate(*cupPrefab, cupParent.get());
        cup->setPosition(cupPlacments[i]->position());
        // This is more than looks: the name set here is what CupOnShelf::ActiveNext turns into the
        // design number.
        if (auto* picture = cup->getComponent<ui::Texture>()) picture->setPicture(cupTextures[i].name);
        // A copy of a hidden template starts hidden too, so it is switched on here, once its place
        // and picture are set.
        cup->setActive(true);
    }
}

void DecorationPanel::Next1ButtonClick() {
    stage::clickSound();
    stage::pushPanel(GameState::ToppingScreen);
}

void DecorationPanel::OnBookButtonClick() {
    stage::clickSound();
    stage::popMenuToState(GameState::SelectionScene);
}

void DecorationPanel::validate(eng::SceneCheck& check) const {
    BasePanel::validate(check);
    // Stays null when the template or its CupOnShelf is missing, so the design range check further
    // down is skipped instead of reading through null.
    const CupOnShelf* cup = cupPrefab ? cupPrefab->getComponent<CupOnShelf>() : nullptr;
    if (!cupPrefab)
        check.error(*this, "cupPrefab", "must name the shelf cup's template");
    else if (!cup)
        check.error(*this, "cupPrefab", "'" + cupPrefab->name + "' has no CupOnShelf");
    if (!cupParent)
        check.error(*this, "cupParent", "must name the shelf");
    else if (!stage::isBelow(*cupParent, object()))
        check.error(*this, "cupParent", "the shelf must sit inside the panel, so a placed cup reaches it");
    // The first rebuild would remove such a template along with the old cups, leaving nothing to
    // copy for later ones.
    if (cupParent && cupPrefab && stage::isBelow(*cupPrefab, *cupParent))
        check.error(*this, "cupPrefab",
                    "the template must not sit on the shelf, which is emptied on every rebuild");
    for (size_t i = 0; i < cupPlacments.size(); ++i)
        if (!cupPlacments[i])
            check.error(*this, "cupPlacments", "entry " + std::to_string(i) + " names no object");
    // Extra pictures are allowed; they fill no slot, but their names are still checked below.
    if (cupTextures.size() < cupPlacments.size())
        check.error(*this, "cupTextures",
                    "needs a cup picture for each of the " + std::to_string(cupPlacments.size()) + " slots");
    // Finds ahead of play the names that ActiveNext would otherwise refuse only after the player
    // had placed the cup.
    for (const eng::PictureName& pic : cupTextures) {
        int32_t n = 0;
        if (!numberFromName(pic.name, n))
            check.error(*this, "cupTextures", "'" + pic.name + "' must be named with its design number");
        else if (cup && (static_cast<size_t>(n) >= cup->frontCups.size() ||
                         static_cast<size_t>(n) >= cup->backCups.size()))
            check.error(*this, "cupTextures",
                        "design " + std::to_string(n) + " has no front and back picture on the cup template");
    }
    if (!ToolPattern::holdsTarget(object(), CupOnShelf::kTableTag))
        check.error(*this, "",
                    std::string("no object tagged '") + CupOnShelf::kTableTag +
                        "' with a BoxCollider inside the panel: no cup could be placed");
}
