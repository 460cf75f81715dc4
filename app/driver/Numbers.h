#pragma once
// Whole-text number parsing for the command line and the automation script: "12x" is not 12.
#include <charconv>
#include <string>

namespace app {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end;
}

}  // namespace app
