// A frame of 2,000 primitives of 10 materials at 1280 x 720, through the stereo eye pair and
// through a two-camera split screen. Needs a display: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <iostream>

#include "app/frontend/Window.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace {

using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;

struct Stage {
    std::unique_ptr<frontend::Window> window;
    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;

    bool Open(int shapes, bool stereo, std::string& why) {
        frontend::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        o.resizable = false;
        window = frontend::Window::Open(o, why);
        if (!window) return false;
        RuntimeOptions ro;
        ro.memoryPreferences = true;
        ro.echoLog = false;
        rt = std::make_unique<Runtime>(ro);
        renderer = &rt->EnsureSubsystem<Renderer>();
        if (!renderer->AttachGl(&frontend::Window::Loader, why)) return false;
        rt->screen().SetSize(kWidth, kHeight);
        SceneRegistry::Add("RenderBench", [shapes, stereo](Runtime& r) {
            std::vector<std::shared_ptr<Material>> mats;
            for (int i = 0; i < 10; ++i) mats.push_back(Material::Make(Color(0.1f * i, 0.6f, 1.0f - 0.1f * i)));
            const std::shared_ptr<Mesh> meshes[2] = {Mesh::Cube(), Mesh::Sphere()};
            GameObject& light = r.CreateObject("Sun");
            light.transform().SetEulerAngles({50, -30, 0});
            light.Add<Light>();
            for (int i = 0; i < 2000; ++i) {
                GameObject& o = r.CreateObject("Thing");
                o.transform().SetPosition({static_cast<float>(i % 20) * 1.2f - 11.4f,
                                           static_cast<float>(i / 20 % 10) * 1.2f - 5.4f,
                                           static_cast<float>(i / 200) * 1.2f + 10.0f});
                o.transform().SetEulerAngles({static_cast<float>(i * 17 % 360), static_cast<float>(i * 31 % 360), 0});
                o.Add<MeshRenderer>(meshes[i % shapes], mats[static_cast<std::size_t>(i / 2 % 10)]);
            }
            if (stereo) {
                r.CreateObject("Head").Add<Camera>();
            } else {
                for (int e = 0; e < 2; ++e) {
                    GameObject& cam = r.CreateObject(e == 0 ? "LeftEye" : "RightEye");
                    cam.transform().SetPosition({e == 0 ? -0.032f : 0.032f, 0, 0});
                    auto& c = cam.Add<Camera>();
                    c.SetViewport({e * 0.5f, 0, 0.5f, 1});
                    c.SetFieldOfView(80);
                }
            }
        });
        rt->LoadSceneNow("RenderBench");
        if (stereo) renderer->StartStereo(ViewerProfile{});
        return true;
    }
    ~Stage() {
        if (renderer) renderer->DetachGl();
        rt.reset();
        window.reset();
    }
};

void RunFrames(benchmark::State& state, bool stereo) {
    const int shapes = static_cast<int>(state.range(0));
    Stage stage;
    std::string why;
    if (!stage.Open(shapes, stereo, why)) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    stage.rt->Frame(1.0f / 60.0f);  // uploads and shader warm-up out of the timing
    for (auto _ : state) {
        stage.rt->Frame(1.0f / 60.0f);
        // Reading one pixel waits for the picture to be finished, so the GPU work is timed too.
        benchmark::DoNotOptimize(stage.renderer->ReadPixels(1, 1));
        stage.window->Swap();
    }
    const RenderStats& s = stage.renderer->stats();
    state.counters["eye_views"] = static_cast<double>(s.viewDrawCalls.size());
    state.counters["draws_per_eye"] = s.viewDrawCalls.empty() ? 0.0 : static_cast<double>(s.viewDrawCalls[0]);
    state.counters["draws_total"] = s.drawCalls;
    state.counters["objects_drawn"] = s.objectsDrawn;
}

void BM_StereoEyes(benchmark::State& state) { RunFrames(state, true); }
void BM_SplitScreenCameras(benchmark::State& state) { RunFrames(state, false); }

// Argument: how many primitive shapes share the 10 materials (1: cubes; 2: cubes and spheres).
BENCHMARK(BM_StereoEyes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SplitScreenCameras)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
