/*
 * Holds the walk behind a countdown, then starts it. OnFrame polls the back key, counts frames
 * and, while ShowStartTimer is set, lowers StartTimer and shows the digit. At the end it clears
 * the flag, so BeginWalk runs once and GFivePlayerController takes over. What is shown or entered
 * at that moment depends on vr::CurrentSdk().
 */
#include "games/five/GFiveGameController.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/five/GFivePlayerController.h"
#include "vr/GyroController.h"
#include "vr/Sdk.h"

namespace games::five {

void GFiveGameController::ShowDigit(const char* digit) {
    if (StartTimerLeft) StartTimerLeft->SetText(digit);
}

void GFiveGameController::OnFrame() {
    if (input().GetKey(engine::Key::Escape)) GoHomeScene();

    const int32_t sdk = vr::CurrentSdk();
    if (sdk == 0) vr::HandleViewer(*this, _mainCamera);

    vr::CountFrames(c, f, time().deltaTime, fps);

    if (!ShowStartTimer) return;
    // No countdown on this path: the walk starts in the first frame that gets here.
    if (vr::SkipLoadingScreen()) {
        if (WaitingPage) WaitingPage->SetActive(false);
        ShowStartTimer = false;
        if (sdk != 0) {
            if (gyroController) gyroController->ResetGyro();
            if (MaskPage) MaskPage->SetActive(true);
        }
        BeginWalk();
        return;
    }

    StartTimer -= time().deltaTime;
    const float t = StartTimer;
    // A digit stands until its second has run out: with 3.4 s left the label shows 4.
    if (t > 4.0f) {
        ShowDigit("5");
    } else if (t > 3.0f) {
        ShowDigit("4");
    } else if (t > 2.0f) {
        ShowDigit("3");
    } else if (t > 1.0f) {
        ShowDigit("2");
    } else if (t > 0.0f) {
        ShowDigit("1");
    } else if (t > -0.3f) {
        // Zero stays up for a further 0.3 s, with the black cover on, before the walk begins.
        ShowDigit("0");
        if (BlackCover) BlackCover->SetActive(true);
    } else {
        ShowStartTimer = false;
        if (WaitingPage) WaitingPage->SetActive(false);
        if (sdk == 1 && MaskPage) MaskPage->SetActive(true);
        if (gyroController) gyroController->ResetGyro();
        if (sdk == 0) EnterVR();
        BeginWalk();
    }
}

void GFiveGameController::BeginWalk() {
    if (PC) PC->StartGame();
}

void GFiveGameController::GoHomeScene() {
    if (vr::CurrentSdk() == 0) StopXR();
    runtime().screen().SetOrientation(engine::Orientation::Portrait);
    runtime().LoadScene("Home");
}

void GFiveGameController::GoHomeButton() { runtime().LoadScene(vr::CurrentSdk() != 0 ? "Lobby" : "LobbyCB"); }

void GFiveGameController::ExitVR() { StopXR(); }

void GFiveGameController::EnterVR() { vr::EnterVR(*this); }

void GFiveGameController::StopXR() { vr::StopXR(runtime(), _mainCamera); }

}  // namespace games::five
