#include "games/four/Track.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"

namespace games::four {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kStep = 0.5f;  // metres between samples

// Samples a smooth closed curve c(a), a in [0, 1], with the world's up as the road's up.
template <class Curve>
LapPath Sample(Curve c, int count) {
    LapPath path;
    path.points.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i <= count; ++i) {
        const float a = static_cast<float>(i) / static_cast<float>(count);
        const float h = 0.5f / static_cast<float>(count);
        const Vec3 p = c(a);
        const Vec3 forward = (c(a + h) - c(a - h)).Normalized();
        const Vec3 side = Cross(Vec3::Up(), forward).Normalized();
        path.points.push_back({p, forward, Cross(forward, side).Normalized()});
    }
    return path;
}

// A path drawn as a walk: straights, level turns and vertical loops, from the start line.
class Walk {
public:
    Walk() { Emit(); }

    Walk& Straight(float length) {
        const int n = Steps(length);
        const Vec3 from = here_;
        for (int i = 1; i <= n; ++i) {
            here_ = from + forward_ * (length * static_cast<float>(i) / static_cast<float>(n));
            Emit();
        }
        return *this;
    }
    // Positive degrees turn right, seen from above.
    Walk& Turn(float degrees, float radius) {
        const int n = Steps(std::fabs(degrees) * kPi / 180.0f * radius);
        const Vec3 right = Cross(Vec3::Up(), forward_);
        const float sign = degrees > 0.0f ? 1.0f : -1.0f;
        const Vec3 centre = here_ + right * (radius * sign);
        const Vec3 arm = here_ - centre;
        const Vec3 startForward = forward_;
        for (int i = 1; i <= n; ++i) {
            const Quat q = Quat::AngleAxis(degrees * static_cast<float>(i) / static_cast<float>(n), Vec3::Up());
            here_ = centre + q * arm;
            forward_ = (q * startForward).Normalized();
            Emit();
        }
        return *this;
    }
    // Up and over, back down `shift` metres to the right of where it began.
    Walk& Loop(float radius, float shift) {
        const int n = Steps(2.0f * kPi * radius);
        const Vec3 from = here_, ahead = forward_;
        const Vec3 right = Cross(Vec3::Up(), ahead);
        for (int i = 1; i <= n; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(n), phi = 2.0f * kPi * f;
            here_ = from + ahead * (radius * std::sin(phi)) + Vec3::Up() * (radius * (1.0f - std::cos(phi))) +
                    right * (shift * f);
            const Vec3 tangent = ahead * std::cos(phi) + Vec3::Up() * std::sin(phi) + right * (shift / (2.0f * kPi * radius));
            forward_ = tangent.Normalized();
            up_ = (Vec3::Up() * std::cos(phi) - ahead * std::sin(phi)).Normalized();
            Emit();
        }
        forward_ = ahead;
        up_ = Vec3::Up();
        path_.points.back().forward = ahead;
        path_.points.back().up = up_;
        return *this;
    }
    LapPath Done() { return std::move(path_); }

private:
    static int Steps(float length) { return std::max(1, static_cast<int>(std::ceil(length / kStep))); }
    void Emit() { path_.points.push_back({here_, forward_, up_}); }

    Vec3 here_{0.0f, 0.0f, 0.0f};
    Vec3 forward_{0.0f, 0.0f, -1.0f};
    Vec3 up_ = Vec3::Up();
    LapPath path_;
};

}  // namespace

float LapPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) length += Distance(points[i - 1].position, points[i].position);
    return length;
}

LapPath HillsLap() {
    constexpr float a = 14.0f, b = 20.0f, hill = 3.0f;
    return Sample(
        [](float u) {
            const float t = 2.0f * kPi * u;
            return Vec3{a * (std::cos(t) - 1.0f), hill * 0.5f * (1.0f - std::cos(3.0f * t)), -b * std::sin(t)};
        },
        220);
}

LapPath LoopLap() {
    // Out along -z, round the loop (it comes down 2.6 m to the right), on and back along +z.
    constexpr float shift = 2.6f, bend = 6.0f;
    constexpr float back = (shift + 2.0f * bend) * 0.5f;  // the last half circle closes on the start
    return Walk()
        .Straight(10.0f)
        .Loop(5.0f, shift)
        .Straight(8.0f)
        .Turn(180.0f, bend)
        .Straight(18.0f)
        .Turn(180.0f, back)
        .Done();
}

LapPath FigureEightLap() {
    // Two lobes side by side; where the way crosses itself one pass runs over a bridge.
    constexpr float a = 12.0f, b = 36.0f, bridge = 4.2f;
    return Sample(
        [](float u) {
            const float t = kPi * 0.5f + 2.0f * kPi * u;
            const float c = std::max(0.0f, std::cos(t));
            return Vec3{a * std::sin(t) - a, bridge * c * c, b * 0.5f * std::sin(2.0f * t)};
        },
        280);
}

Quat RestRotation() { return Quat::LookRotation({0.0f, 0.0f, -1.0f}); }

std::shared_ptr<engine::AnimationClip> LapClip(const LapPath& path, float speed) {
    const float length = path.Length();
    auto clip = std::make_shared<engine::AnimationClip>(length / speed, true);
    engine::TransformTrack& track = clip->Track("");
    float along = 0.0f;
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        if (i > 0) along += Distance(path.points[i - 1].position, path.points[i].position);
        const PathPoint& p = path.points[i];
        const float t = along / speed;
        track.PositionKey(t, p.position).RotationKey(t, Quat::LookRotation(p.forward, p.up));
    }
    return clip;
}

}  // namespace games::four
