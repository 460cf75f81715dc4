#pragma once
// Game Four, the ride: its scenes, "4" and "4.1".
namespace games::four {

void RegisterGameFourScenes();

}  // namespace games::four
