// Small vector and rotation types of the scene: x right, y up, one unit a layout pixel.
#pragma once

#include <cmath>

namespace eng {

struct Vec3 {
    float x = 0.f, y = 0.f, z = 0.f;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec3 scaled(Vec3 s) const { return {x * s.x, y * s.y, z * s.z}; }
    // Linear blend from a to b by t (t is not clamped).
    static Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// Rotation as a unit quaternion (x, y, z, w); identity by default.
struct Quat {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;

    friend bool operator==(Quat a, Quat b) = default;
    // Euler angles in degrees, applied z, then x, then y. toEuler gives each angle in
    // -180..180, so a 2D turn of 270 degrees about z reads back as -90.
    static Quat fromEuler(Vec3 degrees);
    Vec3 toEuler() const;
    Quat operator*(Quat o) const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
};

}  // namespace eng
