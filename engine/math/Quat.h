#pragma once
// Rotations as unit quaternions, components (x, y, z, w), in the engine's left-handed frame
// (x right, y up, z forward). The product a * b rotates by b first, then by a.
//
// Functions that make a rotation are static members (Quat::Euler, Quat::AngleAxis, ...);
// functions that take rotations are free functions beside the vector ones (Dot, Slerp, ...).
#include <iosfwd>
#include <string>

#include "engine/math/Vec.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {}; }

    // Rotation by Euler angles in degrees: about z first, then x, then y (yaw outermost), so
    // Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
    static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    // Rotation of `degrees` about `axis` (any length; a zero axis gives the identity).
    static Quat AngleAxis(float degrees, Vec3 axis);

    // Shortest rotation taking direction `from` to direction `to`. Equal directions (or a zero
    // vector) give the identity; opposite ones a half-turn about Perpendicular(from).
    static Quat FromToRotation(Vec3 from, Vec3 to);

    // Rotation whose +z points along forward and whose +y is as near the up hint as possible.
    // A zero forward gives the identity; a forward parallel to up (or a zero up) gives the
    // shortest rotation from +z to forward.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    // The Euler angles of this rotation in degrees, each in [0, 360), such that
    // Euler(EulerAngles()) is this rotation. At gimbal lock (pitch at +-90) the roll is 0 and the
    // whole turn about the vertical is put in the yaw.
    Vec3 EulerAngles() const;
};

static_assert(sizeof(Quat) == 4 * sizeof(float));

constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by the unit quaternion q.
constexpr Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    const Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Same rotation: |Dot(a, b)| > 1 - 1e-6, so q and -q are equal.
constexpr bool operator==(Quat a, Quat b) {
    const float d = Dot(a, b);
    return (d < 0 ? -d : d) > 1.0f - 1e-6f;
}

// Inverse of any non-zero quaternion (the conjugate, for a unit one).
constexpr Quat Inverse(Quat q) {
    const float sqr = Dot(q, q);
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

// q scaled to unit length; a quaternion shorter than 1e-5 gives the identity.
Quat Normalize(Quat q);

// Angle in degrees, in [0, 180], of the rotation taking a to b.
float Angle(Quat a, Quat b);

// Normalised linear blend from a to b, the shorter way round (b's sign is flipped when the dot
// product is negative). Lerp clamps t to [0, 1].
Quat Lerp(Quat a, Quat b, float t);
Quat LerpUnclamped(Quat a, Quat b, float t);

// Spherical blend at constant angular speed, the shorter way round. Slerp clamps t to [0, 1].
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);

// Turns from towards to by at most maxDegrees; returns `to` exactly once it is within reach.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// "(x, y, z, w)" with five decimals each.
std::string ToString(Quat q);
std::ostream& operator<<(std::ostream& out, Quat q);

}  // namespace engine
