/*
 * Skips the loading step as soon as a level starts, then lets whichever rigs are set move when the
 * game begins.
 */
#include "games/island/TarvoGameController.h"

#include "games/island/TarvoPlayerController.h"
#include "games/island/TarvoPlayerShooter.h"

namespace games::island {

void TarvoGameController::StartLevel(int level) {
    GMC::StartLevel(level);
    SkipLoad();
}

void TarvoGameController::StartGame() {
    if (Player) Player->AllowMove = true;
    if (PlayerShooter) PlayerShooter->AllowMove = true;
}

}  // namespace games::island
