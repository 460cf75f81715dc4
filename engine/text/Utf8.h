#pragma once
// UTF-8 to code points. Texts come from the games' tables and the player's name, so a bad byte
// must not stop a label from drawing: it becomes U+FFFD.
#include <string_view>
#include <string>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
