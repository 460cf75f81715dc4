#pragma once
// Scalar helpers shared by the vector, rotation and matrix types. Single precision throughout.
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Limits value to [lo, hi]; lo is expected not to exceed hi.
constexpr float Clamp(float value, float lo, float hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
constexpr int Clamp(int value, int lo, int hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Linear blend from a to b; t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where value lies between a and b, as a fraction in [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

// Steps from current towards target by at most maxDelta and lands on target exactly when it is
// within reach. A negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// t wrapped into [0, length) for a positive length (the result is never length itself).
inline float Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    if (r < 0.0f) r = 0.0f;  // rounding can leave a tiny negative remainder
    if (r >= length) r = 0.0f;  // ...or one equal to length
    return r;
}

// Shortest signed difference from angle current to angle target, in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Blends between two angles in degrees along the shorter way round; t is clamped to [0, 1].
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// MoveTowards for angles in degrees: turns the shorter way and lands on target exactly.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) return target;
    return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

// True when a and b differ by at most tolerance, scaled up by the larger magnitude once that
// exceeds 1 (so the tolerance is absolute near zero and relative for large values).
inline bool Approximately(float a, float b, float tolerance = 1e-5f) {
    const float scale = std::max({1.0f, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= tolerance * scale;
}

}  // namespace engine
