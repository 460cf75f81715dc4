#pragma once
// Whole-text number parsing for the command line and the automation script: "12x" is not 12.
#include <string_view>

#include "engine/platform/StdCompat.h"

namespace app {

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end;
}

// A number from lo to hi, both included: out of range, too large for T, "nan" and "inf" are not.
template <class T>
bool ParseNumberIn(std::string_view s, T lo, T hi, T& out) {
    T value{};
    if (!ParseNumber(s, value) || !(value >= lo && value <= hi)) return false;
    out = value;
    return true;
}

}  // namespace app
