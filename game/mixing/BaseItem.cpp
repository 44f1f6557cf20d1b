// A shop-item record; its pictures come from the item catalogue, not from this class.
#include "game/mixing/BaseItem.h"

#include <utility>

#include "engine/RegistryBuilderImpl.h"

// Exposes the record's fields to the engine's registry under string names and offers a constructor
// that fills them all at once instead of leaving the defaults.
ENG_REGISTER(BaseItem, eng::Component) {
    r.field("id", &BaseItem::id);
    r.field("name", &BaseItem::name);
    r.field("imageName", &BaseItem::imageName);
    r.field("isCurrencyPoint", &BaseItem::isCurrencyPoint);
    r.field("isExperiencePoint", &BaseItem::isExperiencePoint);
    r.field("coin_price", &BaseItem::coin_price);
}

// The strings arrive by value and are moved into the members, which avoids a second copy.
BaseItem::BaseItem(std::string id_, std::string name_, std::string imageName_, bool currency, bool experience,
                   int price)
    : id(std::move(id_)),
      name(std::move(name_)),
      imageName(std::move(imageName_)),
      isCurrencyPoint(currency),
      isExperiencePoint(experience),
      coin_price(price) {}
