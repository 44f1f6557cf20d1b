// The pouring panel's start and its two buttons.
#include "game/baking/PouringScene.h"

#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/baking/PouringBowl.h"
#include "game/baking/Stage.h"
#include "game/shell/Ads.h"

// Asks for an interstitial once and turns each of the two buttons into a push of another panel.
// The pouring runs without any call from here; this class only checks that the panel holds a mould
// for it.
ENG_REGISTER(PouringScene, BasePanel) {
    r.op("OnBakingButtonClick", &PouringScene::OnBakingButtonClick);
    r.op("OnBookButtonClick", &PouringScene::OnBookButtonClick);
}

void PouringScene::start() { showInterstitial(); }

void PouringScene::OnBakingButtonClick() { stage::pushPanel(GameState::BakingScreen); }

void PouringScene::OnBookButtonClick() { stage::pushPanel(GameState::SelectionScene); }

void PouringScene::validate(eng::SceneCheck& check) const {
    BasePanel::validate(check);
    // The tag comes from PouringBowl's own constant, so this check follows if the bowls' target
    // changes.
    if (!ToolPattern::holdsTarget(object(), PouringBowl::kMouldTag))
        check.error(*this, "",
                    std::string("no object tagged '") + PouringBowl::kMouldTag +
                        "' with a BoxCollider inside the panel: no bowl could pour");
}
