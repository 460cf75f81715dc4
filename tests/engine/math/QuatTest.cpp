#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Quat.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::AnglesNear;
using test::Near;
using test::SameComponents;

// Euler angles in, the quaternion out, and the angles read back (each in [0, 360)).
struct EulerCase {
    Vec3 angles;
    Quat expected;
    Vec3 readBack;
};

const EulerCase kEulerCases[] = {
    {{0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0}},
    {{90, 0, 0}, {0.7071068f, 0, 0, 0.7071068f}, {90, 0, 0}},  // the gyroscope's base turn
    {{0, 90, 0}, {0, 0.7071068f, 0, 0.7071068f}, {0, 90, 0}},  // pure yaw: heading 90
    {{0, 0, 90}, {0, 0, 0.7071068f, 0.7071068f}, {0, 0, 90}},
    {{0, 180, 0}, {0, 1, 0, 0}, {0, 180, 0}},
    {{30, 45, 60}, {0.3919038f, 0.2005621f, 0.3604234f, 0.8223632f}, {30, 45, 60}},
    {{-30, 0, 0}, {-0.2588190f, 0, 0, 0.9659258f}, {330, 0, 0}},
    {{45, 270, 10}, {-0.2126311f, 0.6743797f, -0.3265056f, -0.6272114f}, {45, 270, 10}},
    // Pitch past the vertical reads back as the equivalent pitch below 90, turned round.
    {{120, -40, 200}, {-0.3097265f, -0.7717387f, 0.4112740f, -0.3732862f}, {60, 140, 20}},
};

TEST(QuatEuler, MatchesKnownValuesAndReadsBack) {
    for (const EulerCase& c : kEulerCases) {
        SCOPED_TRACE(ToString(c.angles));
        const Quat q = Quat::Euler(c.angles);
        EXPECT_TRUE(SameComponents(q, c.expected, 2e-6f));
        EXPECT_TRUE(AnglesNear(q.EulerAngles(), c.readBack));
        EXPECT_TRUE(Near(Quat::Euler(q.EulerAngles()), q));
    }
}

TEST(QuatEuler, AppliesZThenXThenY) {
    const Vec3 angles[] = {{30, 45, 60}, {-75, 10, 130}, {90, 30, 0}, {200, 300, -45}};
    for (const Vec3& a : angles) {
        SCOPED_TRACE(ToString(a));
        const Quat composed = Quat::AngleAxis(a.y, Vec3::Up()) * Quat::AngleAxis(a.x, Vec3::Right()) *
                              Quat::AngleAxis(a.z, Vec3::Forward());
        EXPECT_TRUE(SameComponents(Quat::Euler(a.x, a.y, a.z), composed, 1e-6f));
    }
}

TEST(QuatEuler, GimbalLockKeepsTheRotation) {
    // Pitch +-90: yaw and roll turn about the same axis, so the roll is folded into the yaw.
    const struct {
        Vec3 angles;
        Vec3 readBack;
    } cases[] = {
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 0, 45}, {270, 45, 0}},
        {{270, 200, 0}, {270, 200, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.angles));
        const Quat q = Quat::Euler(c.angles);
        EXPECT_TRUE(AnglesNear(q.EulerAngles(), c.readBack, 0.05f));
        EXPECT_TRUE(Near(Quat::Euler(q.EulerAngles()), q, 0.05f));
    }
}

TEST(QuatEuler, ReadBackStaysBelow360) {
    // Angles a hair below a whole turn must not read back as 360.
    const Vec3 angles[] = {{0, -1e-6f, 0}, {-1e-6f, 0, -1e-6f}, {360, 720, -360}, {0, 359.9999f, 0}};
    for (const Vec3& a : angles) {
        SCOPED_TRACE(ToString(a));
        EXPECT_TRUE(AnglesNear(Quat::Euler(a).EulerAngles(), a));
    }
}

TEST(Quat, RotatesVectorsLeftHanded) {
    const struct {
        Quat rotation;
        Vec3 in, out;
    } cases[] = {
        {Quat::Euler(0, 90, 0), Vec3::Forward(), Vec3::Right()},  // heading 90 faces +x
        {Quat::Euler(90, 0, 0), Vec3::Forward(), Vec3::Down()},   // positive pitch looks down
        {Quat::Euler(0, 0, 90), Vec3::Right(), Vec3::Up()},
        {Quat::AngleAxis(180, {1, 1, 0}), Vec3::Right(), Vec3::Up()},
        {Quat::Identity(), {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.rotation));
        EXPECT_TRUE(Near(c.rotation * c.in, c.out));
    }
}

