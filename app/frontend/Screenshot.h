#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// Writes RGBA pixels whose rows run from the bottom (as GL reads them) to a PNG, top row first.
// Its folder is made when missing. Empty on success, else what went wrong.
std::string WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& bottomUpRgba);

}  // namespace frontend
