#pragma once
// Registers Game Two's scenes: "2" in viewer mode and "2.1" in phone mode.
namespace games::two {

void RegisterGameTwoScenes();

}  // namespace games::two
