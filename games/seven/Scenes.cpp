#include "games/seven/Scenes.h"

namespace games::seven {

// Not built yet: the hub's card for it leaves the launch waiting, as for any unknown scene.
void RegisterGameSevenScenes() {}

}  // namespace games::seven
