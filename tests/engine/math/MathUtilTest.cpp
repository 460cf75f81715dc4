/*
 * Checks the scalar helpers, colours and rectangles against small tables of hand-computed results.
 * Most tables call the function under test while they are being built, and a loop then compares
 * each value with its expectation. Many rows sit on a boundary, such as a blend factor beyond 1,
 * an angle just below zero or a point on an edge, because that is where the rules differ.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

// Lerp and InverseLerp hold their result within the ends, while LerpUnclamped runs on: at t = 2,
// from 10 to 20, it gives 30. An empty range, InverseLerp(5, 5, 5), gives 0 rather than dividing
// by zero.
TEST(MathUtil, ClampAndBlends) {
    const struct {
        float value, expected;
    } cases[] = {
        {Clamp(5, 0, 3), 3},           {Clamp(-1, 0, 3), 0},          {Clamp(2, 0, 3), 2},
        {Clamp01(1.5f), 1},            {Clamp01(-0.5f), 0},           {Lerp(10, 20, 0.25f), 12.5f},
        {Lerp(10, 20, 2), 20},         {LerpUnclamped(10, 20, 2), 30}, {InverseLerp(10, 20, 12.5f), 0.25f},
        {InverseLerp(10, 20, 30), 1},  {InverseLerp(5, 5, 5), 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.value, c.expected);
    EXPECT_EQ(Clamp(7, 0, 5), 5);
}

TEST(MathUtil, MoveTowardsLandsExactly) {
    const struct {
        float current, target, maxDelta, expected;
    } cases[] = {
        {0, 10, 3, 3}, {0, 10, 10, 10}, {0, 10, 12, 10}, {10, 0, 4, 6}, {0.1f, 0.3f, 0.2f, 0.3f},
    };
    // Compared exactly, without tolerance: a step that reaches or passes the target must return
    // the target itself.
    for (const auto& c : cases) EXPECT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
}

// DeltaAngle takes the shorter way and gives 180, not -180, for a half-turn. LerpAngle adds part
// of that difference without wrapping: 350 towards 10 at 0.5 is 350 + 10 = 360.
TEST(MathUtil, AnglesWrap) {
    const struct {
        float value, expected;
    } cases[] = {
        {Repeat(370, 360), 10},        {Repeat(-10, 360), 350},       {Repeat(720, 360), 0},
        {Repeat(-1e-6f, 360), 0},      {Repeat(5.5f, 2), 1.5f},       {DeltaAngle(350, 10), 20},
        {DeltaAngle(10, 350), -20},    {DeltaAngle(0, 180), 180},     {DeltaAngle(0, -180), 180},
        {DeltaAngle(1080, 90), 90},    {LerpAngle(350, 10, 0.5f), 360}, {LerpAngle(10, 350, 2), -10},
        {MoveTowardsAngle(350, 10, 5), 355}, {MoveTowardsAngle(350, 10, 25), 10},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-4f);
    // Adding 360 to so small a negative rounds to 360 in float, yet the result must stay below the
    // length.
    EXPECT_LT(Repeat(-1e-6f, 360), 360.0f);
}

// The tolerance grows with the values: 0.5 apart passes at 100000, while 0.0001 apart fails at 1.
// Near zero a small absolute tolerance remains.
TEST(MathUtil, Approximately) {
    const struct {
        float a, b;
        bool equal;
    } cases[] = {
        {1, 1.000001f, true}, {1, 1.0001f, false}, {0, 1e-6f, true}, {0, 1e-4f, false},
        {100000, 100000.5f, true}, {100000, 100002, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Approximately(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_NEAR(kPi * kRad2Deg, 180.0f, 1e-4f);
    EXPECT_NEAR(90 * kDeg2Rad, kPi / 2, 1e-7f);
}

// Hex digits run red, green, blue, with alpha last in the RGBA form: 0x75 is 117, 0xCA is 202 and
// 0x80 is 128, each divided by 255.
TEST(Color, NamedHexAndBlend) {
    const struct {
        Color value, expected;
    } cases[] = {
        {Color::FromHex(0xFF0000), Color::Red()},
        {Color::FromHex(0x75CA75), {117 / 255.0f, 202 / 255.0f, 117 / 255.0f, 1}},
        {Color::FromHex(0x0000FF, 0.5f), {0, 0, 1, 0.5f}},
        {Color::FromHexRGBA(0x00FF0080), {0, 1, 0, 128 / 255.0f}},
        {Lerp(Color::Black(), Color::White(), 0.5f), Color::Gray()},
        {Lerp(Color::Clear(), Color::Red(), 2), Color::Red()},
        {Lerp(Color::Red(), Color::Green(), 0.25f), {0.75f, 0.25f, 0, 1}},
        {Color(), {0, 0, 0, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected);
    EXPECT_FALSE(Color::Yellow() == Color::White());
    EXPECT_EQ(ToString(Color::FromHex(0x75CA75)), "(0.459, 0.792, 0.459, 1.000)");
}

TEST(Rect, EdgesCentreAndContains) {
    // Position first, then size: x runs from 1 to 1 + 4 = 5, y from 2 to 2 + 3 = 5.
    const Rect r{1, 2, 4, 3};
    EXPECT_FLOAT_EQ(r.xMax(), 5);
    EXPECT_FLOAT_EQ(r.yMax(), 5);
    EXPECT_EQ(r.Center(), (Vec2{3, 3.5f}));
    EXPECT_EQ(r.Size(), (Vec2{4, 3}));
    const struct {
        Vec2 point;
        bool inside;
    } cases[] = {
        {{3, 3}, true}, {{1, 2}, true},      // the low corner belongs to the rectangle
        {{5, 3}, false}, {{3, 5}, false},    // the high edges do not
        {{0.9f, 3}, false}, {{4.99f, 4.99f}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
    // With no width or height, even its own corner is outside, since the low and high edges
    // coincide.
    EXPECT_FALSE(Rect(0, 0, 0, 0).Contains({0, 0}));
    EXPECT_EQ(Rect(0, 0, 1, 1), Rect(0, 0, 1, 1));
}

}  // namespace
}  // namespace engine
