#pragma once
// Opens web addresses in the desktop's browser. Only http and https addresses are handed on,
// as one argument to the desktop's opener program (never through a shell); anything else, such
// as a phone store's own scheme, is refused so the caller falls back.
#include <string_view>

namespace frontend {

bool IsOpenableWebAddress(std::string_view address);
bool OpenWebAddress(std::string_view address);

}  // namespace frontend
