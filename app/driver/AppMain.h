#pragma once
// The program's command line and its main loop.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/ScriptDriver.h"

namespace engine {
class Runtime;
}
namespace frontend {
class WindowHost;
}

namespace app {

struct AppOptions {
    bool headless = false;
    std::string scene;       // empty: the hub, or the Sandbox while there is no hub
    int frames = -1;         // -1: until quit (headless without a script: a short demo run)
    float dt = 0.0f;         // 0: real frame times (fixed 1/60 s when headless)
    std::string dataDir;     // empty: the user's data folder
    std::optional<uint32_t> seed;
    std::string script;
    std::string screenshot;
    bool help = false;
};

// Parses the command line; on a bad argument returns nothing and fills error.
std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string& error);
std::string Usage();
// The usage line, what every option does, the desktop keys and the names of the scenes.
std::string Help();
// The scenes there are, a few names a line.
std::string SceneList();

// Every scene of the collection, by name.
void RegisterAppScenes();

// Runs a parsed script: frames through `host`, the view turned by look and gaze (and the
// window's as well, when there is one). False, with the failing line, when an expectation failed.
bool RunScript(engine::Runtime& rt, FrameHost& host, const std::vector<ScriptCommand>& commands, float dt,
               std::ostream& out, std::string& failure, frontend::WindowHost* window = nullptr);

// Runs the app; the process exit status: 0 fine, 1 a script expectation failed, 2 bad input.
int RunApp(const AppOptions& options);

}  // namespace app
