/*
 * Opens the start menu and turns a button press into a running game. StartGameButton sets the
 * boxes moving, then hands over to the player controller, which clears or keeps the score. That
 * controller ends the game by itself, and the same button method starts the next one.
 */
#include "games/three/GThreeGameController.h"

#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "games/three/GThreePlayerController.h"
#include "games/three/PulvaneSpawner.h"

namespace games::three {

void GThreeGameController::StartLevel(int level) {
    GMC::StartLevel(level);
    SkipLoad();
}

void GThreeGameController::StartGame() {
    if (StarGamePlay) return;
    Show(Pointer, true);
    Show(PointViewer, true);
    Show(MainMenu, true);
}

void GThreeGameController::StartGameButton(bool resume) {
    if (resume) {
        // With 4 gems a continue stops here before anything has changed, so the menu stays up.
        if (GetGem() < kContinuePrice) return;
        CutGem(kContinuePrice);
    }
    Show(Tutorial, true);
    CallLater(&GThreeGameController::StopTutorial, kTutorialSeconds);
    StarGamePlay = true;
    Show(MainMenu, false);
    Show(GameOverMenu, false);
    if (Spawner) {
        Spawner->StartMoving();
        Spawner->AllowSpawm = true;
    }
    // Also reactivates the spawner's object, without which no boxes are sent.
    if (PLC) PLC->SetCommand(true, resume);
    if (PLC && PLC->IsSound && MusicSource) {
        const int k = random().Range(0, kTracks);
        if (static_cast<std::size_t>(k) < Musics.size()) {
            MusicSource->clip = Musics[static_cast<std::size_t>(k)];
            MusicSource->Play();
        }
    }
}

void GThreeGameController::StopTutorial() { Show(Tutorial, false); }

}  // namespace games::three
