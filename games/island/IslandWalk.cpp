/*
 * Turns the camera's direction into movement for both rigs: one function copies its yaw to a
 * follower, the other gives the character controller one frame's displacement.
 */
#include "games/island/IslandWalk.h"

#include "engine/object/Transform.h"
#include "engine/physics/CharacterController.h"

namespace games::island {

void FollowHeading(engine::Transform* CamRotation, const engine::Transform& LookCam) {
    if (CamRotation) CamRotation->SetEulerAngles({0.0f, LookCam.eulerAngles().y, 0.0f});
}

void WalkAlongView(engine::CharacterController* controller, const engine::Transform& LookCam, bool allowMove,
                   bool gravity, float speed, float dt) {
    if (!controller) return;
    const engine::Vec3 fall{0.0f, -kFall, 0.0f};
    if (allowMove) {
        engine::Vec3 motion = LookCam.forward() * speed * dt;
        // dt turns units a second into this frame's step: 0.02 seconds fall 0.196 units.
        if (gravity) motion = motion + fall * dt;
        controller->Move(motion);
    } else if (gravity) {
        controller->Move(fall * dt);
    }
}

}  // namespace games::island
