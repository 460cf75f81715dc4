#pragma once
// The armed rig: the explorer's walk along the view, plus Game One's automatic gun along the view
// (its pooled bullets, a ray of at most 200). A bee that reaches the rig sends it back to where
// it started, standing.
#include "engine/math/Vec.h"
#include "games/one/GOneBulletController.h"
#include "games/one/PooledGun.h"
#include "vr/PLC.h"

namespace engine {
class AudioSource;
class CharacterController;
class ClipPlayer;
class Transform;
}  // namespace engine

namespace games::island {

class TarvoPlayerShooter : public vr::PLC, public games::one::PooledGun<games::one::GOneBulletController> {
public:
    static constexpr float kRayLength = 200.0f;

    bool AllowMove = false;
    engine::CharacterController* characterController = nullptr;
    bool Gravity = true;
    float Speed = 10.0f;
    engine::Transform* LookCam = nullptr;
    engine::Transform* CamRotation = nullptr;
    // mask, Bullet, BulletPoints, RateOfFire, shoot, timer, raytimer and Bullets: the gun's.
    bool IsSound = true;
    engine::Vec3 StartPoint;
    engine::Vec3 StartRotation;

    TarvoPlayerShooter() { rayLength = kRayLength; }

    // Back to the start place and heading, standing.
    void ResetGame();

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
};

}  // namespace games::island
