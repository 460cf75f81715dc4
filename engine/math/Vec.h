#pragma once
// 2-, 3- and 4-component float vectors. Coordinates are left-handed: x right, y up, z forward.
//
// Every vector type supplies only its components, its named constants and three tiny
// component-wise building blocks (Map, Zip, Sum in `detail`); the operators and functions
// below are written once for all three types.
#include <cmath>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <type_traits>

#include "engine/math/MathUtil.h"

namespace engine {

struct Vec2;
struct Vec3;
struct Vec4;

template <class V>
concept AnyVec = std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Vec4>;

// Members shared by every vector type.
template <class V>
struct VecMembers {
    constexpr float SqrLength() const { return Dot(Self(), Self()); }
    float Length() const { return std::sqrt(SqrLength()); }
    // Unit vector in the same direction; a vector shorter than 1e-5 gives zero.
    V Normalized() const {
        const float length = Length();
        return length < 1e-5f ? V{} : Self() / length;
    }
    // True when the squared length is below 1e-10 (the length is below 1e-5).
    constexpr bool EqualsZero() const { return SqrLength() < 1e-10f; }

private:
    constexpr const V& Self() const { return static_cast<const V&>(*this); }
};

struct Vec2 : VecMembers<Vec2> {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vec2 Zero() { return {0, 0}; }
    static constexpr Vec2 One() { return {1, 1}; }
    static constexpr Vec2 Up() { return {0, 1}; }
    static constexpr Vec2 Down() { return {0, -1}; }
    static constexpr Vec2 Right() { return {1, 0}; }
    static constexpr Vec2 Left() { return {-1, 0}; }
};

struct Vec3 : VecMembers<Vec3> {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
};

struct Vec4 : VecMembers<Vec4> {
    float x = 0, y = 0, z = 0, w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vec4 Zero() { return {0, 0, 0, 0}; }
    static constexpr Vec4 One() { return {1, 1, 1, 1}; }
};

// The renderer hands these straight to the GPU: plain packed floats.
static_assert(sizeof(Vec2) == 2 * sizeof(float) && std::is_standard_layout_v<Vec2>);
static_assert(sizeof(Vec3) == 3 * sizeof(float) && std::is_standard_layout_v<Vec3>);
static_assert(sizeof(Vec4) == 4 * sizeof(float) && std::is_standard_layout_v<Vec4>);

namespace detail {
template <class F> constexpr Vec2 Map(Vec2 a, F f) { return {f(a.x), f(a.y)}; }
template <class F> constexpr Vec3 Map(Vec3 a, F f) { return {f(a.x), f(a.y), f(a.z)}; }
template <class F> constexpr Vec4 Map(Vec4 a, F f) { return {f(a.x), f(a.y), f(a.z), f(a.w)}; }
template <class F> constexpr Vec2 Zip(Vec2 a, Vec2 b, F f) { return {f(a.x, b.x), f(a.y, b.y)}; }
template <class F> constexpr Vec3 Zip(Vec3 a, Vec3 b, F f) {
    return {f(a.x, b.x), f(a.y, b.y), f(a.z, b.z)};
}
template <class F> constexpr Vec4 Zip(Vec4 a, Vec4 b, F f) {
    return {f(a.x, b.x), f(a.y, b.y), f(a.z, b.z), f(a.w, b.w)};
}
constexpr float Sum(Vec2 a) { return a.x + a.y; }
constexpr float Sum(Vec3 a) { return a.x + a.y + a.z; }
constexpr float Sum(Vec4 a) { return a.x + a.y + a.z + a.w; }
}  // namespace detail

// --- arithmetic -------------------------------------------------------------------------------

template <AnyVec V> constexpr V operator+(V a, V b) {
    return detail::Zip(a, b, [](float p, float q) { return p + q; });
}
template <AnyVec V> constexpr V operator-(V a, V b) {
    return detail::Zip(a, b, [](float p, float q) { return p - q; });
}
template <AnyVec V> constexpr V operator-(V a) {
    return detail::Map(a, [](float p) { return -p; });
}
template <AnyVec V> constexpr V operator*(V a, float s) {
    return detail::Map(a, [s](float p) { return p * s; });
}
template <AnyVec V> constexpr V operator*(float s, V a) { return a * s; }
template <AnyVec V> constexpr V operator/(V a, float s) {
    return detail::Map(a, [s](float p) { return p / s; });
}
template <AnyVec V> constexpr V& operator+=(V& a, V b) { return a = a + b; }
template <AnyVec V> constexpr V& operator-=(V& a, V b) { return a = a - b; }
template <AnyVec V> constexpr V& operator*=(V& a, float s) { return a = a * s; }
template <AnyVec V> constexpr V& operator/=(V& a, float s) { return a = a / s; }

// Component-wise product.
template <AnyVec V> constexpr V Scale(V a, V b) {
    return detail::Zip(a, b, [](float p, float q) { return p * q; });
}

template <AnyVec V> constexpr float Dot(V a, V b) { return detail::Sum(Scale(a, b)); }

constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Equal when the difference is shorter than 1e-5 (its squared length is below 1e-10).
template <AnyVec V> constexpr bool operator==(V a, V b) { return (a - b).EqualsZero(); }

// --- distances and blends ---------------------------------------------------------------------

template <AnyVec V> inline float Distance(V a, V b) { return (a - b).Length(); }

template <AnyVec V> constexpr V LerpUnclamped(V a, V b, float t) { return a + (b - a) * t; }
// Linear blend from a to b; t is clamped to [0, 1].
template <AnyVec V> constexpr V Lerp(V a, V b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Moves from current towards target by at most maxDistanceDelta; returns target exactly once it
// is within reach. A negative maxDistanceDelta moves away from the target.
template <AnyVec V> inline V MoveTowards(V current, V target, float maxDistanceDelta) {
    const V delta = target - current;
    const float distance = delta.Length();
    if (distance == 0.0f || (maxDistanceDelta >= 0.0f && distance <= maxDistanceDelta)) return target;
    return current + delta * (maxDistanceDelta / distance);
}

// Spherical blend: the direction turns by fraction t of the angle from a to b and the length moves
// fraction t of the way from |a| to |b| (t clamped to [0, 1]). Anti-parallel vectors turn about
// Perpendicular(a); when either vector is shorter than 1e-5 this is the linear blend.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
Vec3 SlerpUnclamped(Vec3 a, Vec3 b, float t);

// --- angles and projections -------------------------------------------------------------------

// Unsigned angle between a and b in degrees, in [0, 180]; 0 when either is zero.
template <AnyVec V> inline float Angle(V a, V b) {
    const float la = a.Length();
    const float lb = b.Length();
    if (la < 1e-15f || lb < 1e-15f) return 0.0f;
    // Half-angle form: accurate for nearly parallel and nearly opposite vectors alike.
    const V ua = a * lb;
    const V ub = b * la;
    return 2.0f * std::atan2((ua - ub).Length(), (ua + ub).Length()) * kRad2Deg;
}

// The part of v along onNormal (any length); zero when onNormal is zero.
template <AnyVec V> inline V Project(V v, V onNormal) {
    const float sqr = onNormal.SqrLength();
    if (sqr < 1e-15f) return V{};
    return onNormal * (Dot(v, onNormal) / sqr);
}

// v minus its part along planeNormal.
template <AnyVec V> inline V ProjectOnPlane(V v, V planeNormal) { return v - Project(v, planeNormal); }

// Mirror image of direction in the plane with the given unit normal.
template <AnyVec V> constexpr V Reflect(V direction, V normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

// A unit vector perpendicular to v: the up axis made perpendicular to v, or, when v is vertical,
// the right axis. Used wherever a half-turn needs some axis (opposite directions).
Vec3 Perpendicular(Vec3 v);

// --- text -------------------------------------------------------------------------------------

// "(x, y)", "(x, y, z)", "(x, y, z, w)" with two decimals each, e.g. "(90.00, 0.00, 0.00)".
// A component that rounds to zero prints as "0.00", never "-0.00".
std::string ToString(Vec2 v);
std::string ToString(Vec3 v);
std::string ToString(Vec4 v);

// Streams print the same shape at full precision, for diagnostics and test failure messages.
std::ostream& operator<<(std::ostream& out, Vec2 v);
std::ostream& operator<<(std::ostream& out, Vec3 v);
std::ostream& operator<<(std::ostream& out, Vec4 v);

namespace detail {
// "(a, b, ...)" with the given number of decimals; shared by every math type's ToString.
std::string FormatComponents(std::initializer_list<float> components, int decimals);
// "(a, b, ...)" at full float precision; shared by every math type's stream operator.
std::ostream& StreamComponents(std::ostream& out, std::initializer_list<float> components);
}  // namespace detail

}  // namespace engine
