#include "games/four/Scenes.h"

namespace games::four {

// Not built yet: the hub's card for it leaves the launch waiting, as for any unknown scene.
void RegisterGameFourScenes() {}

}  // namespace games::four
