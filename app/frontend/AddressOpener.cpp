#include "app/frontend/AddressOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace frontend {

bool IsOpenableWebAddress(std::string_view a) {
    if (!(a.starts_with("https://") || a.starts_with("http://"))) return false;
    for (char c : a)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;  // no blanks or control characters
    return a.size() < 2048;
}

bool OpenWebAddress(std::string_view address) {
    if (!IsOpenableWebAddress(address)) return false;
#ifdef __EMSCRIPTEN__
    // In a page: a new tab, which the browser may block unless a tap asked for it.
    const std::string text(address);
    return EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank') ? 1 : 0; }, text.c_str()) != 0;
#else
    std::string program = "xdg-open";
    std::string arg(address);
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace frontend
