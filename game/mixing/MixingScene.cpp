// The mixing table's set-up, its tool sequence and its three buttons.
#include "game/mixing/MixingScene.h"

#include <string>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/audio/SoundManager.h"
#include "game/mixing/Mixture.h"
#include "game/mixing/ToolController.h"
#include "game/mixing/ToolPattern.h"
#include "game/shell/BaseButtonsMenu.h"  // the panel base holds a reference to it
#include "game/shell/GameManager.h"
#include "game/shell/GameNavigationController.h"
#include "ui/Picture.h"

// Runs the mixing table from one counter, OnMixingItemNumber in GameManager. start() zeroes it,
// dresses both bowls with the selected fruit and, after a delay, calls ActiveNextITem, which shows
// the item at the counter and then adds one. Later calls move the table one tool on, until the
// counter passes 5 and the pouring button appears instead. The button handlers leave through
// GameNavigationController, and validate() checks the scene's lists against what this sequence
// needs.
ENG_REGISTER(MixingScene, BasePanel) {
    r.field("fruitInmainBowl", &MixingScene::fruitInmainBowl);
    r.field("fruitInSmallBowl", &MixingScene::fruitInSmallBowl);
    r.field("mainFruits", &MixingScene::mainFruits);
    r.field("smallFruits", &MixingScene::smallFruits);
    r.field("onScreenItems", &MixingScene::onScreenItems);
    r.field("PuringButton", &MixingScene::PuringButton);
    r.op("ActiveNextITem", &MixingScene::ActiveNextITem);
    r.op("EnableNextOnScreenITem", &MixingScene::EnableNextOnScreenITem);
    r.op("OnBookButtonClick", &MixingScene::OnBookButtonClick);
    r.op("OnMainMenuButtonClick", &MixingScene::OnMainMenuButtonClick);
    r.op("OnPouringButtonClick", &MixingScene::OnPouringButtonClick);
}

namespace {
void clickSound() {
    if (SoundManager* s = Singleton<SoundManager>::Instance()) s->PlayButtonClickSound();
}
// A missing target is skipped quietly here, since validate() reports it. makePixelPerfect comes
// second so that it works on the picture just set.
void showPicture(const eng::Ref<ui::Texture>& target, const eng::PictureName& pic) {
    if (!target) return;
    target->setPicture(pic.name);
    target->makePixelPerfect();
}
// The tool component sits on a child of the tool object.
const ToolPattern* toolOf(const eng::Object& item) {
    // Only direct children are searched and the first match wins, so a tool nested deeper counts
    // as missing.
    for (auto& child : item.children())
        if (auto* tool = child->getComponent<ToolPattern>()) return tool;
    return nullptr;
}
bool inside(const eng::Object& item, const eng::Object& panel) {
    for (const eng::Object* o = item.parent(); o; o = o->parent())
        if (o == &panel) return true;
    return false;
}
}  // namespace

void MixingScene::start() {
    GameManager* gm = Singleton<GameManager>::Instance();
    if (gm) {
        // The counter lives in GameManager, not in this panel, so without this reset the table
        // would start from whatever number it last held.
        gm->OnMixingItemNumber = 0;
        dressFruit(gm->selectedFruitNo);
    }
    invoke(&MixingScene::ActiveNextITem, kFirstToolDelay);
}

// A recipe number that no fruit picture matches is a scene fault: log it and keep the
// pictures the scene gave, so the table still plays.
void MixingScene::dressFruit(int fruitNo) {
    // Both lists are tested before either picture changes, so the bowls can't end up with only one
    // of them dressed: with 5 main and 4 small pictures, number 4 fits the first list but is
    // refused.
    if (fruitNo < 0 || fruitNo >= static_cast<int>(mainFruits.size()) ||
        fruitNo >= static_cast<int>(smallFruits.size())) {
        engine().log().error("MixingScene: selectedFruitNo " + std::to_string(fruitNo) +
                             " has no fruit picture (" + std::to_string(mainFruits.size()) +
                             " fruits); the bowls keep their pictures");
        return;
    }
    showPicture(fruitInmainBowl, mainFruits[fruitNo]);
    showPicture(fruitInSmallBowl, smallFruits[fruitNo]);
}

