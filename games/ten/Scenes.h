#pragma once
// Game Ten, the bee shooter: its scenes, "10" and "10.1".
namespace games::ten {

void RegisterGameTenScenes();

}  // namespace games::ten
