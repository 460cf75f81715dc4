#pragma once
// The island adventure: its scenes, "Island1" … "Island8", viewer mode only.
namespace games::island {

void RegisterIslandScenes();

}  // namespace games::island
