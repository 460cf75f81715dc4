#pragma once
// UTF-8 to code points. Texts come from the games' tables and the player's name, so a bad byte
// must not stop a label from drawing: it becomes U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The code point starting at byte `at`; moves `at` past it. `at` must be inside the text.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
