#pragma once
// The hub scene "Home": portrait, the start page, the home page with its panels and bottom bar,
// and the dialogs. Object paths for scripts are listed in home/README.md.
namespace home {

void RegisterHomeScenes();

// The scene each island entry opens (viewer mode).
inline constexpr const char* kIslandScenePrefix = "Island";  // "Island1" .. "Island8"
inline constexpr const char* kViewerSetupScene = "ViewerSetup";

}  // namespace home
