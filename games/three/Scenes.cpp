#include "games/three/Scenes.h"

namespace games::three {

// Not built yet: the hub's card for it leaves the launch waiting, as for any unknown scene.
void RegisterGameThreeScenes() {}

}  // namespace games::three
