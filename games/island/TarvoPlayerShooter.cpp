/*
 * Aims and shows the aim's result in the physics step, then fires, turns and walks in the frame
 * step. Both steps take the view from LookCam, or from the rig itself when that is null.
 */
#include "games/island/TarvoPlayerShooter.h"

#include <cassert>

#include "engine/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Runtime.h"
#include "games/island/IslandWalk.h"

namespace games::island {

void TarvoPlayerShooter::OnStart() {
    assert(BulletPoints.size() >= 5 && "the armed rig needs five muzzles");
    // No eye-camera set-up: islands run in the viewer only.
    StartGun();
    IsSound = GetSoundSetting();
    // ResetGame puts these two values back, so it must not run before start.
    StartPoint = transform().position();
    StartRotation = transform().eulerAngles();
}

void TarvoPlayerShooter::OnPhysicsStep() {
    engine::RayHit hit;
    const games::one::AimResult aim = AimGun(LookCam ? *LookCam : transform(), time().deltaTime, hit);
    ShowAim(aim, hit, IsSound);
}

void TarvoPlayerShooter::OnFrame() {
    const float dt = time().deltaTime;
    FireGun(dt, runtime());
    const engine::Transform& view = LookCam ? *LookCam : transform();
    FollowHeading(CamRotation, view);
    WalkAlongView(characterController, view, AllowMove, Gravity, Speed, dt);
}

// The controller is switched back on only after both place and angles are written. Speed 0 is what
// keeps the rig standing; AllowMove is left as it was.
void TarvoPlayerShooter::ResetGame() {
    if (characterController) characterController->SetEnabled(false);
    transform().SetPosition(StartPoint);
    transform().SetEulerAngles(StartRotation);
    if (characterController) characterController->SetEnabled(true);
    Speed = 0.0f;
}

}  // namespace games::island
