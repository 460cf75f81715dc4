/*
 * Turns menu presses into calls on the rig; StartGameButton and ResumeGame also set StarGamePlay,
 * which makes a later StartGame return before it shows the start menu over a run.
 */
#include "games/eight/GEightGameController.h"

#include "engine/object/GameObject.h"
#include "games/eight/GEightPlayerController.h"

namespace games::eight {

void GEightGameController::StartLevel(int level) {
    vr::GMC::StartLevel(level);
    SkipLoad();
}

void GEightGameController::StartGame() {
    if (StarGamePlay) return;
    if (Pointer) Pointer->SetActive(true);
    if (PointViewer) PointViewer->SetActive(true);
    if (MainMenu) MainMenu->SetActive(true);
}

void GEightGameController::StartGameButton() {
    StarGamePlay = true;
    if (MainMenu) MainMenu->SetActive(false);
    if (GameOverMenu) GameOverMenu->SetActive(false);
    if (PLC) PLC->StartGame();
}

void GEightGameController::ResumeGame() {
    // With 9 gems nothing changes and the game-over menu stays up; with exactly 10 the run
    // resumes.
    if (GetGem() < kResumePrice) return;
    StarGamePlay = true;
    if (MainMenu) MainMenu->SetActive(false);
    if (GameOverMenu) GameOverMenu->SetActive(false);
    if (PLC) PLC->ResumeGame();
    CutGem(kResumePrice);
}

void GEightGameController::ExitButton() { GoHomeScene(); }

}  // namespace games::eight
