/*
 * Checks the vector types' arithmetic, comparison, interpolation, geometry and text against
 * results worked out by hand. Most tests walk a table of inputs and expected outputs, comparing
 * through Near, with SCOPED_TRACE naming the row that failed. Components are compared bit for bit
 * only where that is the point: the named constants and the landing of MoveTowards. Slerp rows are
 * checked twice, against a stored vector and against rules built from Lerp and Angle, so an error
 * in those helpers can fail them too. The tests share only constant tables and do not depend on
 * each other's order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vec.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;

TEST(Vec, ArithmeticAndProducts) {
    Vec3 v{1, 2, 3};
    // One value runs through the four compound operators: {2, 3, 4}, {2, 3, 3}, {4, 6, 6}, then
    // {1, 1.5, 1.5}.
    v += {1, 1, 1};
    v -= {0, 0, 1};
    v *= 2;
    v /= 4;
    EXPECT_TRUE(Near(v, {1, 1.5f, 1.5f}));
    EXPECT_TRUE(Near(-v + 2 * v - v * 1, Vec3::Zero()));
    EXPECT_TRUE(Near(Scale(Vec3{1, 2, 3}, {4, 5, 6}), {4, 10, 18}));
    EXPECT_FLOAT_EQ(Dot(Vec3{1, 2, 3}, {4, -5, 6}), 12.0f);
    EXPECT_FLOAT_EQ(Dot(Vec2{1, 2}, {3, 4}), 11.0f);
    // Left-handed: right x up is forward, as are the formula's components.
    EXPECT_TRUE(Near(Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward()));
    EXPECT_TRUE(Near(Cross(Vec3{1, 2, 3}, {4, 5, 6}), {-3, 6, -3}));
    EXPECT_FLOAT_EQ((Vec3{3, 4, 12}).Length(), 13.0f);
    EXPECT_FLOAT_EQ((Vec4{1, 1, 1, 1}).SqrLength(), 4.0f);
    EXPECT_FLOAT_EQ(Distance(Vec2{1, 1}, {4, 5}), 5.0f);
}

TEST(Vec, NamedConstants) {
    const struct {
        Vec3 value, expected;
    } cases[] = {
        {Vec3::Zero(), {0, 0, 0}},   {Vec3::One(), {1, 1, 1}},    {Vec3::Up(), {0, 1, 0}},
        {Vec3::Down(), {0, -1, 0}},  {Vec3::Forward(), {0, 0, 1}}, {Vec3::Back(), {0, 0, -1}},
        {Vec3::Right(), {1, 0, 0}},  {Vec3::Left(), {-1, 0, 0}},   {Vec3(), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Compared by component because Vec3's own == accepts differences just under 1e-5 and
        // would let a slightly wrong constant pass.
        EXPECT_EQ(c.value.x, c.expected.x);
        EXPECT_EQ(c.value.y, c.expected.y);
        EXPECT_EQ(c.value.z, c.expected.z);
    }
    // Evaluated by the compiler, so the build breaks if these constants can no longer be used in
    // constant expressions.
    static_assert(Vec3::Up().y == 1.0f && Vec2::Right().x == 1.0f && Vec4::One().w == 1.0f);
}

TEST(Vec, NormalizedTreatsTinyVectorsAsZero) {
    // The rows bracket the cutoff: a length of 1e-4 still becomes a unit vector, while 0.99e-5
    // gives zero, as does the zero vector, which has no direction to keep.
    const struct {
        Vec3 in, out;
    } cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{0, -1e-4f, 0}, {0, -1, 0}},
        {{0, 0.99e-5f, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.in));
        EXPECT_TRUE(Near(c.in.Normalized(), c.out));
    }
}

struct EqualityCase {
    Vec3 a, b;
    bool equal;
};

// Equal when the difference is shorter than 1e-5: the squared length is compared with 1e-10.
const EqualityCase kEqualityCases[] = {
    {{1, 2, 3}, {1, 2, 3}, true},
    {{1, 2, 3}, {1.000009f, 2, 3}, true},
    {{0, 0, 0}, {0.99e-5f, 0, 0}, true},
    {{0, 0, 0}, {1.01e-5f, 0, 0}, false},
    {{0, 0, 0}, {0.7e-5f, 0.7e-5f, 0}, true},   // 0.98e-10: inside, by length
    {{0, 0, 0}, {0.71e-5f, 0.71e-5f, 0}, false}, // 1.008e-10: outside, though each axis is close
    {{5, 5, 5}, {5, 5, 5.001f}, false},
};

TEST(Vec, EqualityWithinOneHundredThousandth) {
    for (const EqualityCase& c : kEqualityCases) {
        SCOPED_TRACE(ToString(c.a) + " vs " + ToString(c.b));
        // All three forms must agree on every row, so the tolerance cannot be changed in one of
        // them alone.
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ((c.a - c.b).EqualsZero(), c.equal);
    }
    EXPECT_TRUE((Vec2{0.99e-5f, 0}).EqualsZero());
    EXPECT_FALSE((Vec2{1.01e-5f, 0}).EqualsZero());
    // The offset sits in w, so a squared length that left w out would wrongly call the next vector
    // zero.
    EXPECT_TRUE((Vec4{0, 0, 0, 0.99e-5f}).EqualsZero());
    EXPECT_FALSE((Vec4{0, 0, 0, 1.01e-5f}).EqualsZero());
}

TEST(Vec, LerpClampsAndUnclampedDoesNot) {
    const Vec3 a{0, 0, 0}, b{10, -10, 2};
    const struct {
        float t;
        Vec3 clamped, unclamped;
    } cases[] = {
        {0.25f, {2.5f, -2.5f, 0.5f}, {2.5f, -2.5f, 0.5f}},
        {1.5f, b, {15, -15, 3}},
        {-0.5f, a, {-5, 5, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_TRUE(Near(Lerp(a, b, c.t), c.clamped));
        EXPECT_TRUE(Near(LerpUnclamped(a, b, c.t), c.unclamped));
    }
}

TEST(Vec, MoveTowardsReachesTheTargetExactly) {
    const Vec3 target{3, 4, 0.1f};
    const struct {
        Vec3 from;
        float step;
        Vec3 expected;
    } cases[] = {
        {{0, 0, 0.1f}, 1, {0.6f, 0.8f, 0.1f}},
        {{0, 0, 0.1f}, 5, target},
        {{0, 0, 0.1f}, 50, target},
        {target, 1, target},
        {{0, 0, 0.1f}, -1, {-0.6f, -0.8f, 0.1f}},  // a negative step moves away
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.from) + " by " + std::to_string(c.step));
        EXPECT_TRUE(Near(MoveTowards(c.from, target, c.step), c.expected));
    }
    // Stepping repeatedly lands on the target itself, bit for bit, and stays there.
    Vec3 v{0, 0, 0.1f};
    int steps = 0;
    // Compares components because Vec3's == would end the loop up to 1e-5 early; the cap of 100
    // keeps a step that never lands from hanging the test.
    while (!(v.x == target.x && v.y == target.y && v.z == target.z) && steps < 100) {
        v = MoveTowards(v, target, 0.7f);
        ++steps;
    }
    // The distance is 5, so seven steps of 0.7 cover 4.9 and the eighth is cut to the remaining
    // 0.1.
    EXPECT_EQ(steps, 8);
    v = MoveTowards(v, target, 0.7f);
    EXPECT_EQ(v.x, target.x);
    EXPECT_EQ(v.y, target.y);
    EXPECT_EQ(v.z, target.z);
}

struct SlerpCase {
    const char* name;
    Vec3 a, b;
    float t;
    Vec3 expected;
};

// The sine and cosine of 45 degrees. It must stay above the table, which reads it during
// initialisation: objects in one file are initialised in order of definition.
const float kHalf = std::sqrt(0.5f);

// Expected vectors include the length. For the quarter turn, lengths 1 and 2 blend to 1.5 at 45
// degrees, about 1.06 on each axis. A zero end has no direction, so only the length changes along
// the other end's direction.
const SlerpCase kSlerpCases[] = {
    // The worked case: the direction turns 0.3 of the angle, the length moves 0.3 of the way.
    {"worked case", {1, 1, 1}, {1.5f, 1, 1}, 0.3f, {1.1445311f, 1.0105069f, 1.0105069f}},
    {"quarter turn", {1, 0, 0}, {0, 2, 0}, 0.5f, {1.5f * kHalf, 1.5f * kHalf, 0}},
    {"same direction", {1, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
    {"opposite", {1, 0, 0}, {-2, 0, 0}, 0.5f, {0, 0, -1.5f}},  // turns about the up axis
    {"opposite vertical", {0, 1, 0}, {0, -1, 0}, 0.5f, {0, 0, 1}},
    {"nearly opposite", {1, 0, 0}, {-1, 0.001f, 0}, 0.5f, {0.0005f, 1, 0}},
    {"from zero", {0, 0, 0}, {2, 0, 0}, 0.25f, {0.5f, 0, 0}},
    {"to zero", {0, 4, 0}, {0, 0, 0}, 0.25f, {0, 3, 0}},
    {"clamped above", {1, 0, 0}, {0, 0, 3}, 1.5f, {0, 0, 3}},
    {"clamped below", {1, 0, 0}, {0, 0, 3}, -1.0f, {1, 0, 0}},
};

TEST(VecSlerp, TurnsTheDirectionAndBlendsTheLength) {
    for (const SlerpCase& c : kSlerpCases) {
        SCOPED_TRACE(c.name);
        const Vec3 r = Slerp(c.a, c.b, c.t);
        EXPECT_TRUE(Near(r, c.expected, 2e-5f)) << r;
        if (c.a.EqualsZero() || c.b.EqualsZero()) continue;
        // Slerp clamps t, so the rules must use the clamped value: 1.5 would otherwise ask for 135
        // degrees of a 90 degree turn.
        const float t = Clamp01(c.t);
        EXPECT_NEAR(r.Length(), Lerp(c.a.Length(), c.b.Length(), t), 1e-5f);
        // Both parts are checked because the first alone would accept any direction on a cone
        // around a; together they put r on the arc between a and b.
        EXPECT_NEAR(Angle(c.a, r), t * Angle(c.a, c.b), 1e-3f);
        EXPECT_NEAR(Angle(r, c.b), (1 - t) * Angle(c.a, c.b), 1e-3f);
    }
}

TEST(VecSlerp, ApproachesWithoutReachingWhenRepeated) {
    // Applied every frame with 0.3, the value closes in on the target but never lands on it.
    Vec3 v{1, 1, 1};
    const Vec3 target{1.5f, 1, 1};
    for (int frame = 0; frame < 10; ++frame) v = Slerp(v, target, 0.3f);
    // Each pass leaves about 0.7 of the gap, so the starting 0.5 shrinks to roughly 0.5 * 0.7^10 =
    // 0.014, between the two bounds.
    EXPECT_LT(Distance(v, target), 0.02f);
    EXPECT_GT(Distance(v, target), 0.001f);
}

TEST(Vec, AnglesProjectionsAndReflections) {
    // The 1e-4 row guards small angles: its cosine is about 1 - 5e-9, which rounds to 1 in a
    // float, so an arccosine of that float would give 0 instead of 0.0057 degrees.
    const struct {
        Vec3 a, b;
        float degrees;
    } angles[] = {
        {{1, 0, 0}, {0, 5, 0}, 90},      {{1, 0, 0}, {-1, 0, 0}, 180}, {{1, 1, 0}, {1, 0, 0}, 45},
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057295779f}, {{0, 0, 0}, {1, 0, 0}, 0},
    };
    for (const auto& c : angles) {
        SCOPED_TRACE(ToString(c.a) + " " + ToString(c.b));
        EXPECT_NEAR(Angle(c.a, c.b), c.degrees, 1e-4f);
    }
    EXPECT_NEAR(Angle(Vec2{1, 0}, {-1, 1}), 135.0f, 1e-4f);
    EXPECT_TRUE(Near(Project(Vec3{2, 3, 4}, {0, 10, 0}), {0, 3, 0}));
    EXPECT_TRUE(Near(Project(Vec3{2, 3, 4}, Vec3::Zero()), Vec3::Zero()));
    EXPECT_TRUE(Near(ProjectOnPlane(Vec3{2, 3, 4}, {0, 10, 0}), {2, 0, 4}));
    EXPECT_TRUE(Near(Reflect(Vec3{1, -1, 0}, Vec3::Up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Reflect(Vec2{1, -1}, Vec2::Up()), {1, 1}));
}

TEST(Vec, PerpendicularPrefersTheUpAxis) {
    const struct {
        Vec3 v, expected;
    } cases[] = {
        {Vec3::Forward(), Vec3::Up()},
        {{3, 0, 0}, Vec3::Up()},
        {Vec3::Up(), Vec3::Right()},
        {{0, -2, 0}, Vec3::Right()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.v));
        EXPECT_TRUE(Near(Perpendicular(c.v), c.expected));
    }
    // No particular direction is required for an oblique vector, only a right angle to it and unit
    // length.
    const Vec3 oblique{0.3f, 0.8f, -0.5f};
    EXPECT_NEAR(Dot(Perpendicular(oblique), oblique), 0.0f, 1e-6f);
    EXPECT_NEAR(Perpendicular(oblique).Length(), 1.0f, 1e-6f);
}

TEST(VecText, TwoDecimals) {
    // The sign depends on the rounded value: -0.001 loses its minus, while -0.006 rounds to -0.01
    // and keeps it.
    const struct {
        std::string text, expected;
    } cases[] = {
        {ToString(Vec3{90, 0, 0}), "(90.00, 0.00, 0.00)"},
        {ToString(Vec3{-1.5f, 2.25f, 1234.567f}), "(-1.50, 2.25, 1234.57)"},
        {ToString(Vec3{-0.001f, -0.0f, 0.004f}), "(0.00, 0.00, 0.00)"},  // never "-0.00"
        {ToString(Vec3{-0.006f, 0.006f, 359.999f}), "(-0.01, 0.01, 360.00)"},
        {ToString(Vec2{1.5f, -2.25f}), "(1.50, -2.25)"},
        {ToString(Vec4{1, 2, 3, 4}), "(1.00, 2.00, 3.00, 4.00)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace engine
