#pragma once
// A 3x3 rotation matrix with named elements (mRC: row R, column C), acting on column vectors.
// The bridge between quaternions and matrices: Quat uses it for Euler angles and look rotations,
// Mat4 for its rotation part.
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

struct RotationMatrix {
    float m00 = 1, m01 = 0, m02 = 0;
    float m10 = 0, m11 = 1, m12 = 0;
    float m20 = 0, m21 = 0, m22 = 1;

    // The matrix of the unit quaternion q.
    static RotationMatrix From(Quat q);
    // The matrix whose columns are the images of +x, +y and +z (an orthonormal, left-handed set).
    static constexpr RotationMatrix FromAxes(Vec3 right, Vec3 up, Vec3 forward) {
        return {right.x, up.x, forward.x, right.y, up.y, forward.y, right.z, up.z, forward.z};
    }
    // The unit quaternion of this rotation.
    Quat ToQuat() const;
};

}  // namespace engine
