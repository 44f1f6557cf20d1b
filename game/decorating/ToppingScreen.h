// The cream screen: the cupcake in the cup chosen on the tray; a cream button gives a fresh
// piping brush with that cream and clears the cream on the cupcake; the next button, hidden
// until the cream is whole, goes on to the sprinkles.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"
#include "game/shell/BasePanel.h"

namespace ui {
class Texture;
}

class ToppingScreen : public BasePanel {
    ENG_COMPONENT(ToppingScreen)
public:
    eng::Ref<eng::Object> topingParent;                  // holds the current brush
    eng::Ref<eng::Object> topingClone;                   // the brush's template
    std::vector<eng::PictureName> toppingTextures;       // the cream inside the brush
    std::vector<eng::PictureName> toppingOnCakeTexture;  // the cream on the cupcake
    eng::Ref<ui::Texture> toppingOnCake;
    eng::Ref<eng::Object> nextButton;
    eng::Ref<ui::Texture> cup;
    std::vector<eng::PictureName> CupTextures;
    eng::Ref<ui::Texture> cupBack;
    std::vector<eng::PictureName> cupBackTextures;

    void OnToppingButtonClick(eng::Object* obj);
    void OnNextButtonnClick();
    void OnBookButtonClick();

    void start() override;
    void validate(eng::SceneCheck& check) const override;

    // Where a fresh brush sits in `topingParent`.
    static constexpr eng::Vec3 kBrushSpot{233.f, 160.f, 0.f};
};
