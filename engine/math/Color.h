#pragma once
// Linear RGBA colour with float channels, nominally in [0, 1].
#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/math/MathUtil.h"

namespace engine {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0}; }
    static constexpr Color Green() { return {0, 1, 0}; }
    static constexpr Color Blue() { return {0, 0, 1}; }
    static constexpr Color Yellow() { return {1, 1, 0}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    // From 0xRRGGBB, as colours are written in builders: FromHex(0x75CA75) = (117, 202, 117) / 255.
    static constexpr Color FromHex(std::uint32_t rgb, float alpha = 1.0f) {
        return {Channel(rgb >> 16), Channel(rgb >> 8), Channel(rgb), alpha};
    }
    // From 0xRRGGBBAA.
    static constexpr Color FromHexRGBA(std::uint32_t rgba) { return FromHex(rgba >> 8, Channel(rgba)); }

private:
    static constexpr float Channel(std::uint32_t bits) { return static_cast<float>(bits & 0xFFu) / 255.0f; }
};

// Equal when every channel is within 1e-5.
constexpr bool operator==(Color p, Color q) {
    auto near = [](float u, float v) { return (u > v ? u - v : v - u) <= 1e-5f; };
    return near(p.r, q.r) && near(p.g, q.g) && near(p.b, q.b) && near(p.a, q.a);
}

constexpr Color LerpUnclamped(Color p, Color q, float t) {
    return {engine::LerpUnclamped(p.r, q.r, t), engine::LerpUnclamped(p.g, q.g, t),
            engine::LerpUnclamped(p.b, q.b, t), engine::LerpUnclamped(p.a, q.a, t)};
}
// Channel-wise linear blend, alpha included; t is clamped to [0, 1].
constexpr Color Lerp(Color p, Color q, float t) { return LerpUnclamped(p, q, Clamp01(t)); }

// "(r, g, b, a)" with three decimals each.
std::string ToString(Color c);
std::ostream& operator<<(std::ostream& out, Color c);

}  // namespace engine
