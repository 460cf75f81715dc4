/*
 * Turns menu choices into a run. StartGame only opens the start menu; both run buttons go through
 * BeginRun and then the player's SetCommand. A start clears the score, a resume keeps it.
 */
#include "games/seven/GSevenGameController.h"

#include "engine/anim/AnimationController.h"
#include "engine/object/GameObject.h"
#include "games/seven/GSevenPlayerController.h"
#include "games/seven/GSevenSpawner.h"

namespace games::seven {

void GSevenGameController::StartLevel(int level) {
    GMC::StartLevel(level);
    SkipLoad();
}

void GSevenGameController::StartGame() {
    if (StarGamePlay) return;
    Show(Pointer, true);
    Show(PointViewer, true);
    Show(MainMenu, true);
}

void GSevenGameController::BeginRun() {
    StarGamePlay = true;
    Show(MainMenu, false);
    Show(GameOverMenu, false);
    if (Spawner) {
        Spawner->StartMoving();
        Spawner->AllowSpawm = true;
    }
}

void GSevenGameController::StartGameButton() {
    Show(Tutorial, true);
    CallLater(&GSevenGameController::StopTutorial, kTutorialTime);
    BeginRun();
    // Both are cleared because the player recomputes Score from ScoreKeeper while scoring, so a
    // leftover ScoreKeeper would bring the old points back.
    if (PLC) {
        PLC->Score = 0;
        PLC->ScoreKeeper = 0.0f;
        PLC->SetCommand(true);
    }
    if (FanceAnimator) FanceAnimator->SetEnabled(true);
}

void GSevenGameController::ResumeGameButton() {
    // Exactly 5 gems is enough; with 4 nothing changes and the menu stays.
    if (GetGem() < kResumePrice) return;
    CutGem(kResumePrice);
    BeginRun();
    if (PLC) PLC->SetCommand(true);
    if (FanceAnimator) FanceAnimator->SetEnabled(true);
}

void GSevenGameController::StopTutorial() { Show(Tutorial, false); }

}  // namespace games::seven
