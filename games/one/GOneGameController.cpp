#include "games/one/GOneGameController.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/one/GOneEnemySpawner.h"
#include "games/one/GOnePlayerController.h"
#include "games/one/Kit.h"

namespace games::one {

namespace {
void SetText(engine::DistanceFieldLabel* label, const std::string& text) {
    if (label) label->text = text;
}
}  // namespace

void GOneGameController::Show(engine::GameObject* o, bool on) const {
    if (o) o->SetActive(on);
}

int32_t GOneGameController::Sdk() const { return RenderingMode(); }

void GOneGameController::OnStart() {
    // The hub has set the key before any game can open, so a 0 is left as it is.
    gems = prefs().GetInt(GEMS);
    ShowGems();
}

void GOneGameController::ShowGems() { SetText(GemViewer, std::to_string(gems - 420)); }

void GOneGameController::OnFrame() {
    engine::Input& in = input();
    if (in.GetKey(engine::Key::Escape)) GoHomeScene();

    if (Sdk() == 0) {
        if (viewer::IsInitialized()) {
            if (viewer::CloseButtonPressed()) StopXR();
            if (viewer::SettingsButtonPressed()) viewer::ScanProfile();
            if (viewer::TriggerHeld()) viewer::Recenter();
            if (viewer::HasNewParameters()) viewer::ReloadParameters();
            viewer::UpdateScreenParameters();
        } else if (in.touchCount() > 0 && in.GetTouch(0).phase == engine::TouchPhase::Began) {
            EnterVR();
        }
    }

    ++c;
    f += time().deltaTime;
    if (f >= 1.0f) {
        SetText(fps, std::to_string(c));
        c = 0;
        f = 0.0f;
    }

    if (!ShowStartTimer) return;
    if (SkipLoadingScreen()) {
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
    if (t > 4.0f) SetText(StartTimerLeft, "5");
    else if (t > 3.0f) SetText(StartTimerLeft, "4");
    else if (t > 2.0f) SetText(StartTimerLeft, "3");
    else if (t > 1.0f) SetText(StartTimerLeft, "2");
    else if (t > 0.0f) SetText(StartTimerLeft, "1");
    else if (t > -0.3f) {
        SetText(StartTimerLeft, "0");
        Show(BlackCover, true);
    } else {
        ShowStartTimer = false;
        Show(WaitingPage, false);
        Show(Pointer, true);
        Show(Menu, true);
        if (gyroController) gyroController->ResetGyro();
        if (Sdk() == 1) Show(MaskPage, true);
        if (Sdk() == 0) EnterVR();
    }
}

void GOneGameController::StartGame() {
    if (EnemySpawner) EnemySpawner->SetSpawnPermission(true);
    Show(Menu, false);
    Show(Pointer, false);
}

void GOneGameController::RestartLevel() {
    if (PC) {
        if (PC->MachineGun) PC->MachineGun->gameObject().SetActive(true);
        if (PC->ScoreLive) PC->ScoreLive->text = "0";
    }
    GOneEnemySpawner::ResetDifficulty();
    *GOneEnemySpawner::AllowSpawn = true;
    Kill = 0;
    Show(GameOverScreen, false);
    Show(Pointer, false);
}

void GOneGameController::ResumeLevel() {
    if (gems - 420 < kResumePrice) return;
    *GOneEnemySpawner::AllowSpawn = true;
    if (PC && PC->MachineGun) PC->MachineGun->gameObject().SetActive(true);
    Show(GameOverScreen, false);
    Show(Pointer, false);
    gems -= kResumePrice;
    prefs().SetInt(GEMS, gems);
    prefs().Save();
    ShowGems();
}

void GOneGameController::GetGem() {
    gems += 1;
    prefs().SetInt(GEMS, gems);
    prefs().Save();
    ShowGems();
}

void GOneGameController::GoHomeScene() {
    if (Sdk() == 0) StopXR();
    runtime().screen().SetOrientation(engine::Orientation::Portrait);
    runtime().LoadScene("Home");
}

void GOneGameController::GoHomeButton() { runtime().LoadScene(Sdk() != 0 ? "Lobby" : "LobbyCB"); }

void GOneGameController::ExitVR() { StopXR(); }

void GOneGameController::EnterVR() {
    StartSequence(StartXR());
    if (viewer::HasNewParameters()) viewer::ReloadParameters();
}

engine::Sequence GOneGameController::StartXR() {
    log().Debug("Initializing XR...");
    viewer::InitializeLoader();
    co_await engine::Until{[] { return viewer::InitializationDone(); }};
    if (!viewer::HasActiveLoader()) {
        log().Error("Initializing XR Failed.");
        co_return;
    }
    log().Debug("XR initialized.");
    log().Debug("Starting XR...");
    viewer::StartSubsystems();
    log().Debug("XR started.");
}

void GOneGameController::StopXR() {
    log().Debug("Stopping XR...");
    viewer::StopSubsystems();
    log().Debug("XR stopped.");
    log().Debug("Deinitializing XR...");
    viewer::DeinitializeLoader();
    log().Debug("XR deinitialized.");
    if (_mainCamera) {
        _mainCamera->ResetAspect();
        _mainCamera->SetFieldOfView(_defaultFieldOfView);
    }
}

}  // namespace games::one
