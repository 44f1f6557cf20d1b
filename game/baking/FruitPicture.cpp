// Dresses the picture on its object with the chosen recipe's entry.
#include "game/baking/FruitPicture.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/RegistryBuilderImpl.h"
#include "engine/SceneLoader.h"
#include "game/shell/GameManager.h"
#include "ui/Picture.h"

ENG_REGISTER(FruitPicture, eng::Component) { r.field("pictures", &FruitPicture::pictures); }

void FruitPicture::start() {
    GameManager* gm = Singleton<GameManager>::Instance();
    auto* picture = object().getComponent<ui::Picture>();
    if (!gm || !picture) return;
    const int n = gm->selectedFruitNo;
    // A recipe without a picture here is a scene fault: the scene's own picture stays.
    if (n < 0 || static_cast<size_t>(n) >= pictures.size()) {
        engine().log().error("FruitPicture on '" + object().name + "': recipe " + std::to_string(n) +
                             " has no picture; it keeps '" + picture->pictureName() + "'");
        return;
    }
    picture->setPicture(pictures[n].name);
}

void FruitPicture::validate(eng::SceneCheck& check) const {
    if (!object().getComponent<ui::Picture>())
        check.error(*this, "", "'" + object().name + "' has no picture to dress");
    if (pictures.empty()) check.error(*this, "pictures", "needs a picture for each recipe");
}
