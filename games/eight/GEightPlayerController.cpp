/*
 * Drives a run as a loop of riding, waves and kills. Ride sends the agent to the first stop, whose
 * volume makes OnTriggerEntered draw a quota and start a wave; kills arrive through AddScore,
 * which sends the rig on when the quota is met. Creatures call GetHurt, and at 0 health GameOver
 * hides them, puts the rig back at its start and opens the menu that leads to StartGame or
 * ResumeGame. The gun aims in OnPhysicsStep and shoots in OnFrame.
 */
#include "games/eight/GEightPlayerController.h"

#include <algorithm>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/eight/GEightEnemySpawner.h"
#include "games/eight/GEightGameController.h"
#include "vr/Sdk.h"

namespace games::eight {

void GEightPlayerController::OnStart() {
    InitializeVrCam();
    IsSound = GetSoundSetting();
    HighScore = prefs().GetInt(HIGH_SCORE);
    StartPosition = transform().position();
    StartGun();
}

void GEightPlayerController::StartGame() { Ride(false); }

void GEightPlayerController::ResumeGame() { Ride(true); }

void GEightPlayerController::Ride(bool keepScore) {
    // The kill count, the stop's quota and the creatures' speed carry on from before.
    if (Spawner) Spawner->ResetSpawner();
    CurrentDestination = 0;
    if (agent) agent->SetEnabled(true);
    RideTo(0);
    Health = 100;
    if (!keepScore) Score = 0;
    if (HealthViewer) HealthViewer->SetText(std::to_string(Health));
    if (ScoreViewer) ScoreViewer->SetText(std::to_string(Score));
    if (UiPointer) UiPointer->SetActive(false);
}

void GEightPlayerController::RideTo(int32_t stop) {
    // The range check also covers a route without stops: stop 0 is then out of range and no
    // destination is set.
    if (agent && stop < static_cast<int32_t>(Points.size())) agent->SetDestination(Points[static_cast<std::size_t>(stop)]->position());
}

void GEightPlayerController::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("spawner")) {
        // The rig rides on through the volume to the stop itself and waits there.
        TargetKill = random().Range(10, 50);
        // One number is both wave size and quota, so killing the whole wave is just enough to move
        // the rig on.
        if (Spawner) Spawner->SpawnEnemy(&o.transform(), TargetKill);
    }
    if (o.CompareTag("gem")) {
        if (GMC) GMC->UpdateGem();
        // Only the gem just taken is missing: the others are there again for the next lap.
        for (engine::GameObject* g : Gems) g->SetActive(true);
        // This must follow the loop, which would otherwise switch the taken gem straight back on.
        o.SetActive(false);
    }
}

void GEightPlayerController::AddScore() {
    ++Score;
    if (ScoreViewer) ScoreViewer->SetText(std::to_string(Score));
    // With a quota of 12, kills 1 to 11 return here and the 12th sends the rig on.
    if (++KillCounter < TargetKill) return;
    // With four stops the index runs 0, 1, 2, 3 and then wraps to 0.
    if (++CurrentDestination == static_cast<int32_t>(Points.size())) CurrentDestination = 0;
    RideTo(CurrentDestination);
    KillCounter = 0;
}

void GEightPlayerController::GetHurt() {
    // The clamp stops at exactly 0, which the test below relies on; from 100, the 20th hit of 5
    // ends the run.
    Health = std::clamp(Health - kHurt, 0, 100);
    if (HealthViewer) HealthViewer->SetText(std::to_string(Health));
    if (Flash) Flash->Play();
    if (Health != 0) return;
    GameOver();
}

void GEightPlayerController::GameOver() {
    KillCounter = 0;
    if (Spawner) Spawner->ResetEnemy();
    // Switched off before the rig is moved, so the agent does not ride on from the start position;
    // Ride enables it again.
    if (agent) agent->SetEnabled(false);
    transform().SetPosition(StartPosition);
    transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    if (GameOverMenu) GameOverMenu->SetActive(true);
    if (UiPointer) UiPointer->SetActive(true);
    if (GameOverScore) GameOverScore->SetText(std::to_string(Score));
    if (Score > HighScore) {
        HighScore = Score;
        prefs().SetInt(HIGH_SCORE, HighScore);
    }
    if (GameOverHighScore) GameOverHighScore->SetText(std::to_string(HighScore));
}

void GEightPlayerController::OnPhysicsStep() {
    // The gun aims whether or not a run is on.
    engine::RayHit hit;
    const games::one::AimResult aim = AimGun(RayPoint ? *RayPoint : transform(), time().deltaTime, hit);
    if (aim == games::one::AimResult::Hit) {
        if (MachineGun) MachineGun->LookAt(hit.point, engine::Vec3::Forward());
        // Started only when idle, so a held aim does not restart the spin on each physics step.
        if (GunAnimation && !GunAnimation->isPlaying()) GunAnimation->Play();
        if (IsSound && FireSound) FireSound->Play();
        if (MuzzelEffect && !MuzzelEffect->IsActive()) MuzzelEffect->SetActive(true);
    } else if (aim == games::one::AimResult::Miss) {
        if (GunAnimation && GunAnimation->isPlaying()) GunAnimation->Stop();
        if (IsSound && FireSound) FireSound->Stop();
        if (MuzzelEffect && MuzzelEffect->IsActive()) MuzzelEffect->SetActive(false);
    }
}

void GEightPlayerController::OnFrame() {
    if (input().GetKey(engine::Key::Escape) && vr::CurrentSdk() == 1 && GMC) GMC->GoHomeScene();
    FireGun(time().deltaTime, runtime());
}

}  // namespace games::eight
