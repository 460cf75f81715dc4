#include "games/eight/Scenes.h"

namespace games::eight {

// Not built yet: the hub's card for it leaves the launch waiting, as for any unknown scene.
void RegisterGameEightScenes() {}

}  // namespace games::eight
