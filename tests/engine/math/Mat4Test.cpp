/*
 * Checks the 4x4 matrix code by comparing matrices with results reached another way: the same
 * transform composed from its parts, an inverse multiplied back, or points worked out by hand. The
 * tests share no mutable state and can run in any order. The tables at namespace scope pair with
 * the tests that loop over them, and a scoped trace names the failing row. Together they pin down
 * the conventions that other code must agree on: column vectors, column-major storage, a view that
 * looks along +z, and clip depth from -1 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mat4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

using test::Near;

struct TrsCase {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// Each row adds a difficulty to the one before: nothing at all, a turn with a move, a uniform
// scale, then a scale that differs by axis and flips z. The last one exposes a wrong order of
// scale and rotation, which a uniform scale would hide.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, Quat::Identity(), {1, 1, 1}},
    {{1, 2, 3}, Quat::Euler(0, 90, 0), {1, 1, 1}},
    {{-4, 0.5f, 10}, Quat::Euler(30, 45, 60), {2, 2, 2}},
    {{0, -1, 0}, Quat::Euler(-80, 200, 15), {0.5f, 3, -1}},  // non-uniform, mirrored
};

// Used both as points and as directions, so the origin also serves as the zero vector.
const Vec3 kPoints[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}, {-7, 1, 1}};

TEST(Mat4, TrsMatchesScalingRotatingAndMovingAPoint) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(ToString(c.position) + " " + ToString(c.rotation) + " " + ToString(c.scale));
        const Mat4 m = Mat4::TRS(c.position, c.rotation, c.scale);
        // The rightmost factor acts first: scale, then rotate, then move.
        EXPECT_TRUE(Near(m, Mat4::Translate(c.position) * Mat4::Rotate(c.rotation) * Mat4::Scale(c.scale)));
        for (const Vec3& p : kPoints) {
            // Worked by hand for the second row and point (1, 0, 0): the yaw of 90 turns +x to -z,
            // and adding the position (1, 2, 3) gives (1, 2, 2). MultiplyVector below leaves the
            // position out and gives (0, 0, -1).
            EXPECT_TRUE(Near(m.MultiplyPoint(p), c.position + c.rotation * Scale(c.scale, p), 1e-4f));
            EXPECT_TRUE(Near(m.MultiplyVector(p), c.rotation * Scale(c.scale, p), 1e-4f));
        }
    }
}

TEST(Mat4, InverseUndoesTheMatrix) {
    Mat4 general;  // not affine, not orthogonal
    // Read in groups of four, these are columns. The last of each group forms the bottom row (0.1,
    // 0, 0.2, 1), which an inverse that assumes (0, 0, 0, 1) would get wrong.
    const float values[16] = {2, 0.5f, -1, 0.1f, 0, 3, 1, 0, 1, -2, 4, 0.2f, 5, 1, -3, 1};
    for (int i = 0; i < 16; ++i) general.m[i] = values[i];
    const Mat4 cases[] = {
        Mat4::Identity(),
        Mat4::TRS({1, 2, 3}, Quat::Euler(30, 45, 60), {2, 0.5f, 1.5f}),
        Mat4::TRS({-5, 0, 8}, Quat::Euler(0, 270, 0), {1, 1, 1}),
        Mat4::Perspective(60, 16.0f / 9.0f, 0.3f, 100),
        Mat4::Ortho(-4, 4, -3, 3, 0.1f, 50),
        general,
    };
    for (const Mat4& m : cases) {
        SCOPED_TRACE(::testing::PrintToString(m));
        const Mat4 inverse = Inverse(m);
        // Both orders are checked, since a matrix product depends on its order.
        EXPECT_TRUE(Near(m * inverse, Mat4::Identity(), 1e-4f));
        EXPECT_TRUE(Near(inverse * m, Mat4::Identity(), 1e-4f));
        EXPECT_NEAR(Determinant(m) * Determinant(inverse), 1.0f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(Determinant(Mat4::Scale({2, 3, 4})), 24.0f);
    // A matrix with no inverse yields all zeros instead of infinities or NaN, so callers can rely
    // on finite elements.
    EXPECT_TRUE(Near(Inverse(Mat4::Scale({1, 0, 1})), Mat4::Zero()));  // singular
    EXPECT_TRUE(Near(Transpose(Transpose(general)), general));
    EXPECT_FLOAT_EQ(Transpose(general)(0, 1), general(1, 0));
}

TEST(Mat4, ColumnMajorLayout) {
    const Mat4 t = Mat4::Translate({7, 8, 9});
    EXPECT_EQ(t.m[12], 7.0f);  // the translation is the fourth column, elements 12 to 14
    EXPECT_EQ(t.m[13], 8.0f);
    EXPECT_EQ(t.m[14], 9.0f);
    // The call operator takes the row first, then the column: (0, 3) is element 0 + 3 * 4 = 12.
    EXPECT_EQ(t(0, 3), 7.0f);
    EXPECT_TRUE(Near(t.Column(3), Vec4{7, 8, 9, 1}));
    EXPECT_TRUE(Near(t.Row(0), Vec4{1, 0, 0, 7}));
    EXPECT_TRUE(Near(t * Vec4{1, 1, 1, 0}, Vec4{1, 1, 1, 0}));  // directions ignore translation
}

struct ProjectionCase {
    const char* name;
    Vec3 viewPoint;
    Vec3 ndc;
};

// 90 degrees vertically, twice as wide as high, depth 1 to 11.
const float kAspect = 2.0f;
const ProjectionCase kPerspectiveCases[] = {
    {"on the axis: screen centre", {0, 0, 5}, {0, 0, 0.76f}},
    {"near plane", {0, 0, 1}, {0, 0, -1}},
    {"far plane", {0, 0, 11}, {0, 0, 1}},
    {"top edge", {0, 4, 4}, {0, 1, 0.65f}},
    {"right edge", {8, 0, 4}, {1, 0, 0.65f}},
    {"bottom left", {-3, -1.5f, 3}, {-0.5f, -0.5f, 0.4666667f}},
};

TEST(Mat4, PerspectiveLooksAlongPlusZ) {
    const Mat4 p = Mat4::Perspective(90, kAspect, 1, 11);
    for (const ProjectionCase& c : kPerspectiveCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(p.MultiplyPoint(c.viewPoint), c.ndc));
        EXPECT_FLOAT_EQ((p * Vec4(c.viewPoint, 1)).w, c.viewPoint.z);  // w is the view depth
    }
}

TEST(Mat4, OrthoMapsTheBoxOntoTheCube) {
    const Mat4 o = Mat4::Ortho(-4, 4, -3, 3, 1, 21);
    // Unlike perspective, depth is linear here: 11 is halfway from 1 to 21 and lands on 0.
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 11}), {0, 0, 0}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, 21}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, 1}), {-1, -1, -1}));
}

TEST(Mat4, LookAtPutsTheTargetAheadOfTheCamera) {
    const struct {
        Vec3 eye, target, up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 5}, Vec3::Up()},
        {{1, 2, 3}, {4, -2, 3}, Vec3::Up()},
        {{0, 10, 0}, {0, 0, 0}, Vec3::Up()},  // straight down: forward parallel to up
        {{-3, 1, 7}, {2, 2, -5}, {0.2f, 1, 0}},
    };
    const Mat4 projection = Mat4::Perspective(60, 1.5f, 0.1f, 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.eye) + " -> " + ToString(c.target));
        const Mat4 view = Mat4::LookAt(c.eye, c.target, c.up);
        // The target lies on the view's +z axis at its true distance: 5 for the second row, whose
        // offset is (3, -4, 0).
        EXPECT_TRUE(Near(view.MultiplyPoint(c.target), {0, 0, Distance(c.eye, c.target)}, 1e-4f));
        EXPECT_TRUE(Near(view.MultiplyPoint(c.eye), Vec3::Zero(), 1e-4f));
        const Vec3 ndc = (projection * view).MultiplyPoint(c.target);
        EXPECT_NEAR(ndc.x, 0.0f, 1e-5f);
        EXPECT_NEAR(ndc.y, 0.0f, 1e-5f);
        const Quat rotation = Quat::LookRotation(c.target - c.eye, c.up);
        // The view is the inverse of the camera's own placement. This also ties LookAt to
        // LookRotation in roll, even looking straight down, where the up hint settles nothing.
        EXPECT_TRUE(Near(view, Inverse(Mat4::TRS(c.eye, rotation, Vec3::One())), 1e-4f));
    }
    // A point above the target, seen by an upright camera, lands in the upper half.
    const Mat4 view = Mat4::LookAt({0, 0, -10}, Vec3::Zero());
    EXPECT_GT((projection * view).MultiplyPoint({0, 1, 0}).y, 0.0f);
    EXPECT_GT((projection * view).MultiplyPoint({1, 0, 0}).x, 0.0f);  // and +x to the right
}

}  // namespace
}  // namespace engine
