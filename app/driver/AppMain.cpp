/*
 * Takes the app from a command line to a process exit status. Arguments become options, and RunApp
 * then registers the scenes, checks the script and the scene name, builds the runtime and drives
 * its frames until a count, a closed window or a quit ends the run. Bad input is found before the
 * runtime exists, so a typing error costs no start-up. Frames go through the FrameHost interface,
 * which lets one script run in a window or headless, and lets a wrapper aim a held gaze before
 * each frame. The scene registry must be filled before it is asked for a name.
 */
#include "app/driver/AppMain.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/driver/Numbers.h"
#include "app/driver/ScriptDriver.h"
#include "app/frontend/AddressOpener.h"
#include "app/frontend/StatsOverlay.h"
#include "app/frontend/WindowHost.h"
#include "app/sandbox/Sandbox.h"
#include "core/Keys.h"
#include "engine/runtime/Runtime.h"
#include "games/one/Scenes.h"
#include "games/eight/Scenes.h"
#include "games/five/Scenes.h"
#include "games/four/Scenes.h"
#include "games/island/Scenes.h"
#include "games/seven/Scenes.h"
#include "games/six/Scenes.h"
#include "games/ten/Scenes.h"
#include "games/three/Scenes.h"
#include "games/towerdefence/Scenes.h"
#include "games/two/Scenes.h"
#include "vr/LookControl.h"
#include "vr/Scenes.h"
#include "home/Scenes.h"

namespace app {

namespace {

// An empty variable counts as unset. With XDG_DATA_HOME=/x the folder is /x/vrgames; with just
// HOME=/home/u it is /home/u/.local/share/vrgames; with neither it is "data" under the working
// directory.
std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "vrgames";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "vrgames";
    return "data";
}


}  // namespace

// A wrong --scene makes this run twice in one process, first from RunApp and then from SceneList,
// so each registration called here has to bear being repeated.
void RegisterAppScenes() {
    RegisterSandboxScene();
    home::RegisterHomeScenes();
    vr::RegisterVrScenes();
    games::one::RegisterGameOneScenes();
    games::two::RegisterGameTwoScenes();
    games::three::RegisterGameThreeScenes();
    games::four::RegisterGameFourScenes();
    games::five::RegisterGameFiveScenes();
    games::six::RegisterGameSixScenes();
    games::seven::RegisterGameSevenScenes();
    games::eight::RegisterGameEightScenes();
    games::ten::RegisterGameTenScenes();
    games::island::RegisterIslandScenes();
    games::towerdefence::RegisterTowerDefenceScenes();
}

namespace {

std::string FirstScene() { return engine::SceneRegistry::Has("Home") ? "Home" : "Sandbox"; }

// Headless: frames of a fixed length, as fast as the machine goes.
class HeadlessHost : public FrameHost {
public:
    explicit HeadlessHost(engine::Runtime& rt) : rt_(rt) {}
    bool RunFrame(float dt) override {
        // Quit is tested on both sides of the frame: before it, so a quit already asked for runs
        // no further frame, and after it, so the caller stops at once. A false result can
        // therefore follow a frame that did run.
        if (rt_.application().quitRequested()) return false;
        rt_.Frame(dt);
        return !rt_.application().quitRequested();
    }

private:
    engine::Runtime& rt_;
};

// A script's frames: something to do before each one (a held gaze follows its object).
class ScriptHost : public FrameHost {
public:
    // The inner host is held by reference and must outlive this wrapper, as must whatever the
    // callback has captured.
    ScriptHost(FrameHost& inner, std::function<void()> beforeFrame)
        : inner_(inner), beforeFrame_(std::move(beforeFrame)) {}
    bool RunFrame(float dt) override {
        // The callback comes first so that the frame about to run already sees the corrected view;
        // after the frame it would lag one behind.
        beforeFrame_();
        return inner_.RunFrame(dt);
    }

private:
    FrameHost& inner_;
    std::function<void()> beforeFrame_;
};

}  // namespace

std::string Usage() {
    return "usage: vrgames [--headless] [--scene NAME] [--frames N] [--dt SECONDS] [--data-dir DIR]\n"
           "               [--seed N] [--script FILE] [--screenshot FILE]\n";
}

std::string SceneList() {
    RegisterAppScenes();
    std::string out;
    std::size_t line = 0;
    for (const std::string& name : engine::SceneRegistry::Names()) {
        // A name that would pass column 92 starts a new line: at column 85 a six-letter name needs
        // 85 + 6 + 2 = 93, so it moves down. The test for a line above zero keeps an over-long
        // name from leaving an empty line before it.
        if (line > 0 && line + name.size() + 2 > 92) {
            out += ",\n";
            line = 0;
        } else if (line > 0) {
            out += ", ";
            line += 2;
        }
        // Zero means the first name of the list or one just after a break; both get the indent,
        // which counts towards the width.
        if (line == 0) {
            out += "  ";
            line = 2;
        }
        out += name;
        line += name.size();
    }
    return out + "\n";
}

