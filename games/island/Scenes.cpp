#include "games/island/Scenes.h"

namespace games::island {

// Not built yet: the hub's card for it leaves the launch waiting, as for any unknown scene.
void RegisterIslandScenes() {}

}  // namespace games::island
