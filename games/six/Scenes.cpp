#include "games/six/Scenes.h"

namespace games::six {

// Not built yet: the hub's card for it leaves the launch waiting, as for any unknown scene.
void RegisterGameSixScenes() {}

}  // namespace games::six
