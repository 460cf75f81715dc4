#pragma once
// Game Seven, the two-lane dodge run: its scenes, "7" and "7.1".
namespace games::seven {

void RegisterGameSevenScenes();

}  // namespace games::seven
