/*
 * Follows the base level start with SkipLoad at once; the bees are freed even when no Player is
 * set.
 */
#include "games/ten/GTenGameController.h"

#include "games/ten/GTenBee.h"
#include "games/ten/GTenPlayerController.h"

namespace games::ten {

void GTenGameController::StartLevel(int level) {
    GMC::StartLevel(level);
    SkipLoad();
}

void GTenGameController::StartGame() {
    if (Player) Player->StartGame();
    *GTenBee::AllowMove = true;
}

}  // namespace games::ten
