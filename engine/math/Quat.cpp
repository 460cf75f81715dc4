#include "engine/math/Quat.h"

#include <cmath>

#include "engine/math/RotationMatrix.h"

namespace engine {

namespace {

// a x b for unit vectors a and b, computed as a x (b - a) or a x (b + a), whichever difference is
// small: that one is exact, so the result keeps its digits (and stays perpendicular to a) even when
// a and b are nearly parallel or nearly opposite, where a x b itself is mostly rounding noise.
Vec3 CrossOfUnits(Vec3 a, Vec3 b) { return Dot(a, b) >= 0.0f ? Cross(a, b - a) : Cross(a, b + a); }

}  // namespace

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float hx = xDegrees * kDeg2Rad * 0.5f;
    const float hy = yDegrees * kDeg2Rad * 0.5f;
    const float hz = zDegrees * kDeg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward), multiplied out.
    return {cy * sx * cz + sy * cx * sz,
            sy * cx * cz - cy * sx * sz,
            cy * cx * sz - sy * sx * cz,
            cy * cx * cz + sy * sx * sz};
}

Vec3 Quat::EulerAngles() const {
    // For R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) = cos x (sin y, cos y),
    // (m10, m11) = cos x (sin z, cos z).
    const RotationMatrix m = RotationMatrix::From(Normalize(*this));
    const float cosXSqr = m.m10 * m.m10 + m.m11 * m.m11;
    const float pitch = std::atan2(-m.m12, std::sqrt(cosXSqr));
    float yaw, roll;
    if (cosXSqr > 1e-7f) {
        yaw = std::atan2(m.m02, m.m22);
        roll = std::atan2(m.m10, m.m11);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis; keep roll at 0.
        // With z = 0: m00 = cos y, m20 = -sin y.
        yaw = std::atan2(-m.m20, m.m00);
        roll = 0.0f;
    }
    return {Repeat(pitch * kRad2Deg, 360.0f), Repeat(yaw * kRad2Deg, 360.0f),
            Repeat(roll * kRad2Deg, 360.0f)};
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 n = axis.Normalized();
    if (n.EqualsZero()) return Identity();
    const float half = degrees * kDeg2Rad * 0.5f;
    const Vec3 v = n * std::sin(half);
    return {v.x, v.y, v.z, std::cos(half)};
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    const Vec3 f = from.Normalized();
    const Vec3 t = to.Normalized();
    if (f.EqualsZero() || t.EqualsZero()) return Identity();
    // For the turn by a about the unit axis n = c / |c|, with c = f x t = n sin(a) and
    // d = f . t = cos(a), q is proportional both to (c, 1 + d) and to (n (1 - d), |c|).
    // Each form is used where its terms carry no cancellation: 1 + d loses its digits when the
    // vectors are nearly opposite, and there |c| alone says how far from opposite they are.
    const float d = Dot(f, t);
    const Vec3 c = CrossOfUnits(f, t);
    if (d >= 0.0f) return Normalize({c.x, c.y, c.z, 1.0f + d});
    const float sinAngle = c.Length();
    if (sinAngle < 1e-6f) return AngleAxis(180.0f, Perpendicular(f));
    const Vec3 v = c * ((1.0f - d) / sinAngle);
    return Normalize({v.x, v.y, v.z, sinAngle});
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.Normalized();
    if (f.EqualsZero()) return Identity();
    // Even for a forward close to the hint, right stays perpendicular to it (see CrossOfUnits).
    const Vec3 right = CrossOfUnits(up.Normalized(), f);
    const float rightLength = right.Length();  // sin of the angle between forward and the hint
    if (rightLength < 1e-6f) return FromToRotation(Vec3::Forward(), f);
    const Vec3 r = right / rightLength;  // not Normalized(): that would zero a length below 1e-5
    return RotationMatrix::FromAxes(r, Cross(f, r), f).ToQuat();
}

Quat Normalize(Quat q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-5f) return Quat::Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

float Angle(Quat a, Quat b) {
    // The rotation taking a to b is Inverse(a) * b; its angle is 2 atan2(|xyz|, |w|).
    const Quat d = Inverse(a) * b;
    const float sinHalf = Vec3{d.x, d.y, d.z}.Length();
    return 2.0f * std::atan2(sinHalf, std::fabs(d.w)) * kRad2Deg;
}

namespace {

Quat Blend(Quat a, float wa, Quat b, float wb) {
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace

Quat LerpUnclamped(Quat a, Quat b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize(Blend(a, 1.0f - t, b, sign * t));
}

Quat Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    float cosAngle = Dot(a, b);
    float sign = 1.0f;
    if (cosAngle < 0.0f) {
        cosAngle = -cosAngle;
        sign = -1.0f;
    }
    // Nearly the same rotation: the linear blend is as good and avoids dividing by ~0.
    if (cosAngle > 0.9995f) return Normalize(Blend(a, 1.0f - t, b, sign * t));
    const float angle = std::acos(cosAngle);
    const float sinAngle = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sinAngle;
    const float wb = std::sin(t * angle) / sinAngle;
    return Normalize(Blend(a, wa, b, sign * wb));
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f || angle <= maxDegrees) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

std::string ToString(Quat q) { return detail::FormatComponents({q.x, q.y, q.z, q.w}, 5); }

std::ostream& operator<<(std::ostream& out, Quat q) {
    return detail::StreamComponents(out, {q.x, q.y, q.z, q.w});
}

}  // namespace engine
