#include "engine/render/ViewerIcons.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

// Signed distances in pixels of a cell, positive inside.
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 ab = b - a, ap = p - a;
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    const Vec2 d = ap - ab * t;
    return halfWidth - std::sqrt(d.x * d.x + d.y * d.y);
}

float Circle(Vec2 p, float radius) { return radius - std::sqrt(p.x * p.x + p.y * p.y); }

// A box centred at the origin with half extents `h`.
float Box(Vec2 p, Vec2 h) {
    const float qx = std::abs(p.x) - h.x, qy = std::abs(p.y) - h.y;
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    return -(outside + std::min(std::max(qx, qy), 0.0f));
}

float Cross(Vec2 p) {
    const float c = ViewerIcons::kCell * 0.5f, r = ViewerIcons::kCell * 0.27f, w = ViewerIcons::kCell * 0.07f;
    return std::max(Segment(p, {c - r, c - r}, {c + r, c + r}, w), Segment(p, {c - r, c + r}, {c + r, c - r}, w));
}

// Eight teeth round a wheel, with a hole at the hub.
float Gear(Vec2 p) {
    const float c = ViewerIcons::kCell * 0.5f;
    const Vec2 q = p - Vec2{c, c};
    float d = Circle(q, ViewerIcons::kCell * 0.27f);
    const float step = kPi / 4.0f;
    // The nearest tooth: turn the point into that tooth's frame.
    const float a = std::round(std::atan2(q.y, q.x) / step) * step;
    const Vec2 t{q.x * std::cos(a) + q.y * std::sin(a), -q.x * std::sin(a) + q.y * std::cos(a)};
    d = std::max(d, Box(t - Vec2{ViewerIcons::kCell * 0.32f, 0.0f}, {ViewerIcons::kCell * 0.09f, ViewerIcons::kCell * 0.07f}));
    return std::min(d, -Circle(q, ViewerIcons::kCell * 0.11f));
}

}  // namespace

ViewerIcons::ViewerIcons() {
    constexpr float kSpread = 6.0f;  // pixels from the edge to 0 or 255
    texture.id = 1;                  // the renderer's own; glyph pages count from 1000
    texture.width = 2 * kCell;
    texture.height = kCell;
    texture.distanceField = true;
    texture.version = 1;
    texture.pixels.resize(static_cast<std::size_t>(texture.width * texture.height));
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < texture.width; ++x) {
            const Vec2 p{static_cast<float>(x % kCell) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = x < kCell ? Cross(p) : Gear(p);
            texture.pixels[static_cast<std::size_t>(y * texture.width + x)] =
                static_cast<uint8_t>(std::clamp(128.0f + d * 128.0f / kSpread, 0.0f, 255.0f));
        }
    close = Rect(0.0f, 0.0f, 0.5f, 1.0f);
    gear = Rect(0.5f, 0.0f, 0.5f, 1.0f);
}

}  // namespace engine
