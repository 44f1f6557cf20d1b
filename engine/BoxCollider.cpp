// Box colliders: the world box of a collider and the bookkeeping that keeps a switched-off
// collider out of the contact table.
#include "engine/BoxCollider.h"

#include <cmath>

#include "engine/Object.h"

namespace eng {

// Registers the collider's scene fields and computes its axis-aligned world box, on which both the
// overlap and the point test rest. Nothing is cached: each query reads the object's transform
// again. The enable, disable and destroy hooks raise a counter by which a broken contact can be
// told from a lasting one.
ENG_REGISTER(BoxCollider, Component) {
    r.field("center", &BoxCollider::center);
    r.field("size", &BoxCollider::size);
    r.field("isTrigger", &BoxCollider::isTrigger);
    r.field("touchable", &BoxCollider::touchable);
}

void BoxCollider::worldBounds(float& minX, float& minY, float& maxX, float& maxY) const {
    Vec3 at, scale;
    object().positionAndScale(at, scale);
    const Vec3 c = at + center.scaled(scale);
    // The magnitude keeps min at or below max when the object is mirrored: width 100 at scale -2
    // gives a half width of 100, not -100.
    const float halfW = std::fabs(size.x * scale.x) * 0.5f;
    const float halfH = std::fabs(size.y * scale.y) * 0.5f;
    minX = c.x - halfW;
    maxX = c.x + halfW;
    minY = c.y - halfH;
    maxY = c.y + halfH;
}

Vec3 BoxCollider::worldCenter() const {
    const Object& o = object();
    return o.position() + center.scaled(o.lossyScale());
}

bool BoxCollider::overlaps(const BoxCollider& other) const {
    float ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    worldBounds(ax0, ay0, ax1, ay1);
    other.worldBounds(bx0, by0, bx1, by1);
    return overlap(ax0, ay0, ax1, ay1, bx0, by0, bx1, by1);
}

bool BoxCollider::contains(Vec3 world) const {
    float x0, y0, x1, y1;
    worldBounds(x0, y0, x1, y1);
    return world.x >= x0 && world.x <= x1 && world.y >= y0 && world.y <= y1;
}

// Switching off and on again between two looks adds two, so the value differs even though the
// collider is live both times.
void BoxCollider::onEnable() { ++epoch_; }
void BoxCollider::onDisable() { ++epoch_; }
void BoxCollider::onDestroy() { ++epoch_; }

}  // namespace eng
