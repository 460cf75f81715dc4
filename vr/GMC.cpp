/*
 * Runs a level's start countdown, keeps the stored gem count and moves the player between game,
 * lobby and hub. OnStart loads the gems and StartLevel arms the countdown; OnFrame then handles
 * the back key, the viewer and the frame count, and advances the countdown while ShowStartTimer is
 * set. Clearing that flag just before StartGame is what makes the game start once per countdown.
 * The scene's labels and panels are optional, so each is checked before use.
 */
#include "vr/GMC.h"

#include <string>

#include "core/Gems.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "services/viewer/ViewerRuntime.h"
#include "vr/GyroController.h"
#include "vr/Sdk.h"
#include "vr/XrSteps.h"

namespace vr {

bool GMC::_isScreenTouched() const { return ScreenTouched(input()); }

bool GMC::_isVrModeEnabled() const { return services::ViewerRuntime::Of(runtime()).isInitialized(); }

void GMC::OnStart() {
    Gems = prefs().GetInt(GEMS);
    // Zero means nothing has been stored yet. The count is kept with kGemOffset added and shown
    // without it, so a new player sees 0.
    if (Gems == 0) {
        prefs().SetInt(GEMS, core::kGemOffset);
        prefs().Save();
        Gems = core::kGemOffset;
    }
    if (GemViewer) GemViewer->SetText(std::to_string(Gems - core::kGemOffset));
    StartLevel(0);
}

// The argument is ignored; the number shown comes from Level.
void GMC::StartLevel(int) {
    if (GameOverUI) GameOverUI->SetActive(false);
    _isGameOver = false;
    CloseCounter = 0;
    ShowStartTimer = true;
    StartTimer = 5.0f;
    if (MessageViewer) {
        MessageViewer->gameObject().SetActive(true);
        MessageViewer->SetText("LEVEL " + std::to_string(Level) + "\n5");
    }
}

void GMC::StoreGems() {
    prefs().SetInt(GEMS, Gems);
    prefs().Save();
    if (GemViewer) GemViewer->SetText(std::to_string(Gems - core::kGemOffset));
}

void GMC::AddGem(int gem) {
    Gems = core::AddGems(Gems, gem);
    StoreGems();
}

void GMC::CutGem(int cut) {
    // Widened before the sign changes, because the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    Gems = core::AddGems(Gems, -int64_t{cut});
    StoreGems();
}

void GMC::UpdateGem() {
    Gems = core::AddGems(Gems, 1);
    StoreGems();
}

void GMC::SkipLoad() {
    StartTimer = 5.0f;
    IsLoading = false;
    if (MessageViewer) MessageViewer->gameObject().SetActive(false);
    ShowStartTimer = true;
}

void GMC::SetLoad() {
    IsLoading = false;
    StartTimer = 5.0f;
    if (MessageViewer) MessageViewer->gameObject().SetActive(true);
    ShowStartTimer = true;
}

void GMC::GoHomeScene() {
    // The viewer is stopped while this scene and its camera still exist, before the hub is
    // requested.
    if (CurrentSdk() == 0) StopXR();
    runtime().screen().SetOrientation(engine::Orientation::Portrait);
    runtime().LoadScene("Home");
}

// The viewer is left running, so a game chosen in the lobby can carry on with it.
void GMC::GoHomeButton() { runtime().LoadScene(CurrentSdk() != 0 ? "Lobby" : "LobbyCB"); }

void GMC::ExitVR() { StopXR(); }

void GMC::EnterVR() { vr::EnterVR(*this); }

void GMC::StopXR() { vr::StopXR(runtime(), _mainCamera); }

void GMC::OnFrame() {
    // The back key counts while held, not as one press.
    if (input().GetKey(engine::Key::Escape)) GoHomeScene();

    if (CurrentSdk() == 0) HandleViewer(*this, _mainCamera);

    vr::CountFrames(c, f, time().deltaTime, fps);

    if (ShowStartTimer) RunCountdown();
}

void GMC::ShowCountdown(const char* digit) {
    if (MessageViewer) MessageViewer->SetText("LEVEL " + std::to_string(Level) + "\n" + digit);
    if (StartTimerView) StartTimerView->SetText(digit);
}

void GMC::RunCountdown() {
    const int32_t sdk = CurrentSdk();
    // Coming from the lobby, the whole count is replaced by one frame that does its closing steps:
    // recentre and mask in phone mode, then start.
    if (SkipLoadingScreen()) {
        if (WaitingScreen) WaitingScreen->SetActive(false);
        ShowStartTimer = false;
        if (MessageViewer) MessageViewer->gameObject().SetActive(false);
        if (sdk != 0) {
            if (gyroController) gyroController->ResetGyro();
            if (Mask) Mask->SetActive(true);
        }
        StartGame();
        if (MainMenu) MainMenu->SetActive(true);
        return;
    }
    StartTimer -= time().deltaTime;
    // The digit is the time left rounded up: 4.98 shows 5, and exactly 4.0 already shows 4.
    const float t = StartTimer;
    if (t > 4.0f) {
        ShowCountdown("5");
    } else if (t > 3.0f) {
        ShowCountdown("4");
    } else if (t > 2.0f) {
        ShowCountdown("3");
    } else if (t > 1.0f) {
        ShowCountdown("2");
    } else if (t > 0.0f) {
        ShowCountdown("1");
        if (BlackCover) BlackCover->SetActive(true);
        // Repeated in each frame of the last second, so the view is centred on where the player
        // looks at the end. A resume keeps the earlier centre.
        if (!ResumeRequest && gyroController) gyroController->ResetGyro();
    } else if (t > -0.3f) {
        ShowCountdown("0");
        if (WaitingScreen) WaitingScreen->SetActive(false);
        if (sdk == 1 && Mask) Mask->SetActive(true);
        ResumeRequest = false;
        if (sdk == 0) EnterVR();
    } else if (IsLoading) {
        IsLoading = false;
        StartTimer = 5.0f;
    } else {
        ShowStartTimer = false;
        if (MessageViewer) MessageViewer->gameObject().SetActive(false);
        StartGame();
    }
}

}  // namespace vr
