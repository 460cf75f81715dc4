#include "games/five/Scenes.h"

namespace games::five {

// Not built yet: the hub's card for it leaves the launch waiting, as for any unknown scene.
void RegisterGameFiveScenes() {}

}  // namespace games::five