void MixingScene::ActiveNextITem() {
    EnableNextOnScreenITem();
    // Raised after the display step, so between calls the number names the next tool: the first
    // call shows entry 0 and leaves 1, the sixth shows entry 5 and leaves 6, and the seventh shows
    // the button. It rises even when no entry could be shown.
    if (GameManager* gm = Singleton<GameManager>::Instance()) gm->OnMixingItemNumber += 1;
}

void MixingScene::EnableNextOnScreenITem() {
    // The whole list is hidden first, so at most one tool shows, and none once the button is up.
    for (auto& item : onScreenItems)
        if (item) item->setActive(false);
    GameManager* gm = Singleton<GameManager>::Instance();
    if (!gm) return;
    const int n = gm->OnMixingItemNumber;
    if (n > 5) {
        if (PuringButton) PuringButton->setActive(true);
    } else if (n >= 0 && n < static_cast<int>(onScreenItems.size()) && onScreenItems[n]) {
        onScreenItems[n]->setActive(true);
    } else {
        // Reached for a negative number, one past the end of a short list, or an empty entry; the
        // table then shows no tool.
        engine().log().error("MixingScene: no tool at number " + std::to_string(n));
    }
}

void MixingScene::OnBookButtonClick() {
    clickSound();
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(GameState::SelectionScene);
}

void MixingScene::OnMainMenuButtonClick() {
    clickSound();
    if (auto* nav = GameNavigationController::Instance()) nav->PopMenuToState(GameState::MainMenu);
}

void MixingScene::OnPouringButtonClick() {
    clickSound();
    // Unlike the other two buttons, this one pushes a panel instead of popping back to a state.
    if (auto* nav = GameNavigationController::Instance()) nav->PushPanel(GameState::PouringScreen);
}

void MixingScene::validate(eng::SceneCheck& check) const {
    BasePanel::validate(check);
    if (static_cast<int>(onScreenItems.size()) < kToolCount)
        check.error(*this, "onScreenItems",
                    "needs the " + std::to_string(kToolCount) + " tools, has " +
                        std::to_string(onScreenItems.size()));
    for (size_t i = 0; i < onScreenItems.size(); ++i) {
        const std::string entry = "entry " + std::to_string(i);
        const eng::Object* item = onScreenItems[i].get();
        if (!item) {
            check.error(*this, "onScreenItems", entry + " names no object");
            continue;
        }
        if (!inside(*item, object()))
            check.error(*this, "onScreenItems",
                        entry + " ('" + item->name + "') must sit inside the panel to reach it");
        if (!item->getComponent<ToolController>())
            check.error(*this, "onScreenItems", entry + " ('" + item->name + "') has no ToolController");
        const ToolPattern* tool = toolOf(*item);
        if (!tool) check.error(*this, "onScreenItems", entry + " ('" + item->name + "') has no tool child");
        // The mixer rule is tied to position kToolCount - 1, not to the end of the list, so extra
        // entries don't move it.
        const bool last = static_cast<int>(i) == kToolCount - 1;
        if (tool && last && !dynamic_cast<const Mixture*>(tool))
            check.error(*this, "onScreenItems", entry + " must be the mixer, which ends the table");
    }
    if (mainFruits.empty()) check.error(*this, "mainFruits", "needs at least one fruit picture");
    // dressFruit uses one index for both lists, so they must be equally long and in the same fruit
    // order; only the length is checked here.
    if (mainFruits.size() != smallFruits.size())
        check.error(*this, "smallFruits",
                    "must list as many fruits as mainFruits (" + std::to_string(mainFruits.size()) + ")");
    if (!fruitInmainBowl) check.error(*this, "fruitInmainBowl", "must name a Texture picture");
    if (!fruitInSmallBowl) check.error(*this, "fruitInSmallBowl", "must name a Texture picture");
    if (!PuringButton) check.error(*this, "PuringButton", "must name an object");
    if (!ToolPattern::holdsTarget(object(), ToolPattern::kTargetTag))
        check.error(*this, "",
                    std::string("no object tagged '") + ToolPattern::kTargetTag +
                        "' with a BoxCollider inside the panel: no tool could dock");
}
