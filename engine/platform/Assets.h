#pragma once
// Where the app's data files (localization table, fonts list, viewer profiles) are found:
// $VR_ASSETS_DIR, then ./assets, then the source tree's assets folder.
#include <filesystem>
#include <string_view>

namespace engine {

std::filesystem::path AssetPath(std::string_view relative);

}  // namespace engine
