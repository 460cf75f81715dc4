#include "engine/math/Vec.h"

#include <cstdio>
#include <ostream>

namespace engine {

Vec3 Perpendicular(Vec3 v) {
    const Vec3 n = v.Normalized();
    Vec3 p = Vec3::Up() - n * n.y;  // the up axis without its part along n
    if (p.SqrLength() < 1e-6f) p = Vec3::Right() - n * n.x;
    return p.Normalized();
}

Vec3 SlerpUnclamped(Vec3 a, Vec3 b, float t) {
    const float la = a.Length();
    const float lb = b.Length();
    if (la < 1e-5f || lb < 1e-5f) return LerpUnclamped(a, b, t);

    const Vec3 ua = a / la;
    const Vec3 ub = b / lb;
    // Sum and difference of the directions stay precise for nearly equal and nearly opposite
    // directions alike, where the dot and cross products lose their digits.
    const Vec3 sum = ua + ub;
    const Vec3 diff = ub - ua;
    const float sumLength = sum.Length();
    const float diffLength = diff.Length();
    if (diffLength < 1e-6f) return ua * LerpUnclamped(la, lb, t);  // same direction

    // The direction turns in the plane of ua and `towards`, a unit vector perpendicular to ua.
    Vec3 towards;
    if (sumLength < 1e-6f) {
        towards = Cross(Perpendicular(ua), ua);  // opposite: turn about Perpendicular(ua)
    } else {
        // Either vector less its part along ua gives the direction; take the shorter, which is
        // the one computed without cancellation. Its length is at least ~1e-6 here.
        const Vec3 x = sumLength < diffLength ? sum : diff;
        const Vec3 p = x - ua * Dot(ua, x);
        towards = p / p.Length();
    }
    const float turned = 2.0f * std::atan2(diffLength, sumLength) * t;
    return (ua * std::cos(turned) + towards * std::sin(turned)) * LerpUnclamped(la, lb, t);
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

namespace detail {

std::string FormatComponents(std::initializer_list<float> components, int decimals) {
    // Values that round to zero print as zero: "-0.00" would only be noise.
    const float roundsToZero = 0.5f * std::pow(10.0f, static_cast<float>(-decimals));
    std::string out = "(";
    const char* separator = "";
    for (float value : components) {
        if (std::fabs(value) < roundsToZero) value = 0.0f;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s%.*f", separator, decimals, static_cast<double>(value));
        out += buffer;
        separator = ", ";
    }
    out += ')';
    return out;
}

std::ostream& StreamComponents(std::ostream& out, std::initializer_list<float> components) {
    const auto oldPrecision = out.precision(9);
    const char* separator = "(";
    for (float value : components) {
        out << separator << value;
        separator = ", ";
    }
    out.precision(oldPrecision);
    return out << ')';
}

}  // namespace detail

std::string ToString(Vec2 v) { return detail::FormatComponents({v.x, v.y}, 2); }
std::string ToString(Vec3 v) { return detail::FormatComponents({v.x, v.y, v.z}, 2); }
std::string ToString(Vec4 v) { return detail::FormatComponents({v.x, v.y, v.z, v.w}, 2); }

std::ostream& operator<<(std::ostream& out, Vec2 v) { return detail::StreamComponents(out, {v.x, v.y}); }
std::ostream& operator<<(std::ostream& out, Vec3 v) {
    return detail::StreamComponents(out, {v.x, v.y, v.z});
}
std::ostream& operator<<(std::ostream& out, Vec4 v) {
    return detail::StreamComponents(out, {v.x, v.y, v.z, v.w});
}

}  // namespace engine
