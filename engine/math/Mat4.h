#pragma once
// A 4x4 float matrix, column-major (element (row, col) is m[col * 4 + row], as OpenGL takes it),
// acting on column vectors: M * v. Transforms compose right to left, so TRS = T * R * S scales
// first. Views follow the engine's left-handed frame: the camera looks along +z.
#include <iosfwd>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

    constexpr Mat4() = default;

    static constexpr Mat4 Identity() { return {}; }
    static constexpr Mat4 Zero() {
        Mat4 r;
        for (float& e : r.m) e = 0;
        return r;
    }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr Vec4 Column(int col) const { return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]}; }
    constexpr Vec4 Row(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    constexpr const float* Data() const { return m; }

    static Mat4 Translate(Vec3 offset);
    static Mat4 Rotate(Quat rotation);
    static Mat4 Scale(Vec3 scale);
    // Translation * rotation * scale: the local-to-parent matrix of a transform.
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);

    // Projection of a camera looking along +z: view-space depth near..far maps to clip depth
    // -1..1 (OpenGL's range), x and y to -1..1 across the field of view; w is the view depth.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // Orthographic projection of the box [left, right] x [bottom, top] x [near, far] onto -1..1.
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    // View matrix (world to camera) of a camera at eye looking at target, with +y as near up as
    // possible: the inverse of TRS(eye, Quat::LookRotation(target - eye, up), One).
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::Up());

    // The point p (w = 1) transformed, divided by the resulting w (1 for affine matrices).
    Vec3 MultiplyPoint(Vec3 p) const;
    // The direction v (w = 0) transformed: translation is ignored.
    Vec3 MultiplyVector(Vec3 v) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);

Mat4 Transpose(const Mat4& a);
float Determinant(const Mat4& a);
// General inverse; a singular matrix (determinant 0) gives the zero matrix.
Mat4 Inverse(const Mat4& a);

// Rows, each "(a, b, c, d)", at full precision.
std::ostream& operator<<(std::ostream& out, const Mat4& a);

}  // namespace engine
