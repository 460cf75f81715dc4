#pragma once
// How the phone's orientation sensor reports the device: a right-handed attitude whose base
// (phone upright in landscape, looking at the horizon, heading 0) is 90 degrees about x. The
// desktop front end and scripts make attitudes with these so that the games' gyroscope maths
// sees what a real phone would give it.
#include "engine/math/Quat.h"

namespace engine {

// The sensor's frame and ours differ in handedness; this turns one into the other (its own
// inverse).
constexpr Quat SwapHandedness(Quat q) { return {q.x, q.y, -q.z, -q.w}; }

// The attitude of a phone whose screen looks along `view` (a rotation in our frame: heading,
// pitch, roll), for a view that nothing has recentred.
inline Quat DeviceAttitudeForView(Quat view) { return Quat::Euler(90.0f, 0.0f, 0.0f) * SwapHandedness(view); }

// The view such an attitude stands for: the inverse of the above.
inline Quat ViewForDeviceAttitude(Quat attitude) {
    return SwapHandedness(Inverse(Quat::Euler(90.0f, 0.0f, 0.0f)) * attitude);
}

}  // namespace engine
