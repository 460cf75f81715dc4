#pragma once
// Game Six, the endless flight: its scenes, "6" and "6.1".
namespace games::six {

void RegisterGameSixScenes();

}  // namespace games::six
