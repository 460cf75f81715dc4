#include <iostream>
#include <string>
#include <vector>

#include "app/driver/AppMain.h"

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
