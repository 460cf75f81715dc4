// What a window costs a person at it: the idle hub and Game Two in play, each run for 10 s of
// real time through the window's own real-time frames (as the app's loop runs them), reporting
// the cores used (the process's user and system time over the wall time, software GL threads
// included) and the frames per second. The program starts its own display, so `make bench`
// never skips it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/driver/AppMain.h"
#include "app/frontend/Window.h"
#include "app/frontend/WindowHost.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Controls.h"
#include "games/two/GTwoGameController.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 10.0;
constexpr float kDt = 1.0f / 60.0f;

// The process's CPU time so far (every thread), in seconds, as /proc/PID/stat counts it.
double CpuSeconds() {
    std::ifstream in("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    std::size_t at = stat.rfind(')');
    if (at == std::string::npos) return 0.0;
    at += 2;
    double ticks = 0.0;
    for (int field = 3; field <= 15; ++field) {
        const std::size_t end = stat.find(' ', at);
        if (field >= 14) ticks += std::stod(stat.substr(at, end - at));
        at = end + 1;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Game Two's runner goes where the player looks: the view is kept on the tile after
// the one under the runner, as a player follows the path, so the run lasts the whole time.
void FollowThePath(engine::Runtime& rt, frontend::WindowHost& host) {
    const engine::GameObject* controller = rt.Find("GameController");
    const auto* gc = controller ? controller->Get<games::two::GTwoGameController>() : nullptr;
    const engine::GameObject* player = rt.Find("Player");
    if (!gc || !player || gc->Bricks.empty()) return;
    const engine::Vec3 at = player->transform().position();
    int nearest = 0;
    float best = 1e30f;
    for (int i = 0; i < gc->Bricks.size(); ++i) {
        const engine::Vec3 d = gc->Bricks[i]->transform().position() - at;
        if (const float far = d.x * d.x + d.z * d.z; far < best) {
            best = far;
            nearest = i;
        }
    }
    const engine::Vec3 to = gc->Bricks[std::min(nearest + 1, gc->Bricks.size() - 1)]->transform().position() - at;
    if (to.x * to.x + to.z * to.z < 1e-4f) return;
    host.mapper().SetView(std::atan2(to.x, to.z) * 57.29578f, -20.0f);
}

// Presses buttons by path, one every 80 frames (the hub's dialogs and its loading take that
// long to come up), in fixed frames as fast as they go.
void Prepare(engine::Runtime& rt, frontend::WindowHost& host, const std::vector<const char*>& presses, int frames) {
    for (int i = 0; i < frames; ++i) {
        const std::size_t n = static_cast<std::size_t>(i / 80);
        if (i % 80 == 79 && n < presses.size())
            if (engine::GameObject* o = rt.Find(presses[n]))
                if (auto* b = o->Get<engine::Button>()) b->Press();
        FollowThePath(rt, host);
        host.RunFrame(kDt);
    }
}

void BM_WindowCost(benchmark::State& state, const char* scene, const std::vector<const char*>& presses, int prepareFrames) {
    app::RegisterAppScenes();
    frontend::UsePrivateDisplay();
    engine::RuntimeOptions o;
    o.memoryPreferences = true;
    o.echoLog = false;
    o.seed = 1;
    engine::Runtime rt(o);
    std::string why;
    auto host = frontend::WindowHost::Open(rt, why);
    if (!host) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    rt.LoadSceneNow(scene);
    Prepare(rt, *host, presses, prepareFrames);
    double cores = 0.0, fps = 0.0, pictures = 0.0;
    for (auto _ : state) {
        const int64_t frames0 = rt.time().frameCount;
        int drawn = 0;
        const double cpu0 = CpuSeconds();
        const auto t0 = Clock::now();
        double wall = 0.0;
        while (wall < kSeconds && (FollowThePath(rt, *host), host->RunRealTimeFrame())) {
            drawn += host->renderer().drewPicture() ? 1 : 0;
            wall = std::chrono::duration<double>(Clock::now() - t0).count();
        }
        cores = (CpuSeconds() - cpu0) / wall;
        fps = static_cast<double>(rt.time().frameCount - frames0) / wall;
        pictures = static_cast<double>(drawn) / wall;
        state.SetIterationTime(wall);
    }
    state.counters["cores"] = cores;
    state.counters["fps"] = fps;              // frames of the game
    state.counters["pictures_s"] = pictures;  // of them, those that drew a new picture
    const engine::GameObject* over = rt.Find("Player/GameOverUI");
    state.SetLabel(rt.activeSceneName() + (over && over->IsActiveInTree() ? ", game over" : ""));
}

// The hub's home page lies behind the first-open dialogs; the daily bonus is claimed.
const std::vector<const char*> kToHomePage = {"Canvas/StartPage/LanguageDialog/Card/Ok", "Canvas/StartPage/ButtonContinue",
                                              "Canvas/HomePage/DailyBonusDialog/Card/Daily/DailyClaimButton"};

}  // namespace

// The hub: a second to settle after the last press. Game Two: both countdowns and the tutorial
// (10 s of game time), then the run.
BENCHMARK_CAPTURE(BM_WindowCost, idle_hub, "Home", kToHomePage, 300)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_WindowCost, game_two_play, "2.1", std::vector<const char*>{}, 640)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
