/*
 * Copies the viewer runtime's head rotation into the object's local rotation, so a turn of its
 * parent still applies.
 */
#include "services/viewer/HeadPose.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "services/viewer/ViewerRuntime.h"

namespace services {

void HeadPoseTracker::OnFrame() {
    ViewerRuntime& viewer = ViewerRuntime::Of(runtime());
    if (viewer.headTracking()) transform().SetLocalRotation(viewer.headRotation());
}

}  // namespace services
