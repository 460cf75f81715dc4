#include <iostream>
#include <string>
#include <vector>

#include "app/driver/AppMain.h"

#if defined(__SANITIZE_ADDRESS__)
#define VR_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VR_LEAK_CHECKED 1
#endif
#endif

#ifdef VR_LEAK_CHECKED
// The system libraries' own leaks are known and not ours: a window run with nothing of ours
// leaked ends with status 0. LSAN_OPTIONS still adds to this or overrides it.
extern "C" const char* __lsan_default_options() { return "suppressions=" VR_SOURCE_DIR "/tools/leak-suppressions.txt"; }
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<app::AppOptions> options = app::ParseArguments(args, error);
    if (!options) {
        std::cerr << error << "\n" << app::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << app::Help();
        return 0;
    }
    return app::RunApp(*options);
}
