// Every scene of the collection drawn in a real window, mono and stereo: draw calls per eye, UI
// quads, and the rendered frame (the simulation, the drawing and the wait for the picture)
// beside the simulated one (the same frames run headless). The program starts its own display,
// so `make bench` never skips it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/driver/AppMain.h"
#include "app/frontend/Window.h"
#include "app/frontend/WindowHost.h"
#include "engine/render/Renderer.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Controls.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmFrames = 120;  // countdowns run, pools fill, pictures settle
constexpr int kTimedFrames = 120;
constexpr float kDt = 1.0f / 60.0f;

engine::RuntimeOptions Options() {
    engine::RuntimeOptions o;
    o.memoryPreferences = true;
    o.echoLog = false;
    o.seed = 1;
    return o;
}

struct Spread {
    double median = 0, p99 = 0, worst = 0;  // milliseconds
};
Spread SpreadOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))]; };
    return {at(0.5), at(0.99), ms.back()};
}

void Report(benchmark::State& state, const char* prefix, const Spread& s) {
    state.counters[std::string(prefix) + "_p50_ms"] = s.median;
    state.counters[std::string(prefix) + "_p99_ms"] = s.p99;
    state.counters[std::string(prefix) + "_worst_ms"] = s.worst;
}

// The hub's home page lies behind the first-open dialogs: these presses get there.
const std::vector<const char*> kToHomePage = {"Canvas/StartPage/LanguageDialog/Card/Ok", "Canvas/StartPage/ButtonContinue"};

// Warm-up frames, with the presses spread over the first of them.
void WarmUp(engine::Runtime& rt, const std::vector<const char*>& presses, const std::function<void()>& frame) {
    for (int i = 0; i < kWarmFrames; ++i) {
        const std::size_t n = static_cast<std::size_t>(i / 20);
        if (i % 20 == 19 && n < presses.size())
            if (engine::GameObject* o = rt.Find(presses[n]))
                if (auto* b = o->Get<engine::Button>()) b->Press();
        frame();
    }
}

// Keeps the view in the asked mode whatever the scene's viewer does.
void HoldMode(engine::Renderer& r, bool stereo) {
    if (stereo && !r.stereoActive()) r.StartStereo(engine::ViewerProfile{});
    if (!stereo && r.stereoActive()) r.StopStereo();
}

void BM_SceneRender(benchmark::State& state, const char* scene, bool stereo,
                    const std::vector<const char*>& presses = {}) {
    app::RegisterAppScenes();
    std::vector<double> sim, rendered;

    // The simulated frames: the same scene, seed and frames, headless.
    {
        engine::Runtime rt(Options());
        rt.LoadSceneNow(scene);
        WarmUp(rt, presses, [&] { rt.Frame(kDt); });
        for (int i = 0; i < kTimedFrames; ++i) {
            const auto t0 = Clock::now();
            rt.Frame(kDt);
            sim.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }

    frontend::UsePrivateDisplay();
    engine::Runtime rt(Options());
    std::string why;
    auto host = frontend::WindowHost::Open(rt, why, false);
    if (!host) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    engine::Renderer& renderer = host->renderer();
    rt.LoadSceneNow(scene);
    int worstPerEye = 0, uiQuads = 0, views = 0;
    auto frame = [&] {
        HoldMode(renderer, stereo);
        renderer.Redraw();  // drawn in full every frame, as a picture that changes is
        host->RunFrame(kDt);
        // Reading one pixel waits for the picture to be finished, so the GPU work is timed too.
        benchmark::DoNotOptimize(renderer.ReadPixels(1, 1));
    };
    WarmUp(rt, presses, frame);
    for (auto _ : state) {
        rendered.clear();
        for (int i = 0; i < kTimedFrames; ++i) {
            const auto t0 = Clock::now();
            frame();
            rendered.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            const engine::RenderStats& s = renderer.stats();
            worstPerEye = std::max(worstPerEye, s.drawCallsPerEye);
            uiQuads = std::max(uiQuads, s.uiQuads);
            views = static_cast<int>(s.viewDrawCalls.size());
        }
        state.SetIterationTime(SpreadOf(rendered).median / 1000.0);
    }
    state.counters["draws_per_eye"] = worstPerEye;
    state.counters["eye_views"] = views;
    state.counters["ui_quads"] = uiQuads;
    Report(state, "frame", SpreadOf(rendered));
    Report(state, "sim", SpreadOf(sim));
    renderer.DetachGl();
}

}  // namespace

int main(int argc, char** argv) {
    // Every scene the app registers, each new one as it lands; the hub also past its first-open
    // dialogs, on the home page.
    app::RegisterAppScenes();
    const auto add = [](const std::string& name, const std::string& scene, bool stereo,
                        const std::vector<const char*>& presses) {
        benchmark::RegisterBenchmark(name.c_str(),
                                     [scene, stereo, presses](benchmark::State& st) {
                                         BM_SceneRender(st, scene.c_str(), stereo, presses);
                                     })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    for (const std::string& scene : engine::SceneRegistry::Names()) {
        const std::string name = "BM_SceneRender/\"" + scene + "\"";
        add(name + "/mono", scene, false, {});
        add(name + "/stereo", scene, true, {});
        if (scene == "Home") {
            add(name + "/page/mono", scene, false, kToHomePage);
            add(name + "/page/stereo", scene, true, kToHomePage);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
