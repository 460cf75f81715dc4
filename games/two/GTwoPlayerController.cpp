/*
 * Moves the player along the path in the direction the camera looks, and turns collisions into
 * game events. The controller resets, starts, stops and resumes it; in return it reports tiles
 * left, gems, the end point and falls. AllowMove gates walking, and isJumping hands the body to a
 * straight glide in OnPhysicsStep. Pads, obstacles, falls and the end point switch AllowMove off,
 * and StartPlayer or a finished glide switches it on again.
 */
#include "games/two/GTwoPlayerController.h"

#include <algorithm>

#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/math/MathUtil.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "games/two/GTwoGameController.h"
#include "vr/Sdk.h"

namespace games::two {

void GTwoPlayerController::OnWake() { StartPlayerPosition = gameObject().transform().position(); }

void GTwoPlayerController::OnStart() {
    if (vr::CurrentSdk() == 1) InitializeVrCam();
    // The speed set in the scene becomes the floor for the clamp in OnFrame and the pace of each
    // new start.
    StartSpeed = Speed;
    IsSound = GetSoundSetting();
}

void GTwoPlayerController::ResetPlayer() {
    AllowMove = false;
    if (HandAnimator) HandAnimator->SetEnabled(false);
    PlaceAt(StartPlayerPosition);
    if (SelfBody) {
        // A fall leaves the body frozen and without gravity; both are undone here.
        SelfBody->SetKinematic(false);
        SelfBody->SetUseGravity(true);
        // A run starts from rest, not with the fall of the last one.
        SelfBody->SetVelocityZero();
    }
    EndPoint = false;
    // Until the player touches ground again, leaving a tile is not counted, so being moved to the
    // start does not advance the new path.
    NewLevel = true;
}

void GTwoPlayerController::PlaceAt(engine::Vec3 position) {
    gameObject().transform().SetPosition(position);
    // A body that has just been frozen or thawed keeps its own pose unless told where to be.
    if (SelfBody) SelfBody->MoveTo(position);
}

void GTwoPlayerController::StartPlayer() {
    AllowMove = true;
    // Speed gained earlier is dropped, also when a run is resumed.
    Speed = StartSpeed;
    if (HandAnimator) HandAnimator->SetEnabled(true);
    if (IsSound && RunSound) RunSound->Play();
}

void GTwoPlayerController::StopPlayer() {
    AllowMove = false;
    if (HandAnimator) HandAnimator->SetEnabled(false);
    if (IsSound && RunSound) RunSound->Stop();
}

void GTwoPlayerController::ResumePlayer() {
    if (!SelfBody) return;
    SelfBody->SetKinematic(false);
    SelfBody->SetUseGravity(true);
    SelfBody->SetVelocityZero();
}

void GTwoPlayerController::Fly() {
    AllowMove = false;
    // Put back on landing, so a jump does not cost the speed gained so far.
    temp_speed = Speed;
    Speed = kGlideSpeed;
    isJumping = true;
    if (SelfBody) SelfBody->SetUseGravity(false);
}

void GTwoPlayerController::OnPhysicsStep() {
    if (!SelfBody) return;
    const float dt = time().deltaTime;
    const engine::Vec3 here = gameObject().transform().position();
    if (isJumping) {
        // The glide is a straight line: nothing left over from the pad's push carries it off.
        SelfBody->SetVelocityZero();
        SelfBody->MoveTo(engine::MoveTowards(here, target, Speed * dt));
        // MoveTowards does not overshoot, so the body can settle on the target exactly. The
        // position was read before this step's move, so arrival is noticed one step later.
        if ((here - target).SqrLength() < 1e-10f) {
            isJumping = false;
            SelfBody->SetUseGravity(true);
            // If the end point was touched during the glide, the player stays put after landing.
            if (!EndPoint) AllowMove = true;
            Speed = temp_speed;
            SelfBody->SetVelocityZero();
        }
    }
    if (AllowMove && Cam) SelfBody->MoveTo(here + Cam->forward() * (Speed * dt));
}

void GTwoPlayerController::OnFrame() {
    if (input().GetKey(engine::Key::Escape) && vr::CurrentSdk() == 1 && GC) GC->GoHomeScene();
    if (AllowMove) Speed = engine::Clamp(Speed + time().deltaTime * kSpeedGain, StartSpeed, kMaxSpeed);
    // IsGameOver turns true in the call below, so a fall is reported once and not on each frame
    // under the line.
    if (gameObject().transform().position().y < kFallLine && GC && !GC->IsGameOver()) {
        GC->GameOver();
        AllowMove = false;
        if (SelfBody) {
            SelfBody->SetUseGravity(false);
            // Frozen so that it stops falling; ResetPlayer or ResumePlayer thaws it.
            SelfBody->SetKinematic(true);
        }
        if (UiPointer) UiPointer->gameObject().SetActive(true);
    }
}

void GTwoPlayerController::OnLateFrame() {
    if (gameObject().transform().position().y < kQuietLine && IsSound && RunSound) RunSound->Stop();
}

void GTwoPlayerController::PlayClip(std::size_t index) {
    if (!IsSound || !SoundSource || index >= Audios.size() || !Audios[index]) return;
    SoundSource->PlayOneShot(Audios[index]);
}

void GTwoPlayerController::OnContact(const engine::Contact& contact) {
    if (!contact.other) return;
    engine::GameObject& other = contact.other->gameObject();
    if (other.CompareTag("left_jumper") || other.CompareTag("right_jumper")) {
        // The pad is switched off at once, so one jump does not trigger it again.
        if (engine::GameObject* pad = other.parentObject()) pad->SetActive(false);
        if (SelfBody) SelfBody->AddForce(engine::Vec3{0.0f, 0.0f, 1.0f} * Force + engine::Vec3{0.0f, 1.0f, 0.0f} * (Force * 2.0f));
        // The tile beyond a jump lies 4 units ahead, so the glide ends 2.4 above it and gravity
        // does the rest. From a tile at z = 10 the target is z = 14.
        target = other.transform().Root().position() + engine::Vec3{0.0f, 2.4f, 0.0f} + engine::Vec3{0.0f, 0.0f, 4.0f};
        if (SelfBody) SelfBody->SetUseGravity(false);
        AllowMove = false;
        // The push carries the body for one second before Fly takes over with the straight glide.
        CallLater(&GTwoPlayerController::Fly, 1.0f);
        PlayClip(3);
    } else if (other.CompareTag("ground")) {
        NewLevel = false;
    }
}

void GTwoPlayerController::OnTriggerLeft(engine::Collider& other) {
    // Only a tile run off counts: a tile (or the rig) switched off or taken away is not a step.
    if (!other.isActiveAndEnabled() || (SelfBody && !SelfBody->isActiveAndEnabled())) return;
    // Each tile left behind moves the path on by one, which keeps the controller's CloseCounter
    // equal to the player's tile.
    if (other.gameObject().CompareTag("ground") && !NewLevel && GC) GC->ContinueLevel();
}

void GTwoPlayerController::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("gem")) {
        // Hidden first, so the same gem is not collected twice.
        o.SetActive(false);
        if (GC) GC->UpdateGem();
        PlayClip(0);
    } else if (o.CompareTag("EndPoint")) {
        PlayClip(2);
        if (GC) GC->EndPointReached();
        AllowMove = false;
        // Tells a glide still under way not to switch walking back on.
        EndPoint = true;
    } else if (o.CompareTag("WeakPoint")) {
        // Touching the weak point removes the whole obstacle, its parent, and the run goes on.
        if (engine::GameObject* obstacle = o.parentObject()) obstacle->SetActive(false);
    } else if (o.CompareTag("enemy")) {
        AllowMove = false;
        // The hit throws the player back and stops the walk. The run is not ended here; that
        // happens in OnFrame if the body drops below kFallLine.
        if (SelfBody) SelfBody->AddForce(engine::Vec3{0.0f, 0.0f, -1.0f} * 100.0f);
        PlayClip(1);
        if (IsSound && RunSound) RunSound->Stop();
    }
}

void GTwoStepSound::PlaySound() {
    if (StepSound) StepSound->Play();
}

}  // namespace games::two
