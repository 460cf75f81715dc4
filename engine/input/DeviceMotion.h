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

// The attitude for a browser's device orientation: alpha, beta and gamma in degrees, turns about
// the device's z, then its x, then its y, with the earth (east, north, up) as the reference, the
// sensor's own; screenAngle the degrees the screen is turned from the device's natural
// (portrait) way up. The sensor reports in the frame of the screen as the player sees it, so a
// phone upright in landscape looking north is the base (90 degrees about x).
inline Quat DeviceAttitudeForOrientation(float alpha, float beta, float gamma, float screenAngle) {
    return Quat::AngleAxis(alpha, {0, 0, 1}) * Quat::AngleAxis(beta, {1, 0, 0}) * Quat::AngleAxis(gamma, {0, 1, 0}) *
           Quat::AngleAxis(-screenAngle, {0, 0, 1});
}

}  // namespace engine
