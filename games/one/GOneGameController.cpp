/*
 * Runs the round's screens, the permission to spawn and the gem balance. OnFrame serves Escape and
 * the viewer, then counts down to the menu until ShowStartTimer is cleared. From there StartGame,
 * RestartLevel and ResumeLevel each allow spawning and put screens away: restarting also clears
 * the score and the difficulty, while resuming costs gems and keeps both. Each change of the
 * balance is stored and shown in the same call.
 */
#include "games/one/GOneGameController.h"

#include <string>

#include "core/Gems.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/one/GOneEnemySpawner.h"
#include "games/one/GOnePlayerController.h"
#include "vr/GyroController.h"
#include "vr/Sdk.h"
#include "vr/XrSteps.h"

namespace games::one {

namespace {
void SetText(engine::DistanceFieldLabel* label, const std::string& text) {
    if (label) label->SetText(text);
}
}  // namespace

int32_t GOneGameController::Sdk() const { return vr::CurrentSdk(); }

void GOneGameController::OnStart() {
    // A store the hub never opened holds no balance yet: that is 0 gems, not -420.
    gems = core::StoredGems(prefs());
    ShowGems();
}

// The field holds 420 more than the balance: 425 shows as 5.
void GOneGameController::ShowGems() { SetText(GemViewer, std::to_string(gems - 420)); }

void GOneGameController::OnFrame() {
    engine::Input& in = input();
    if (in.GetKey(engine::Key::Escape)) GoHomeScene();

    if (Sdk() == 0) vr::HandleViewer(*this, _mainCamera);

    vr::CountFrames(c, f, time().deltaTime, fps);

    if (!ShowStartTimer) return;
    // The short way skips the countdown and goes straight to the menu, without the EnterVR call
    // that ends the long way for Sdk 0.
    if (vr::SkipLoadingScreen()) {
        Show(WaitingScreen, false);
        ShowStartTimer = false;
        if (Sdk() != 0) {
            if (gyroController) gyroController->ResetGyro();
            Show(Mask, true);
        }
        Show(Menu, true);
        Show(Pointer, true);
        return;
    }

    StartTimer -= time().deltaTime;
    const float t = StartTimer;
    // Each label lasts one second of StartTimer: 3.4 shows 4 and 0.5 shows 1. Anything above 4
    // shows 5, however high the timer starts.
    if (t > 4.0f) SetText(StartTimerLeft, "5");
    else if (t > 3.0f) SetText(StartTimerLeft, "4");
    else if (t > 2.0f) SetText(StartTimerLeft, "3");
    else if (t > 1.0f) SetText(StartTimerLeft, "2");
    else if (t > 0.0f) SetText(StartTimerLeft, "1");
    else if (t > -0.3f) {
        SetText(StartTimerLeft, "0");
        // The cover goes up for the last 0.3 s, before the pages are swapped.
        Show(BlackCover, true);
    } else {
        // Cleared first so that this ending runs once; later frames return before the countdown.
        ShowStartTimer = false;
        Show(WaitingPage, false);
        Show(Pointer, true);
        Show(Menu, true);
        if (gyroController) gyroController->ResetGyro();
        if (Sdk() == 1) Show(MaskPage, true);
        if (Sdk() == 0) EnterVR();
    }
}

// The difficulty isn't reset here, so the run begins with whatever the shared values hold.
void GOneGameController::StartGame() {
    if (EnemySpawner) EnemySpawner->SetSpawnPermission(true);
    Show(Menu, false);
    Show(Pointer, false);
}

void GOneGameController::RestartLevel() {
    if (PC) {
        if (PC->MachineGun) PC->MachineGun->gameObject().SetActive(true);
        if (PC->ScoreLive) PC->ScoreLive->SetText("0");
    }
    GOneEnemySpawner::ResetDifficulty();
    *GOneEnemySpawner::AllowSpawn = true;
    // Kill and the score label are reset separately and have to agree.
    Kill = 0;
    Show(GameOverScreen, false);
    Show(Pointer, false);
}

void GOneGameController::ResumeLevel() {
    // Tests the balance, not the raw field. A balance equal to the price is enough and leaves 0.
    if (gems - 420 < kResumePrice) return;
    *GOneEnemySpawner::AllowSpawn = true;
    if (PC && PC->MachineGun) PC->MachineGun->gameObject().SetActive(true);
    Show(GameOverScreen, false);
    Show(Pointer, false);
    gems = core::AddGems(gems, -int64_t{kResumePrice});
    prefs().SetInt(GEMS, gems);
    prefs().Save();
    ShowGems();
}

// Saved gem by gem, so what was collected doesn't depend on how the run ends.
void GOneGameController::GetGem() {
    gems = core::AddGems(gems, 1);
    prefs().SetInt(GEMS, gems);
    prefs().Save();
    ShowGems();
}

// XR is stopped only for Sdk 0, the one case in which the countdown enters it.
void GOneGameController::GoHomeScene() {
    if (Sdk() == 0) StopXR();
    runtime().screen().SetOrientation(engine::Orientation::Portrait);
    runtime().LoadScene("Home");
}

// Unlike GoHomeScene, this leaves XR and the screen orientation as they are.
void GOneGameController::GoHomeButton() { runtime().LoadScene(Sdk() != 0 ? "Lobby" : "LobbyCB"); }

void GOneGameController::ExitVR() { StopXR(); }

void GOneGameController::EnterVR() { vr::EnterVR(*this); }

void GOneGameController::StopXR() { vr::StopXR(runtime(), _mainCamera); }

}  // namespace games::one
