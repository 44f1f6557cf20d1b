// Quaternion maths of the scene's rotations. Euler angles are degrees, applied z, then x,
// then y; toEuler gives each angle in -180..180 (a 2D turn of 270 degrees reads back as -90).
#include "engine/Math.h"

#include <algorithm>

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;

float wrapDegrees(float a) {
    a = std::fmod(a, 360.f);
    if (a > 180.f) a -= 360.f;
    if (a <= -180.f) a += 360.f;
    return a;
}

}  // namespace

Quat Quat::fromEuler(Vec3 d) {
    const float hx = d.x * kDegToRad * 0.5f, hy = d.y * kDegToRad * 0.5f, hz = d.z * kDegToRad * 0.5f;
    const Quat qx{std::sin(hx), 0.f, 0.f, std::cos(hx)};
    const Quat qy{0.f, std::sin(hy), 0.f, std::cos(hy)};
    const Quat qz{0.f, 0.f, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Vec3 Quat::toEuler() const {
    // Rotation matrix terms of R = Ry * Rx * Rz.
    const float m02 = 2.f * (x * z + y * w);
    const float m00 = 1.f - 2.f * (y * y + z * z);
    const float m10 = 2.f * (x * y + z * w);
    const float m11 = 1.f - 2.f * (x * x + z * z);
    const float m12 = 2.f * (y * z - x * w);
    const float m20 = 2.f * (x * z - y * w);
    const float m22 = 1.f - 2.f * (x * x + y * y);
    const float sx = std::clamp(-m12, -1.f, 1.f);
    Vec3 e;
    e.x = std::asin(sx) * kRadToDeg;
    if (std::fabs(sx) < 0.99999f) {
        e.y = std::atan2(m02, m22) * kRadToDeg;
        e.z = std::atan2(m10, m11) * kRadToDeg;
    } else {  // straight up or down: y and z turn about the same axis, keep it all in y
        e.y = std::atan2(-m20, m00) * kRadToDeg;
        e.z = 0.f;
    }
    return {wrapDegrees(e.x), wrapDegrees(e.y), wrapDegrees(e.z)};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    // v + 2w(q x v) + 2 q x (q x v)
    const Vec3 q{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) {
        return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vec3 t = cross(q, v) * 2.f;
    return v + t * w + cross(q, t);
}

}  // namespace eng
