#pragma once
// What a stored key may hold. The app gives the store one table of these; a loaded value that
// breaks its key's rule is reported, read as absent, and the file as found is kept aside.
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace engine::prefs {

enum class KeyType { Int, Float, String };

struct KeyRule {
    std::string_view key;
    // Also matches every key ending in `key` (the day-stamped ones: "2024/03/07HAouijudbd").
    bool suffix = false;
    KeyType type = KeyType::Int;
    // Inclusive; numbers only. NaN is never in range.
    double min = std::numeric_limits<int32_t>::min();
    double max = std::numeric_limits<int32_t>::max();
};

using KeyRules = std::span<const KeyRule>;

// The rule for `key`: an exact key first, then the longest matching suffix; null when none.
const KeyRule* FindRule(KeyRules rules, std::string_view key);

}  // namespace engine::prefs
