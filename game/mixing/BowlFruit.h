// The fruit bowl: docks and tips, the fruit slides out in two stages and lands in the bowl,
// the small bowl turns back, glides home and is sent away with a shine.
#pragma once

#include "engine/Ref.h"
#include "game/mixing/ToolPattern.h"

class BowlFruit : public ToolPattern {
    ENG_COMPONENT(BowlFruit)
public:
    eng::Ref<eng::Object> palcement;
    eng::Ref<eng::Object> FruitInBowl;  // the fruit inside the mixing bowl
    eng::Ref<eng::Object> fruit;        // the fruit on its way, with two position tweens

    void Resetbowl();
    void PlayOtherTween();
    void ActiveBowlFruit();
    // Not the arming: turns the spring-back on again once the fruit is in.
    void ActiveToolControler();
    void SendBowlBack();

    void validate(eng::SceneCheck& check) const override;

    static constexpr float kSecondTween = 0.3f;

protected:
    void OnTargetContact() override;
};
