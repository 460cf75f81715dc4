/*
 * Builds transform, projection and view matrices and multiplies, transposes and inverts them. The
 * simple transforms all go through TRS, which takes its axes from a RotationMatrix, as LookAt does
 * for the camera. Determinant and Inverse share one cofactor expansion that works on the raw
 * 16-element storage, while the rest addresses elements by row and column. Results are built in
 * fresh matrices that start as the identity unless Zero() is asked for, so builders set only the
 * elements that differ.
 */
#include "engine/math/Mat4.h"

#include <cmath>
#include <ostream>

#include "engine/math/RotationMatrix.h"

namespace engine {

Mat4 Mat4::Translate(Vec3 offset) { return TRS(offset, Quat::Identity(), Vec3::One()); }
Mat4 Mat4::Rotate(Quat rotation) { return TRS(Vec3::Zero(), rotation, Vec3::One()); }
Mat4 Mat4::Scale(Vec3 scale) { return TRS(Vec3::Zero(), Quat::Identity(), scale); }

// The bottom row keeps the identity's (0, 0, 0, 1), so w passes through unchanged and the result
// is affine.
Mat4 Mat4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    const RotationMatrix r = RotationMatrix::From(rotation);
    Mat4 t;
    // Column c is the rotated axis c, scaled by scale component c.
    t(0, 0) = r.m00 * scale.x; t(0, 1) = r.m01 * scale.y; t(0, 2) = r.m02 * scale.z;
    t(1, 0) = r.m10 * scale.x; t(1, 1) = r.m11 * scale.y; t(1, 2) = r.m12 * scale.z;
    t(2, 0) = r.m20 * scale.x; t(2, 1) = r.m21 * scale.y; t(2, 2) = r.m22 * scale.z;
    t(0, 3) = position.x;
    t(1, 3) = position.y;
    t(2, 3) = position.z;
    return t;
}

// The planes must differ and aspect must not be 0, since both are divided by. With near 1 and far
// 3 the depth row is 2z - 3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1 after the division
// by w.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    // Starting from zero leaves element (3, 3) at 0, so w becomes the view depth alone; the
    // identity would add 1 to it.
    Mat4 p = Zero();
    p(0, 0) = f / aspect;
    p(1, 1) = f;
    p(2, 2) = (farPlane + nearPlane) / depth;
    p(2, 3) = -2.0f * farPlane * nearPlane / depth;
    p(3, 2) = 1.0f;
    return p;
}

// Each axis is scaled to a span of 2 and then shifted, with w left at 1. For left 0 and right 800,
// x' = 0.0025x - 1, which takes 0 to -1 and 800 to 1. Opposite sides must not be equal.
Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 o;
    o(0, 0) = 2.0f / (right - left);
    o(1, 1) = 2.0f / (top - bottom);
    o(2, 2) = 2.0f / (farPlane - nearPlane);
    o(0, 3) = -(right + left) / (right - left);
    o(1, 3) = -(top + bottom) / (top - bottom);
    o(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return o;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // The inverse of a rotation followed by a translation: the transposed rotation, then -eye.
    const RotationMatrix r = RotationMatrix::From(Quat::LookRotation(target - eye, up));
    // The columns of r are the camera's axes in world space; writing them as the rows of v
    // transposes, and so inverts, the rotation.
    const Vec3 right{r.m00, r.m10, r.m20};
    const Vec3 cameraUp{r.m01, r.m11, r.m21};
    const Vec3 forward{r.m02, r.m12, r.m22};
    Mat4 v;
    const Vec3 axes[3] = {right, cameraUp, forward};
    for (int row = 0; row < 3; ++row) {
        v(row, 0) = axes[row].x;
        v(row, 1) = axes[row].y;
        v(row, 2) = axes[row].z;
        // The offset is the eye measured along each camera axis, negated, so the eye itself lands
        // on the origin.
        v(row, 3) = -Dot(axes[row], eye);
    }
    return v;
}

// There is no guard for w = 0, which a Perspective matrix gives for points at view depth 0.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    const Vec4 r = *this * Vec4(p, 1.0f);
    return Vec3{r.x, r.y, r.z} / r.w;
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    const Vec4 r = *this * Vec4(v, 0.0f);
    return {r.x, r.y, r.z};
}

// Element (row, col) is row of a times column of b, so the product applied to a vector applies b
// first. The sum goes into a separate r because a and b are references to matrices still being
// read.
Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                          a(row, 3) * b(3, col);
        }
    }
    return r;
}

// The result is the columns of a weighted by the components of v, so w = 0 drops the translation
// column and w = 1 adds it once.
Vec4 operator*(const Mat4& a, Vec4 v) {
    return a.Column(0) * v.x + a.Column(1) * v.y + a.Column(2) * v.z + a.Column(3) * v.w;
}

Mat4 Transpose(const Mat4& a) {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) r(row, col) = a(col, row);
    }
    return r;
}

namespace {

// The adjugate (transposed cofactors) of the 16 elements, laid out as in the input. The same
// expansion serves either storage order, since inverse and transpose commute.
void Adjugate(const float* m, float* inv) {
    // Each entry is a signed 3x3 minor with no division, so this works for singular input too. inv
    // must not overlap m, as every element of m is read again after the first writes.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] +
             m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] +
             m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] -
              m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] +
              m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
}

// Laplace expansion along the first storage column, reusing the adjugate's first storage row.
float DeterminantFrom(const float* m, const float* adj) {
    return m[0] * adj[0] + m[1] * adj[4] + m[2] * adj[8] + m[3] * adj[12];
}

}  // namespace

// Only four adjugate entries are used, but computing them all keeps a single expansion for this
// and Inverse.
float Determinant(const Mat4& a) {
    float adj[16];
    Adjugate(a.m, adj);
    return DeterminantFrom(a.m, adj);
}

// Adjugate over determinant: for Scale(2, 2, 2) the first entry is 2 * 2 * 1 = 4, the determinant
// 8, and the result 0.5.
Mat4 Inverse(const Mat4& a) {
    Mat4 r;
    Adjugate(a.m, r.m);
    // Taken before the division below, because it reads the undivided adjugate in r.
    const float det = DeterminantFrom(a.m, r.m);
    // Only an exact zero counts as singular; a tiny determinant is still divided by and can give
    // very large elements.
    if (det == 0.0f) return Mat4::Zero();
    for (float& e : r.m) e /= det;
    return r;
}

// The rows are parted by spaces and stay on one line, with no line break at the end.
std::ostream& operator<<(std::ostream& out, const Mat4& a) {
    for (int row = 0; row < 4; ++row) {
        if (row > 0) out << ' ';
        detail::StreamComponents(out, {a(row, 0), a(row, 1), a(row, 2), a(row, 3)});
    }
    return out;
}

}  // namespace engine
