// A picture that follows the chosen recipe: when its object first runs it shows the entry of
// `pictures` for the play state's selectedFruitNo (the batter's colour, the baked tops).
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/RegistryBuilder.h"

class FruitPicture : public eng::Component {
    ENG_COMPONENT(FruitPicture)
public:
    std::vector<eng::PictureName> pictures;  // by recipe number

    void start() override;
    void validate(eng::SceneCheck& check) const override;
};
