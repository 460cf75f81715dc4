// Any text handed to --script: the parser either takes every line or names the first bad one.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/driver/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const app::ScriptParse parse = app::ParseScript(text);
    // A bad line stops the parse, so an error and commands after it cannot both be there; every
    // command names its line, in order.
    int last = 0;
    for (const app::ScriptCommand& c : parse.commands) {
        if (c.verb.empty() || c.line <= last) std::abort();
        last = c.line;
    }
    if (!parse.error.empty() && parse.error.rfind("line ", 0) != 0) std::abort();
    app::Unescape(text);
    return 0;
}
