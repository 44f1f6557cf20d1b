// The mixing table: dresses the bowls with the chosen fruit, then hands out the six tools one
// at a time and finally shows the button on to pouring.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"
#include "game/shell/BasePanel.h"

namespace ui {
class Texture;
}

class MixingScene : public BasePanel {
    ENG_COMPONENT(MixingScene)
public:
    eng::Ref<ui::Texture> fruitInmainBowl;
    eng::Ref<ui::Texture> fruitInSmallBowl;
    std::vector<eng::PictureName> mainFruits;
    std::vector<eng::PictureName> smallFruits;
    std::vector<eng::Ref<eng::Object>> onScreenItems;  // handed out in this order, mixer last
    eng::Ref<eng::Object> PuringButton;

    void ActiveNextITem();
    void EnableNextOnScreenITem();
    void OnBookButtonClick();
    void OnMainMenuButtonClick();
    void OnPouringButtonClick();

    void start() override;
    void validate(eng::SceneCheck& check) const override;

    static constexpr float kFirstToolDelay = 1.5f;
    static constexpr int kToolCount = 6;

private:
    void dressFruit(int fruitNo);
};
