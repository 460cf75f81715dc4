/*
 * Converts unit quaternions to 3x3 rotation matrices and back.
 */
#include "engine/math/RotationMatrix.h"

#include <cmath>

namespace engine {

// q must be of unit length, since nothing here divides by its length; q and -q give the same
// matrix, as every term is a product of two components.
RotationMatrix RotationMatrix::From(Quat q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {1 - 2 * (yy + zz), 2 * (xy - wz),     2 * (xz + wy),
            2 * (xy + wz),     1 - 2 * (xx + zz), 2 * (yz - wx),
            2 * (xz - wy),     2 * (yz + wx),     1 - 2 * (xx + yy)};
}

Quat RotationMatrix::ToQuat() const {
    // Solve from the largest of w, x, y, z so that the division is well conditioned.
    const float trace = m00 + m11 + m22;
    Quat q;
    // A half-turn about x has diagonal (1, -1, -1) and trace -1, so w is 0 and the next branch
    // applies: s = 2 * sqrt(4) = 4, giving x = 1.
    if (trace > 0.0f) {
        const float s = 2.0f * std::sqrt(1.0f + trace);  // 4w
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m00 - m11 - m22);  // 4x
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = 2.0f * std::sqrt(1.0f + m11 - m00 - m22);  // 4y
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = 2.0f * std::sqrt(1.0f + m22 - m00 - m11);  // 4z
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    // Takes out the rounding error left by the matrix elements.
    return Normalize(q);
}

}  // namespace engine
