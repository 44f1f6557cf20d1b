// Box colliders in the x-y plane (rule 7): touch targets and trigger contacts.
#pragma once

#include "engine/Component.h"

namespace eng {

class BoxCollider : public Component {
    ENG_COMPONENT(BoxCollider)
public:
    Vec3 center;              // local offset of the box centre
    Vec3 size{100.f, 100.f, 0.f};  // local width and height (scaled by the object's world scale)
    bool isTrigger = false;   // reports contacts with other colliders
    bool touchable = true;    // takes touches (the scene sets false for trigger-only boxes)

    // World-space box.
    void worldBounds(float& minX, float& minY, float& maxX, float& maxY) const;
    Vec3 worldCenter() const;
    bool overlaps(const BoxCollider& other) const;
    bool contains(Vec3 world) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

}  // namespace eng
