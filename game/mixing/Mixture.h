// The electric mixer, last of the tools: it docks in the bowl and cross-fades flour, milk,
// egg and fruit into the batter; when the flour has faded it comes back and the table ends.
#pragma once

#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"
#include "engine/Routine.h"
#include "game/mixing/ToolPattern.h"

namespace ui {
class Sprite;
class Texture;
}  // namespace ui

class Mixture : public ToolPattern {
    ENG_COMPONENT(Mixture)
public:
    eng::Ref<eng::Object> palcement;  // docking spot; also the mixer drawn in the bowl
    eng::Ref<ui::Sprite> mixture;     // the batter, with its frame animation
    eng::Ref<ui::Texture> flour;
    eng::Ref<ui::Texture> milk;
    eng::Ref<ui::Texture> egg;
    eng::Ref<ui::Texture> fruit;
    eng::PictureName mistureOrignalSprite;  // the batter at rest

    void ActivePlacementItem();
    eng::Routine StartMixtureAnimation();
    void SendMixtureBack();

    void validate(eng::SceneCheck& check) const override;

    static constexpr float kBatterStep = 0.002f;
    static constexpr float kLayerStep = 0.002f;
    static constexpr float kPieceStep = 0.005f;
    static constexpr float kMixed = 0.001f;
    static constexpr float kStepWait = 0.01f;

protected:
    void OnTargetContact() override;

private:
    void finishMixing();
};