std::string Help() {
    return Usage() +
           "\n"
           "Opens the hub in a window and runs until the window is closed; with no display it runs headless.\n"
           "\n"
           "  --headless         no window and no drawing; frames of --dt seconds as fast as they go\n"
           "  --scene NAME       start in that scene instead of the hub (the names are below)\n"
           "  --frames N         stop after N frames (a window runs until closed, headless 300 frames;\n"
           "                     after a script, N more frames)\n"
           "  --dt SECONDS       frames of exactly that length, 0.001 to 1 (a window follows the real\n"
           "                     time, headless runs and scripts take 1/60 s)\n"
           "  --data-dir DIR     where the preference store and logs live\n"
           "                     (~/.local/share/vrgames by default); one app at a time per folder\n"
           "  --seed N           the random seed, for runs that repeat exactly\n"
           "  --script FILE      run an automation script; exit status 0 when every line held,\n"
           "                     1 when an expectation failed, 2 for a bad line\n"
           "  --screenshot FILE  write the window's picture to FILE (PNG) at the end of the run\n"
           "  --help, -h         this text\n"
           "\n"
           "Keys in a window: mouse drag or arrows turn the view, A / D tilt, a click is a touch,\n"
           "Escape is the back key, Space the viewer's trigger, G its gear, F1 help, F2 frame budget.\n"
           "\n"
           "Scenes:\n" +
           SceneList();
}

