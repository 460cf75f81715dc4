#pragma once
// Tolerant comparisons for the math tests, as gtest assertion predicates:
//   EXPECT_TRUE(Near(actual, expected)) prints both values when it fails.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mat4.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine::test {

template <AnyVec V>
::testing::AssertionResult Near(V actual, V expected, float tolerance = 1e-5f) {
    const float distance = Distance(actual, expected);
    if (distance <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << distance << " from " << expected;
}

// Same rotation (q and -q alike), within `degrees` of each other.
inline ::testing::AssertionResult Near(Quat actual, Quat expected, float degrees = 0.01f) {
    const float angle = Angle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << angle << " degrees from " << expected;
}

// Same components (not only the same rotation): for checks of a quaternion's stored values.
inline ::testing::AssertionResult SameComponents(Quat actual, Quat expected, float tolerance = 1e-6f) {
    const Vec4 difference{actual.x - expected.x, actual.y - expected.y, actual.z - expected.z,
                          actual.w - expected.w};
    if (difference.Length() <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

inline ::testing::AssertionResult Near(const Mat4& actual, const Mat4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(actual.m[i] - expected.m[i]) > tolerance) {
            return ::testing::AssertionFailure() << actual << "\n differs at element " << i << " from\n"
                                                 << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// Euler angles each within `degrees` of the expected ones, modulo 360, and each in [0, 360).
inline ::testing::AssertionResult AnglesNear(Vec3 actual, Vec3 expected, float degrees = 0.01f) {
    const float components[3] = {actual.x, actual.y, actual.z};
    for (float c : components) {
        if (!(c >= 0.0f && c < 360.0f)) {
            return ::testing::AssertionFailure() << actual << " has a component outside [0, 360)";
        }
    }
    const Vec3 delta{DeltaAngle(expected.x, actual.x), DeltaAngle(expected.y, actual.y),
                     DeltaAngle(expected.z, actual.z)};
    if (std::fabs(delta.x) <= degrees && std::fabs(delta.y) <= degrees && std::fabs(delta.z) <= degrees) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " differs from " << expected << " by " << delta;
}

}  // namespace engine::test
