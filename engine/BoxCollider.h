// Box colliders in the x-y plane (rule 7): touch targets and trigger contacts.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace eng {

class BoxCollider : public Component {
    ENG_COMPONENT(BoxCollider)
public:
    Vec3 center;                   // local offset of the box centre
    Vec3 size{100.f, 100.f, 0.f};  // local width and height (scaled by the object's world scale)
    bool isTrigger = false;        // reports contacts with other colliders
    bool touchable = true;         // takes touches (the scene sets false for trigger-only boxes)

    // World-space box: the object's world position plus center scaled by the world scale,
    // size scaled by the magnitude of the world scale; rotation is ignored (axis-aligned).
    void worldBounds(float& minX, float& minY, float& maxX, float& maxY) const;
    Vec3 worldCenter() const;
    // Boxes that only share an edge do not overlap.
    bool overlaps(const BoxCollider& other) const;
    // The same for two boxes already read (min x, min y, max x, max y).
    static bool overlap(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1,
                        float by1) {
        return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
    }
    bool contains(Vec3 world) const;  // edges included
    // Enabled and on an object active in the hierarchy: only such colliders report and take touches.
    bool live() const { return isActiveAndEnabled(); }
    // Changes each time the collider is switched off or on, so the contact table can tell a
    // contact that lasted from one that was broken by a disable and begins again.
    uint32_t contactEpoch() const { return epoch_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    uint32_t epoch_ = 0;
};

}  // namespace eng
