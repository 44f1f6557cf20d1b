// A paper cup on the shelf: dragged onto the cupcake it glides there and grows, then the
// cupcake takes its design, the choice goes into the play state and the shelf is rebuilt.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RegistryBuilder.h"

namespace ui {
class Texture;
}

class CupOnShelf : public eng::Component {
    ENG_COMPONENT(CupOnShelf)
public:
    eng::Ref<eng::Object> gesture;  // the hand hint over the shelf
    eng::Ref<ui::Texture> frontCup;
    eng::Ref<ui::Texture> BackCup;
    std::vector<eng::PictureName> frontCups;  // by design number
    std::vector<eng::PictureName> backCups;

    void OnPressMe();
    // Once the hand hint has gone it stays gone.
    void OnReleaseMe() {}
    void ActiveNext();

    void onTriggerEnter(eng::BoxCollider& other) override;
    void validate(eng::SceneCheck& check) const override;

    static constexpr const char* kTableTag = "Cup";
    static constexpr float kGlide = 0.7f;
    static constexpr float kActiveNextDelay = 0.8f;
};
