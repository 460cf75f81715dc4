/*
 * Runs the wait before the start menu frame by frame, then acts on menu buttons and on calls from
 * the craft. Starting or continuing reaches the craft through PC(); the craft answers with
 * GameOver when it crashes and with ReArrangeStage once it has moved itself back a cell. The
 * column arrays and the cells' positions describe one grid, so they change together. The gem count
 * lives both in the preferences and in the craft, and a charge has to update both.
 */
#include "games/six/GSixGameController.h"

#include <string>

#include "core/Gems.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/six/GSixPlayerController.h"
#include "games/six/GameSixStage.h"
#include "vr/GyroController.h"
#include "vr/Sdk.h"

namespace games::six {

namespace {

void SetText(engine::DistanceFieldLabel* label, const char* text) {
    if (label) label->SetText(text);
}

// Puts a cell on its slot of the layout: column -1 left, 0 middle, 1 right; row 0 nearest.
void Place(GameSixCellController* cell, int column, int row) {
    if (!cell) return;
    cell->transform().SetPosition({GSixGameController::kCellSize * static_cast<float>(column), 0.0f,
                                   GSixGameController::kCellSize * static_cast<float>(row)});
}

void Refill(GameSixCellController* cell) {
    if (cell) cell->ResetCell();
}

}  // namespace

GSixPlayerController* GSixGameController::PC() const {
    return Player ? Player->gameObject().Get<GSixPlayerController>() : nullptr;
}

void GSixGameController::OnFrame() {
    if (input().GetKey(engine::Key::Escape)) GoHomeScene();
    const int32_t sdk = vr::CurrentSdk();
    if (sdk == 0) vr::HandleViewer(*this, _mainCamera);

    vr::CountFrames(c, f, time().deltaTime, fps);

    // The flag drops once, at the skip or at the end of the countdown, so the menu opens a single
    // time and later frames stop here.
    if (!ShowStartTimer) return;
    if (vr::SkipLoadingScreen()) {
        Show(Pointer, true);
        Show(WaitingScreen, false);
        ShowStartTimer = false;
        if (sdk != 0) {
            if (GYC) GYC->ResetGyro();
            Show(Mask, true);
        }
        Show(Menu, true);
        return;
    }

    // Unlike the other games' countdown this one ends in its "0" frame, on the start menu.
    StartTimer -= time().deltaTime;
    // Each label lasts a second: 4.3 shows "5", 0.4 shows "1" and raises BlackCover, and the first
    // value at or below 0 ends the wait.
    const float t = StartTimer;
    if (t > 4.0f) SetText(StartTimerView, "5");
    else if (t > 3.0f) SetText(StartTimerView, "4");
    else if (t > 2.0f) SetText(StartTimerView, "3");
    else if (t > 1.0f) SetText(StartTimerView, "2");
    else if (t > 0.0f) {
        SetText(StartTimerView, "1");
        Show(BlackCover, true);
    } else {
        SetText(StartTimerView, "0");
        Show(Menu, true);
        Show(Pointer, true);
        ShowStartTimer = false;
        Show(WaitingScreen, false);
        if (sdk == 1) Show(Mask, true);
        if (GYC) GYC->ResetGyro();
        if (sdk == 0) EnterVR();
    }
}

void GSixGameController::StartGame() {
    Show(Tutorial, true);
    CallLater(&GSixGameController::StopTutorial, 2.0f);
    if (GSixPlayerController* pc = PC()) pc->StartGame(false);
    Show(Pointer, false);
    Show(Menu, false);
    Show(GameOverMenu, false);
}

void GSixGameController::StopTutorial() { Show(Tutorial, false); }

void GSixGameController::ResumeGame() {
    // The crash has just stored the running value, and so has every gem since.
    const int32_t v = core::StoredGems(prefs());
    // The stored number runs 420 above the count shown: 424 is 4 gems and is refused with the
    // game-over menu left open, 425 is 5 and is accepted.
    if (v - 420 < kResumePrice) return;
    GSixPlayerController* pc = PC();
    if (pc) pc->StartGame(true);
    Show(Pointer, false);
    Show(Menu, false);
    Show(GameOverMenu, false);
    const int32_t charged = v - kResumePrice;
    // The craft writes its own count back at the next gem and at the crash, so it must take the
    // charged value too, or the 5 gems would return.
    if (pc) pc->gems = charged;
    if (GemViewer) GemViewer->SetText(std::to_string(charged - 420));
    prefs().SetInt(GEMS, charged);
    prefs().Save();
}

void GSixGameController::ReLoadGame() {
    // A copy: the name belongs to the scene being replaced.
    const std::string scene = runtime().activeSceneName();
    runtime().LoadScene(scene);
}

void GSixGameController::GameOver() {
    Show(Pointer, true);
    Show(GameOverMenu, true);
}

void GSixGameController::ReArrangeStage(int32_t i) {
    if (i == 0) {
        for (Column* column : {&MiddleBlocks, &LeftBlocks, &RightBlocks}) {
            const int x = column == &LeftBlocks ? -1 : column == &RightBlocks ? 1 : 0;
            // Slots are overwritten in turn, so the old order is copied first. Rows A, B, C become
            // B, C, A: B moves from z 100 to 0, C from 200 to 100, and A goes to 200, refilled out
            // there.
            const Column old = *column;
            (*column)[1] = old[2];
            Place(old[2], x, 1);
            (*column)[2] = old[0];
            Place(old[0], x, 2);
            Refill(old[0]);
            (*column)[0] = old[1];
            Place(old[1], x, 0);
        }
    } else if (i == -1 || i == 1) {
        // -1: everything moves right and the right column wraps to the left; 1 the other way.
        Column& gaining = i == -1 ? LeftBlocks : RightBlocks;  // becomes the middle
        // With 1, columns L, M, R become M, R, L: R lands at x 0, M at -100, L at 100. L alone is
        // refilled; the others keep their pillars, so the view round the craft does not change at
        // the jump.
        Column& wrapping = i == -1 ? RightBlocks : LeftBlocks;  // goes round, refilled
        const int gainingX = i == -1 ? -1 : 1;
        for (int row = 0; row < 3; ++row) {
            GameSixCellController* nextMiddle = gaining[row];
            GameSixCellController* wrapped = wrapping[row];
            GameSixCellController* oldMiddle = MiddleBlocks[row];
            MiddleBlocks[row] = nextMiddle;
            Place(nextMiddle, 0, row);
            gaining[row] = wrapped;
            Place(wrapped, gainingX, row);
            Refill(wrapped);
            wrapping[row] = oldMiddle;
            Place(oldMiddle, -gainingX, row);
        }
    }
}

void GSixGameController::GoHomeScene() {
    // Home is entered in portrait and, when the sdk is 0, with XR stopped first; GoHomeButton
    // changes neither.
    if (vr::CurrentSdk() == 0) StopXR();
    runtime().screen().SetOrientation(engine::Orientation::Portrait);
    runtime().LoadScene("Home");
}

void GSixGameController::GoHomeButton() { runtime().LoadScene(vr::CurrentSdk() != 0 ? "Lobby" : "LobbyCB"); }

void GSixGameController::ExitVR() { StopXR(); }

void GSixGameController::EnterVR() { vr::EnterVR(*this); }

void GSixGameController::StopXR() { vr::StopXR(runtime(), _mainCamera); }

}  // namespace games::six
