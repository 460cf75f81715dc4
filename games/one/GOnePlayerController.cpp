/*
 * Ties the gun to the score and the menus. Physics steps cast the aim ray and set the gun's look,
 * frames fire the shots, and kills or a bat's arrival go on to the labels. OnStart must empty the
 * bullet pool before the first shot; it also reads the sound setting, once.
 */
#include "games/one/GOnePlayerController.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/one/GOneEnemySpawner.h"
#include "games/one/GOneGameController.h"
#include "vr/Sdk.h"

namespace games::one {

void GOnePlayerController::OnStart() {
    InitializeVrCam();
    StartGun();
    IsSound = GetSoundSetting();
}

void GOnePlayerController::OnPhysicsStep() {
    engine::RayHit hit;
    const AimResult aim = AimGun(View ? *View : transform(), time().deltaTime, hit);
    ShowAim(aim, hit, IsSound);
}

void GOnePlayerController::OnFrame() {
    if (input().GetKey(engine::Key::Escape) && vr::CurrentSdk() == 1 && GC) GC->ExitGame();
    FireGun(time().deltaTime, runtime());
}

void GOnePlayerController::DoScore() {
    if (!GC) return;
    GC->DoScore();
    if (ScoreLive) ScoreLive->SetText(std::to_string(GC->GetScore()));
}

void GOnePlayerController::GameOver() {
    if (Pointer) Pointer->SetActive(true);
    if (GameOverScreen) GameOverScreen->SetActive(true);
    const int32_t kills = GC ? GC->GetScore() : 0;
    if (Score) Score->SetText(std::to_string(kills));
    int32_t best = prefs().GetInt(MAX_KILL);
    // The store is written for a new record: a best of 12 with 15 kills becomes 15, while a tie
    // writes nothing.
    if (best < kills) {
        best = kills;
        prefs().SetInt(MAX_KILL, best);
    }
    if (MaxScore) MaxScore->SetText(std::to_string(best));
    if (enemySpawner) enemySpawner->CloseAllEnemy();
    if (MachineGun) MachineGun->gameObject().SetActive(false);
}

}  // namespace games::one
