// Run by the build: synthesises every sound the games play, once, into the build's clips folder,
// so no scene spends its build making music.
// usage: make_clips FOLDER
#include <filesystem>
#include <iostream>

#include "engine/audio/AudioClip.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_clips FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const std::string& name : engine::clips::Names())
        if (!engine::clips::WriteSamples(engine::clips::BuiltFile(folder, name), engine::clips::Make(name))) {
            std::cerr << "cannot write " << engine::clips::BuiltFile(folder, name) << "\n";
            return 1;
        }
    return 0;
}
