// The sprinkles screen and the final screen: the cupcake with its cup and cream; each
// sprinkle button adds a decoration on top of the others, the bin takes the newest away; the
// next button turns the screen into the final one (stars, another background, the cue and
// an interstitial), from where the player goes home, plays again or goes to the book.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"
#include "game/shell/BasePanel.h"

namespace ui {
class Texture;
}

class SprinkleScene : public BasePanel {
    ENG_COMPONENT(SprinkleScene)
public:
    eng::Ref<eng::Object> sprinkleParent;              // the decorations, in the order they were added
    std::vector<eng::Ref<eng::Object>> sprinkleClone;  // one template per kind
    std::vector<eng::PictureName> sprinkleTextures;
    eng::Ref<ui::Texture> cup;
    std::vector<eng::PictureName> CupTextures;
    eng::Ref<ui::Texture> cupBack;
    std::vector<eng::PictureName> cupBackTextures;
    int32_t sprinkleDepth = 26;  // the drawing depth of the newest decoration
    eng::Ref<ui::Texture> ToppingOnCake;
    std::vector<eng::PictureName> toppingTextures;
    std::vector<eng::Ref<eng::Object>> itemsToDeactive;  // the editing controls
    std::vector<eng::Ref<eng::Object>> itemsToActive;    // the final controls
    eng::Ref<ui::Texture> bg;
    eng::PictureName bgtexture;
    eng::Ref<eng::Object> stars;

    void OnSprinkleButtonClick(eng::Object* obj);
    void OnNextButtonnClick();
    void OnHomeButtonClick();
    void OnPlayAgainButtonClick();
    void OnBookButtonClick();
    void OnshareButtonClick();

    void start() override;
    void validate(eng::SceneCheck& check) const override;

    static constexpr int32_t kFirstDepth = 26;
    static constexpr const char* kBin = "Bin";

private:
    void addDecoration(int n);
    void binNewest();
};
