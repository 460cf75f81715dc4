#pragma once
// Where a player looks, for scripts and tools: the phone attitude of a heading and pitch (as the
// desktop front end makes it from the mouse), and the heading and pitch that bring the view of
// the scene's rig onto an object.
#include <string>

#include "engine/math/Quat.h"

namespace engine {
class Runtime;
}

namespace vr {

// A phone turned `yaw` degrees right of heading 0 and `pitch` degrees up.
engine::Quat AttitudeForLook(float yaw, float pitch);

// Finds the heading and pitch at which the rig's view (the head turned by the gyroscope or the
// head tracker) points at the object at `path`, starting from the current ones. Empty when
// found; otherwise what is in the way.
std::string LookAtObject(engine::Runtime& rt, const std::string& path, float& yaw, float& pitch);

}  // namespace vr