TEST(Quat, ProductRotatesByTheRightFactorFirst) {
    const Quat a = Quat::Euler(0, 90, 0);
    const Quat b = Quat::Euler(90, 0, 0);
    const Vec3 v{0.3f, -1.2f, 2.0f};
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Near(Inverse(a) * (a * v), v));
    EXPECT_TRUE(Near(a * Inverse(a), Quat::Identity()));
}

TEST(Quat, EqualityUsesTheAbsoluteDot) {
    const Quat q = Quat::Euler(30, 45, 60);
    EXPECT_TRUE(q == Quat(-q.x, -q.y, -q.z, -q.w));  // the same rotation
    EXPECT_TRUE(q == Quat::Euler(30.05f, 45, 60));    // within the tolerance
    EXPECT_FALSE(q == Quat::Euler(30.5f, 45, 60));
    EXPECT_TRUE(Quat() == Quat::Identity());
}

TEST(Quat, AngleAndNormalize) {
    EXPECT_NEAR(Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(Angle(Quat::Euler(0, 350, 0), Quat::Euler(0, 10, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(Angle(Quat::Euler(10, 0, 0), Quat::Euler(10.001f, 0, 0)), 0.001f, 2e-4f);
    EXPECT_TRUE(SameComponents(Normalize(Quat(0, 0, 0, 3)), Quat::Identity()));
    EXPECT_TRUE(SameComponents(Normalize(Quat(0, 0, 0, 0)), Quat::Identity()));
    EXPECT_TRUE(SameComponents(Normalize(Quat(0, 3, 0, 4)), Quat(0, 0.6f, 0, 0.8f)));
    EXPECT_TRUE(SameComponents(Quat::AngleAxis(90, Vec3::Zero()), Quat::Identity()));
}

struct BlendCase {
    Quat a, b;
    float t;
    Quat slerp;
    bool lerpMatches;  // the normalised blend agrees with the spherical one at this t
};

const Quat kYaw90 = Quat::Euler(0, 90, 0);
const Quat kNegYaw90 = Quat(-kYaw90.x, -kYaw90.y, -kYaw90.z, -kYaw90.w);

const BlendCase kBlendCases[] = {
    {Quat::Identity(), kYaw90, 0.5f, Quat::Euler(0, 45, 0), true},
    {Quat::Identity(), kNegYaw90, 0.5f, Quat::Euler(0, 45, 0), true},  // sign flipped: still 45
    {Quat::Identity(), kYaw90, 0.25f, Quat::Euler(0, 22.5f, 0), false},
    {Quat::Identity(), Quat::Euler(0, 270, 0), 0.5f, Quat::Euler(0, -45, 0), true},  // shorter way
    {Quat::Euler(90, 0, 0), Quat::Euler(0, 0, 90), 0.5f,
     Normalize(Quat(0.5f, 0, 0.5f, 1)), true},
    {Quat::Identity(), kYaw90, 0.0f, Quat::Identity(), true},
    {Quat::Identity(), kYaw90, 1.0f, kYaw90, true},
    {Quat::Identity(), kYaw90, 1.5f, kYaw90, true},  // t is clamped
    {Quat::Identity(), kYaw90, -1.0f, Quat::Identity(), true},
    {kYaw90, Quat::Euler(0, 90.01f, 0), 0.5f, Quat::Euler(0, 90.005f, 0), true},  // nearly equal
};

TEST(QuatBlend, SlerpAndLerp) {
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(ToString(c.a) + " -> " + ToString(c.b) + " at " + std::to_string(c.t));
        EXPECT_TRUE(Near(Slerp(c.a, c.b, c.t), c.slerp, 1e-3f));
        const Quat lerp = Lerp(c.a, c.b, c.t);
        EXPECT_NEAR(Dot(lerp, lerp), 1.0f, 1e-5f);
        if (c.lerpMatches) {
            EXPECT_TRUE(Near(lerp, c.slerp, 1e-3f));
        }
    }
}

TEST(QuatBlend, LerpIsNotConstantSpeed) {
    // At a quarter, the normalised blend of a 90 degree turn lies short of 22.5 degrees.
    const float angle = Angle(Quat::Identity(), Lerp(Quat::Identity(), kYaw90, 0.25f));
    EXPECT_GT(angle, 20.0f);
    EXPECT_LT(angle, 22.4f);
}

TEST(QuatBlend, RotateTowards) {
    const struct {
        Quat from, to;
        float maxDegrees;
        Quat expected;
    } cases[] = {
        {Quat::Identity(), kYaw90, 30, Quat::Euler(0, 30, 0)},
        {Quat::Identity(), Quat::Euler(0, 270, 0), 30, Quat::Euler(0, -30, 0)},
        {Quat::Euler(10, 20, 30), Quat::Euler(10, 20, 30), 5, Quat::Euler(10, 20, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.to));
        EXPECT_TRUE(Near(RotateTowards(c.from, c.to, c.maxDegrees), c.expected));
    }
    // Within reach: exactly the target, not merely close to it.
    const Quat reached = RotateTowards(Quat::Identity(), kYaw90, 90.5f);
    EXPECT_EQ(reached.x, kYaw90.x);
    EXPECT_EQ(reached.y, kYaw90.y);
    EXPECT_EQ(reached.z, kYaw90.z);
    EXPECT_EQ(reached.w, kYaw90.w);
}

struct FromToCase {
    Vec3 from, to;
    bool opposite;  // the degenerate half-turn, about some axis perpendicular to from
};

const FromToCase kFromToCases[] = {
    {Vec3::Forward(), Vec3::Right(), false},
    {{1, 2, 3}, {-2, 0.5f, 1}, false},
    {{0, 1, 0}, {0.001f, 1, 0}, false},
    {{1, 0, 0}, {-1, 0.001f, 0}, false},  // nearly opposite, but not quite
    {Vec3::Forward(), Vec3::Back(), true},
    {Vec3::Up(), Vec3::Down(), true},
    {{1, 1, 0}, {-2, -2, 0}, true},
    {{0.3f, -0.2f, 0.9f}, {-0.3f, 0.2f, -0.9f}, true},
    {{1, 2, 3}, {2, 4, 6}, false},  // same direction: no turn
    {Vec3::Right(), Vec3::Right(), false},
};

TEST(QuatFromTo, TakesFromOntoToByTheShortestTurn) {
    for (const FromToCase& c : kFromToCases) {
        SCOPED_TRACE(ToString(c.from) + " -> " + ToString(c.to));
        const Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        // The shortest turn is exactly the angle between the vectors.
        EXPECT_NEAR(Angle(Quat::Identity(), q), Angle(c.from, c.to), 0.01f);
        if (c.opposite) {
            EXPECT_NEAR(q.w, 0.0f, 1e-6f);
            const Vec3 axis{q.x, q.y, q.z};
            EXPECT_NEAR(Dot(axis, c.from.Normalized()), 0.0f, 1e-5f);
        }
    }
}

TEST(QuatFromTo, PreciseNearlyEqualAndNearlyOpposite) {
    // Directions a small angle away from `from`, and from its opposite, on an oblique plane.
    const Vec3 from = Vec3{0.3f, -0.5f, 0.8f}.Normalized();
    const Vec3 side = Perpendicular(from);
    for (float radians : {1e-5f, 1e-4f, 1e-3f, 1e-2f, 0.1f}) {
        for (float sign : {1.0f, -1.0f}) {
            SCOPED_TRACE(std::to_string(radians) + (sign > 0 ? " from equal" : " from opposite"));
            const Vec3 to = from * (sign * std::cos(radians)) + side * std::sin(radians);
            EXPECT_TRUE(Near(Quat::FromToRotation(from, to) * from, to));
            EXPECT_TRUE(Near(Slerp(from, to, 1.0f), to));
            EXPECT_NEAR(Angle(from, Slerp(from, to, 0.5f)), 0.5f * Angle(from, to), 1e-3f);
        }
    }
}

TEST(QuatFromTo, EqualAndZeroVectorsGiveIdentity) {
    EXPECT_TRUE(SameComponents(Quat::FromToRotation({1, 2, 3}, {1, 2, 3}), Quat::Identity()));
    EXPECT_TRUE(SameComponents(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity()));
    EXPECT_TRUE(SameComponents(Quat::FromToRotation(Vec3::Up(), Vec3::Zero()), Quat::Identity()));
}

TEST(QuatFromTo, HeadingFromAHorizontalDirection) {
    // A character's heading: the turn from +z to its horizontal facing.
    EXPECT_TRUE(AnglesNear(Quat::FromToRotation(Vec3::Forward(), {-1, 0, 0}).EulerAngles(), {0, 270, 0}));
    EXPECT_TRUE(AnglesNear(Quat::FromToRotation(Vec3::Forward(), Vec3::Back()).EulerAngles(), {0, 180, 0}));
}

struct LookCase {
    Vec3 forward, up;
    Vec3 expectedAngles;
};

const LookCase kLookCases[] = {
    {{1, 0, 0}, Vec3::Up(), {0, 90, 0}},  // forward +x: heading 90
    {{0, 0, 1}, Vec3::Up(), {0, 0, 0}},
    {{0, 0, -5}, Vec3::Up(), {0, 180, 0}},
    {{1, 0, 1}, Vec3::Up(), {0, 45, 0}},
    {{-1, 0, 0}, Vec3::Up(), {0, 270, 0}},
    {{0, -1, 1}, Vec3::Up(), {45, 0, 0}},  // looking down 45
    {{0, 1, 1}, {0, 10, 0}, {315, 0, 0}},  // the up hint's length does not matter
    {{0, 0, 1}, Vec3::Right(), {0, 0, 270}},  // +y leans to the hint: rolled
    {{0, 0, 1}, {0, 1, 1}, {0, 0, 0}},         // hint not perpendicular to forward
    {{0, 1, 0}, Vec3::Up(), {270, 0, 0}},  // forward parallel to up: still a valid rotation
    {{0, -2, 0}, Vec3::Up(), {90, 0, 0}},
    {{1, 0, 0}, Vec3::Zero(), {0, 90, 0}},  // no up hint at all
};

TEST(QuatLook, PointsForwardWithUpNearTheHint) {
    for (const LookCase& c : kLookCases) {
        SCOPED_TRACE(ToString(c.forward) + " up " + ToString(c.up));
        const Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_NEAR(Dot(q, q), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vec3::Forward(), c.forward.Normalized()));
        EXPECT_TRUE(AnglesNear(q.EulerAngles(), c.expectedAngles));
        // +y is as near the hint as possible: in the plane of forward and the hint.
        if (!Cross(c.forward, c.up).EqualsZero()) {
            const Vec3 up = q * Vec3::Up();
            EXPECT_NEAR(Dot(up, Cross(c.forward, c.up).Normalized()), 0.0f, 1e-5f);
            EXPECT_GT(Dot(up, c.up), 0.0f);
        }
    }
}

TEST(QuatLook, ForwardCloseToTheUpHintKeepsAWellDefinedRoll) {
    // Forward a small angle from the (oblique) up hint or from its opposite, leaning towards
    // `side`: the right axis is then up x side, whichever way forward is nearly vertical.
    const Vec3 up = Vec3{0.3f, 0.9f, -0.2f}.Normalized();
    const Vec3 side = Perpendicular(up);
    const Vec3 right = Cross(up, side).Normalized();
    for (float radians : {1e-5f, 1e-3f, 0.1f}) {
        for (float vertical : {1.0f, -1.0f}) {
            SCOPED_TRACE(std::to_string(radians) + (vertical > 0 ? " from up" : " from down"));
            const Vec3 forward = up * (vertical * std::cos(radians)) + side * std::sin(radians);
            const Quat q = Quat::LookRotation(forward, up);
            EXPECT_TRUE(Near(q * Vec3::Forward(), forward));
            // The roll about a nearly vertical forward is only as precise as float directions
            // allow there: about 1e-7 divided by the angle.
            EXPECT_TRUE(Near(q * Vec3::Right(), right, std::max(1e-5f, 1e-7f / radians)));
        }
    }
}

TEST(QuatLook, ZeroForwardGivesIdentity) {
    EXPECT_TRUE(SameComponents(Quat::LookRotation(Vec3::Zero()), Quat::Identity()));
    EXPECT_TRUE(SameComponents(Quat::LookRotation({0, 1e-7f, 0}, Vec3::Right()), Quat::Identity()));
}

TEST(QuatLook, AgreesWithFromToForHorizontalDirections) {
    const Vec3 directions[] = {{1, 0, 0}, {-1, 0, 0.2f}, {0.5f, 0, -3}, {-2, 0, -2}};
    for (const Vec3& d : directions) {
        SCOPED_TRACE(ToString(d));
        EXPECT_TRUE(Near(Quat::LookRotation(d), Quat::FromToRotation(Vec3::Forward(), d)));
    }
}

TEST(QuatText, FormatsFiveDecimals) {
    EXPECT_EQ(ToString(Quat::Euler(90, 0, 0)), "(0.70711, 0.00000, 0.00000, 0.70711)");
    EXPECT_EQ(ToString(Quat::Identity()), "(0.00000, 0.00000, 0.00000, 1.00000)");
    // The gyroscope readout: Euler angles formatted as a 3-vector.
    EXPECT_EQ(ToString(Quat::Euler(90, 0, 0).EulerAngles()), "(90.00, 0.00, 0.00)");
    EXPECT_EQ(ToString(Quat::Euler(-30, 0, 0).EulerAngles()), "(330.00, 0.00, 0.00)");
}

}  // namespace
}  // namespace engine
