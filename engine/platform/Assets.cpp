/*
 * Tries the candidate folders in order and takes the first that holds the file.
 */
#include "engine/platform/Assets.h"

#include <cstdlib>

namespace engine {

std::filesystem::path AssetPath(std::string_view relative) {
    namespace fs = std::filesystem;
    if (const char* dir = std::getenv("VR_ASSETS_DIR"); dir && *dir) {
        fs::path p = fs::path(dir) / relative;
        if (fs::exists(p)) return p;
    }
    if (fs::path local = fs::path("assets") / relative; fs::exists(local)) return local;
    // Returned unchecked, so this path may not exist.
    return fs::path(VR_SOURCE_ASSETS) / relative;
}

}  // namespace engine
