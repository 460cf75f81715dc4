#pragma once
// The preferences file text: JSON a person can read and edit,
//   {"format": 1, "values": {"G_2_GMS": {"int": 445}, "VR_CAM": {"float": 0.1}}}
// Floats are written in the fewest digits that read back as exactly the same float.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace engine::prefs {

std::string Encode(const Preferences::Values& values);

// The whole file is good or it is rejected: a half-trusted file would hand out wrong gems.
// On rejection `reason` says why, in a few words for the log. A key written twice keeps its last
// value; such keys are listed in `repeated` when given.
std::optional<Preferences::Values> Decode(std::string_view text, std::string& reason,
                                          std::vector<std::string>* repeated = nullptr);

}  // namespace engine::prefs
