#include "engine/text/Utf8.h"

namespace engine {

char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    constexpr char32_t kBad = 0xFFFD;
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, cp = b & 0x07;
    } else {
        ++i;
        return kBad;
    }
    if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut short at the end
        i = s.size();
        return kBad;
    }
    int good = 0;  // continuation bytes that belong to this sequence
    while (good < extra && (static_cast<unsigned char>(s[i + static_cast<std::size_t>(good) + 1]) & 0xC0) == 0x80) {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(good) + 1]) & 0x3F);
        ++good;
    }
    if (good < extra) {  // a sequence broken off: one replacement for all of it
        i += static_cast<std::size_t>(good) + 1;
        return kBad;
    }
    // Overlong forms and surrogates are as bad as a broken sequence.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kBad;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
    return out;
}

}  // namespace engine
