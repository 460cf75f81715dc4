#include "app/frontend/AddressOpener.h"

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
    std::string program = "xdg-open";
    std::string arg(address);
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace frontend
