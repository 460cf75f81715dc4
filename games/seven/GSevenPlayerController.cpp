/*
 * Handles steering, scoring, pickups and the crash. SetCommand switches the rig on, OnFrame then
 * scores and steers, and trigger contacts pay a gem or lead to GameOver. Score and ScoreKeeper
 * survive GameOver, so the game controller decides whether the next run starts from zero or goes
 * on.
 */
#include "games/seven/GSevenPlayerController.h"

#include <algorithm>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/seven/GSevenSpawner.h"
#include "vr/GMC.h"
#include "vr/Sdk.h"

namespace games::seven {

namespace {

void ShowNumber(engine::DistanceFieldLabel* label, int32_t n) {
    if (label) label->SetText(std::to_string(n));
}

}  // namespace

void GSevenPlayerController::OnStart() {
    InitializeVrCam();
    IsSound = GetSoundSetting();
    HighScore = prefs().GetInt(HIGH_SCORE);
}

// Undoes what GameOver switched off: the spawner object, the hands and the running sound. It
// leaves the score alone, so a caller that wants a fresh run must clear it first.
void GSevenPlayerController::SetCommand(bool command) {
    MoveCommand = command;
    Show(Pointer, false);
    Show(PointViewer, false);
    if (Spawner) Spawner->gameObject().SetActive(true);
    IsScoring = true;
    if (HandAnimation) HandAnimation->SetEnabled(true);
    if (IsSound && RunSound) {
        RunSound->SetEnabled(true);
        RunSound->Play();
    }
}

void GSevenPlayerController::NewStart() {
    Score = 0;
    ScoreKeeper = 0.0f;
}

void GSevenPlayerController::ScoreDown(int32_t down_ammount) {
    Score -= down_ammount;
    for (engine::DistanceFieldLabel* view : ScoreViews) ShowNumber(view, Score);
}

void GSevenPlayerController::OnFrame() {
    if (input().GetKey(engine::Key::Escape) && vr::CurrentSdk() == 1 && Gmc) Gmc->GoHomeScene();
    const float dt = time().deltaTime;
    const float travel = *GSevenSpawner::Speed * dt;
    if (IsScoring) {
        ScoreKeeper += travel;
        // ScoreKeeper holds the fractions that the cast drops: 12.9 gives 12. Adding 0.2 a frame
        // straight to the integer would never raise it.
        Score = static_cast<int32_t>(ScoreKeeper);
        if (!ScoreViews.empty()) ShowNumber(ScoreViews[0], Score);
    }
    if (MoveCommand) {
        // The distance counts only while the run is on: after a crash the rig may still slide
        // on the game-over menu, but a resume goes on from the points actually run.
        if (IsScoring) {
            ScoreKeeper += travel;
            Score = static_cast<int32_t>(ScoreKeeper);
        }
        engine::Vec3 p = transform().position();
        // Clamping the new position keeps the rig between the lanes: at x 0.99, a tilt of 0.2 for
        // 0.02 s adds 0.02, and the range's end holds it at 1.
        p.x = std::clamp(p.x + input().acceleration().x * Speed * dt, MoveRange.x, MoveRange.y);
        transform().SetPosition(p);
    }
}

void GSevenPlayerController::PlayClip(std::size_t index) {
    if (IsSound && OtherSounds && index < OtherSoundClips.size() && OtherSoundClips[index])
        OtherSounds->PlayOneShot(OtherSoundClips[index]);
}

void GSevenPlayerController::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("gem")) {
        if (Gmc) Gmc->UpdateGem();
        PlayClip(0);
        // Only hidden: the diamond stays in the spawner's ring and is shown again when its turn
        // comes.
        o.SetActive(false);
    } else if (o.CompareTag("enemy")) {
        GameOver(o);
    }
}

void GSevenPlayerController::GameOver(engine::GameObject& obstacle) {
    if (Spawner) Spawner->Reset();
    // Done before the labels are filled, so a new best shows at once: 95 against 80 puts 95 in
    // both. A tie stores nothing.
    if (HighScore < Score) {
        HighScore = Score;
        prefs().SetInt(HIGH_SCORE, HighScore);
    }
    Show(GameOverMenu, true);
    ShowNumber(GameOverScore, Score);
    ShowNumber(GameOverHighScore, HighScore);
    Show(Pointer, true);
    Show(PointViewer, true);
    if (Spawner) Spawner->gameObject().SetActive(false);
    obstacle.SetActive(false);
    if (HandAnimation) HandAnimation->SetEnabled(false);
    if (IsSound && RunSound) RunSound->SetEnabled(false);
    PlayClip(1);
    // Reset stops the movers but not the shared Speed, so without this the score would climb
    // behind the game-over menu.
    IsScoring = false;
    if (FanceAnimator) FanceAnimator->SetEnabled(false);
}

}  // namespace games::seven
