#pragma once
// How both island rigs move: a heading follower keeps the view's yaw (the arrow and the run/stop
// control ride on it), and the rig walks along the view, pitch included, with a constant fall.
namespace engine {
class CharacterController;
class Transform;
}  // namespace engine

namespace games::island {

// The fall is a steady 9.81 units a second, not an acceleration.
inline constexpr float kFall = 9.81f;

void FollowHeading(engine::Transform* CamRotation, const engine::Transform& LookCam);
// One frame of walking: along LookCam's forward while allowMove, plus the fall while gravity.
void WalkAlongView(engine::CharacterController* controller, const engine::Transform& LookCam, bool allowMove,
                   bool gravity, float speed, float dt);

}  // namespace games::island
