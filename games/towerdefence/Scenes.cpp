#include "games/towerdefence/Scenes.h"

namespace games::towerdefence {

// Not built yet: the hub's card for it leaves the launch waiting, as for any unknown scene.
void RegisterTowerDefenceScenes() {}

}  // namespace games::towerdefence
