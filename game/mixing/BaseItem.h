// A shop-item record (identity, pictures, price); kept for the item catalogue, not used by play.
#pragma once

#include <string>

#include "engine/Component.h"

class BaseItem : public eng::Component {
    ENG_COMPONENT(BaseItem)
public:
    std::string id;
    std::string name;
    std::string imageName;
    bool isCurrencyPoint = false;
    bool isExperiencePoint = false;
    int coin_price = 0;

    BaseItem() = default;
    BaseItem(std::string id, std::string name, std::string imageName, bool isCurrencyPoint,
             bool isExperiencePoint, int coin_price);

    virtual std::string getAtlasName() { return {}; }
    virtual std::string getGridImageName() { return {}; }
    virtual std::string getInGameImageName() { return {}; }
};
