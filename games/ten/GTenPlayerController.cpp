/*
 * Carries the player through a run: aiming happens in the physics step, firing and walking in the
 * frame. Bees report hits and catches here, and the menu's choices come back through StartGame or
 * ResumeGame. Both put the player at the start place and clear bees from it before the shared flag
 * frees the swarm.
 */
#include "games/ten/GTenPlayerController.h"

#include <string>

#include "engine/math/Quat.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/ten/GTenBee.h"
#include "vr/GMC.h"

namespace games::ten {

// The start place is wherever the rig stands now, so it must be placed before this runs.
void GTenPlayerController::OnStart() {
    StartGun();
    InitializeVrCam();
    IsSound = GetSoundSetting();
    HighScore = prefs().GetInt(HIGH_SCORE);
    StartPoint = transform().position();
    StartRotation = transform().eulerAngles();
}

void GTenPlayerController::ShowScore() {
    if (ScoreViewer) ScoreViewer->SetText(std::to_string(Score));
}

void GTenPlayerController::PlaceAtStart() {
    transform().SetPositionAndRotation(StartPoint, engine::Quat::Euler(StartRotation));
}

// Strictly nearer than 5 counts: a bee at 4.9 is sent back, one at 5.0 stays.
void GTenPlayerController::ClearStartPlace() {
    // The bee that caught the player waits where it froze: at the start place it would end the
    // new run at once.
    for (GTenBee* bee : Bees)
        if (engine::Distance(bee->transform().position(), StartPoint) < kStartClearance) bee->SendBack();
}

void GTenPlayerController::StartGame() {
    Score = 0;
    ShowScore();
    Show(UiPointer, false);
    PlaceAtStart();
    ClearStartPlace();
    *GTenBee::AllowMove = true;
    if (characterController) characterController->SetEnabled(true);
    AllowMove = true;
}

// Too few gems leaves everything as it was, menu included. Score is kept, and AllowMove needs no
// setting because GameOver leaves it on.
void GTenPlayerController::ResumeGame() {
    if (!Gmc || Gmc->GetGem() < kResumePrice) return;
    Gmc->CutGem(kResumePrice);
    Show(GameOverMenu, false);
    Show(UiPointer, false);
    ShowScore();
    PlaceAtStart();
    ClearStartPlace();
    *GTenBee::AllowMove = true;
    if (characterController) characterController->SetEnabled(true);
}

void GTenPlayerController::GameOver() {
    log().Debug("Over");
    // Off before the jump to the game-over place, and left off until a start, resume or reset.
    if (characterController) characterController->SetEnabled(false);
    if (GameOverLocation)
        transform().SetPositionAndRotation(GameOverLocation->position(), GameOverLocation->rotation());
    Show(GameOverMenu, true);
    Show(UiPointer, true);
    if (GameOverScore) GameOverScore->SetText(std::to_string(Score));
    // A tie writes nothing: with a best of 12, only 13 or more is stored.
    if (Score > HighScore) {
        HighScore = Score;
        prefs().SetInt(HIGH_SCORE, HighScore);
    }
    if (GameOverHighScore) GameOverHighScore->SetText(std::to_string(HighScore));
}

void GTenPlayerController::AddScore() {
    Score += 1;
    ShowScore();
}

void GTenPlayerController::ResetGame() {
    if (characterController) characterController->SetEnabled(false);
    PlaceAtStart();
    if (characterController) characterController->SetEnabled(true);
    Speed = 0.0f;
}

void GTenPlayerController::OnPhysicsStep() {
    if (!LookCam) return;
    engine::RayHit hit;
    ShowAim(AimGun(*LookCam, time().deltaTime, hit), hit, IsSound);
}

void GTenPlayerController::OnFrame() {
    const float dt = time().deltaTime;
    FireGun(dt, runtime());
    if (!LookCam) return;
    if (CamRotation) CamRotation->SetEulerAngles({0.0f, LookCam->eulerAngles().y, 0.0f});
    if (!characterController) return;
    // A constant speed, not a growing one: at dt 0.02 each frame drops 0.196, however long the
    // fall.
    const engine::Vec3 fall = Gravity ? engine::Vec3{0.0f, -kFall, 0.0f} * dt : engine::Vec3{};
    // The step follows the view's full direction, pitch included. Until the first StartGame the
    // walker can only fall.
    if (AllowMove)
        characterController->Move(LookCam->forward() * (Speed * dt) + fall);
    else if (Gravity)
        characterController->Move(fall);
}

}  // namespace games::ten
