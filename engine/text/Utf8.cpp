#include "engine/text/Utf8.h"

#include <string>

namespace engine {

std::u32string DecodeUtf8(std::string_view s) {
    constexpr char32_t kBad = 0xFFFD;
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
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
            out.push_back(kBad);
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut short at the end
            out.push_back(kBad);
            break;
        }
        int good = 0;  // continuation bytes that belong to this sequence
        while (good < extra && (static_cast<unsigned char>(s[i + static_cast<std::size_t>(good) + 1]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(good) + 1]) & 0x3F);
            ++good;
        }
        if (good < extra) {  // a sequence broken off: one replacement for all of it
            out.push_back(kBad);
            i += static_cast<std::size_t>(good) + 1;
            continue;
        }
        // Overlong forms and surrogates are as bad as a broken sequence.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kBad);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine
