#pragma once
// Game Five, the guided walk: its scenes, "5" and "5.1".
namespace games::five {

void RegisterGameFiveScenes();

}  // namespace games::five
