#pragma once
// Game Three, the rhythm game: its scenes, "3" in viewer mode and "3.1" in phone mode.
namespace games::three {

void RegisterGameThreeScenes();

}  // namespace games::three