// When an option is repeated the later value wins. Parsing goes on after --help, so a bad argument
// behind it is still an error.
std::optional<AppOptions> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: "--scene --headless" asks for a scene
        // named "--headless". Moving i here makes the loop's own step skip the value, while a
        // stays bound to the option for later messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Refusing negatives keeps the default of -1 free to mean "no count given". Zero is
            // accepted and runs no counted frames.
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames expects a whole number, found '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            // At least a millisecond: an hour of script time stays a countable number of frames.
            if (!ParseNumberIn(v, 0.001f, 1.0f, o.dt)) {
                error = "--dt expects seconds from 0.001 to 1, found '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            uint32_t seed = 0;
            // The unsigned type does the range check: a minus sign does not parse, and 4294967296
            // is too large. The optional keeps a given seed of 0 apart from no seed.
            if (!ParseNumber(v, seed)) {
                error = "--seed expects a whole number, found '" + v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

bool RunScript(engine::Runtime& rt, FrameHost& host, const std::vector<ScriptCommand>& commands, float dt,
               std::ostream& out, std::string& failure, frontend::WindowHost* window) {
    // Where the player looks: a heading and pitch, or the view brought onto an object.
    float lookYaw = 0.0f, lookPitch = 0.0f;
    // View changes made by the script go through here, so the remembered angles, the runtime's
    // input and the window's mapper stay in step.
    auto look = [&](float yaw, float pitch) {
        lookYaw = yaw;
        lookPitch = pitch;
        rt.input().SetAttitude(vr::AttitudeForLook(yaw, pitch));
        if (window) window->mapper().SetView(yaw, pitch);
    };
    // A gaze is held as a player holds it: each frame the view comes back onto the object,
    // until the script looks elsewhere or the object is gone.
    std::string heldGaze;
    ScriptHost scriptHost(host, [&] {
        if (heldGaze.empty()) return;
        float yaw = lookYaw, pitch = lookPitch;
        // The angles are copies, so a failed look leaves the view where it was. The complaint just
        // ends the hold; in the gaze command below the same complaint fails the line.
        if (!vr::LookAtObject(rt, heldGaze, yaw, pitch).empty()) {
            heldGaze.clear();
            return;
        }
        look(yaw, pitch);
    });
    // The driver and its handlers refer to locals of this function, so none of them may be kept
    // beyond this call.
    ScriptDriver driver(rt, scriptHost, out);
    driver.SetFrameTime(dt);
    driver.SetHandler("screenshot", [&](const ScriptCommand& c) -> std::string {
        // Being without a window is not a failure: the skip is noted and the empty result lets the
        // same script pass headless.
        if (!window) {
            out << "screenshot " << c.args[0] << " skipped: no window\n";
            return {};
        }
        return window->Screenshot(c.args[0]);
    });
    driver.SetHandler("look", [&](const ScriptCommand& c) -> std::string {
        // The hold must end first, or the next frame would turn the view back onto the old object.
        heldGaze.clear();
        look(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
        return {};
    });
    driver.SetHandler("gaze", [&](const ScriptCommand& c) -> std::string {
        heldGaze.clear();
        if (c.args[0] == "none") {
            // The heading stays as it was; just the pitch changes.
            look(lookYaw, 85.0f);  // up at the sky, away from every button
            return {};
        }
        float yaw = lookYaw, pitch = lookPitch;
        // An object that cannot be looked at fails the line before the hold is set, and the
        // previous hold is already gone by then.
        if (std::string error = vr::LookAtObject(rt, c.args[0], yaw, pitch); !error.empty()) return error;
        look(yaw, pitch);
        heldGaze = c.args[0];
        return {};
    });
    driver.SetHandler("print-stats", [&](const ScriptCommand&) -> std::string {
        for (const std::string& line : frontend::StatsLines(rt.frameStats(), rt.activeSceneName())) out << "stats " << line << "\n";
        return {};
    });
    if (driver.Run(commands)) return true;
    failure = driver.failure();
    return false;
}

// Checks go from cheap to costly: script, scene name, data folder, then window. The first three
// return 2 when they fail, while a missing window is just reported and the run goes on.
int RunApp(const AppOptions& options) {
    RegisterAppScenes();

    ScriptParse script;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::cerr << "cannot read the script " << options.script << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        // The whole text is parsed before the runtime is built. An empty file gives no commands
        // and no error, and so counts as a script that held.
        script = ParseScript(text.str());
        if (!script.error.empty()) {
            std::cerr << script.error << "\n";
            return 2;
        }
    }
    std::string scene = options.scene.empty() ? FirstScene() : options.scene;
    if (!engine::SceneRegistry::Has(scene)) {
        std::cerr << "there is no scene named '" << scene << "'; the scenes are:\n" << SceneList();
        return 2;
    }

    engine::RuntimeOptions ro;
    ro.dataFolder = options.dataDir.empty() ? DefaultDataFolder() : std::filesystem::path(options.dataDir);
    // The argument of value_or is evaluated either way, so the random device is read even when a
    // seed was given; its number is then dropped.
    ro.seed = options.seed.value_or(static_cast<uint32_t>(std::random_device{}()));
    ro.preferenceRules = core::kKeyTable;
    engine::Runtime rt(ro);
    // This is tested before a window opens or a scene loads, so a second app on the folder leaves
    // early. Other kinds of trouble do not stop the run here.
    if (rt.prefs().trouble() == engine::Preferences::Trouble::FolderInUse) {
        std::cerr << "vrgames: " << rt.prefs().troubleText() << "; only one can run on a data folder\n";
        return 2;
    }

    // A window when one can be had; otherwise the same run without one.
    std::unique_ptr<frontend::WindowHost> window;
    if (!options.headless) {
        std::string why;
        // Fixed-length frames (scripts, --frames) need no wait for the display.
        const bool vsync = options.script.empty() && options.frames < 0 && options.dt <= 0.0f;
        window = frontend::WindowHost::Open(rt, why, vsync);
        if (!window) std::cerr << "No window could be opened (" << why << "): running headless.\n";
    }
    // A person at the window may follow web links; scripted and headless runs open nothing.
    if (window && options.script.empty()) rt.application().SetAddressOpener(frontend::OpenWebAddress);
    if (!window && !options.screenshot.empty()) std::cerr << "Screenshots need a window; none is written.\n";

    // Headless runs a fixed 1/60 s; so do scripts, and a window asked for a number of frames
    // (pictures come out the same each run); otherwise a window runs on real time.
    const float dt = options.dt > 0.0f ? options.dt : 1.0f / 60.0f;
    // With --frames 100 and no --dt this is false and dt is 1/60, so the window covers 100/60 s of
    // game time however long drawing takes. Scripts use dt without looking at this flag.
    const bool realTime = options.dt <= 0.0f && options.frames < 0;
    HeadlessHost headless(rt);
    // The cast gives both branches a common type; without it the conditional would have two
    // unrelated host classes to choose between.
    FrameHost& host = window ? static_cast<FrameHost&>(*window) : headless;
    // What this load logs comes before the driver marks the start of its log, so a script's
    // expect-log does not find it.
    rt.LoadSceneNow(scene);

    int status = 0;
    if (!options.script.empty()) {
        std::string failure;
        if (!RunScript(rt, host, script.commands, dt, std::cout, failure, window.get())) {
            std::cerr << failure << "\n";
            status = 1;
        }
        // These extra frames also follow a failed script, which leaves its last state on view for
        // a while, and they end early once the host returns false.
        if (options.frames > 0) for (int i = 0; i < options.frames && host.RunFrame(dt); ++i) {}
    } else if (window) {
        // A window runs until it is closed, or for the frames asked for.
        for (int i = 0; (options.frames < 0 || i < options.frames) &&
                        (realTime ? window->RunRealTimeFrame() : window->RunFrame(dt));
             ++i) {}
    } else {
        // Without a window there is nothing to wait for: a short run shows the loop works.
        int frames = options.frames >= 0 ? options.frames : 300;
        for (int i = 0; i < frames && host.RunFrame(dt); ++i) {}
        std::cout << "Ran " << rt.time().frameCount << " frames of scene '" << rt.activeSceneName() << "' ("
                  << rt.time().time << " s of game time)\n";
    }
    if (window && !options.screenshot.empty()) {
        // The picture is taken before the shutdown below. Failing to write it gives status 1 even
        // when the script held.
        if (std::string e = window->Screenshot(options.screenshot); !e.empty()) {
            std::cerr << e << "\n";
            status = 1;
        }
    }
    // An orderly exit saves the store, as the phone does when the app closes; a failed script
    // is still an orderly exit.
    rt.Shutdown();
    return status;
}

}  // namespace app
