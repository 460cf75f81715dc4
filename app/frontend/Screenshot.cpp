#include "app/frontend/Screenshot.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include <stb/stb_image_write.h>

namespace frontend {

std::string WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || pixels.size() < row * static_cast<std::size_t>(height))
        return "no picture to write";
    std::vector<uint8_t> flipped(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row], &pixels[static_cast<std::size_t>(height - 1 - y) * row], row);
    // A window has no use for transparency: the picture is opaque whatever the alpha says.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    // A script's pictures go in a folder of their own, made when the first is written.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)))
        return "cannot write " + path;
    return {};
}

}  // namespace frontend
