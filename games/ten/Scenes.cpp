#include "games/ten/Scenes.h"

namespace games::ten {

// Not built yet: the hub's card for it leaves the launch waiting, as for any unknown scene.
void RegisterGameTenScenes() {}

}  // namespace games::ten
