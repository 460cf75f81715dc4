#pragma once
// Game Eight, the rail shooter: its scenes, "8" and "8.1".
namespace games::eight {

void RegisterGameEightScenes();

}  // namespace games::eight
