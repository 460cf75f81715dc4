// What a frame costs per object when nothing changes, headless: 10,000 idle meshes in view of a
// camera, and 10,000 UI images on a screen canvas. Per-frame work should follow what changed, so
// the figure should not grow with the count.
#include <benchmark/benchmark.h>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

// Both benchmarks take the object count from their argument, register a scene builder that holds
// it, load that scene into a fresh runtime and pass it to Idle. Idle owns the timed loop, so
// building the scene stays out of the measurement. The scenes get nothing that moves or changes,
// and each timed step is one whole Frame of kDt.
constexpr float kDt = 1.0f / 60.0f;

RuntimeOptions Quiet() {
    RuntimeOptions o;
    o.memoryPreferences = true;
    o.echoLog = false;
    return o;
}

// The three frames before the loop are untimed, so one-off work in the first frames does not count
// as idle cost.
void Idle(benchmark::State& state, Runtime& rt) {
    for (int i = 0; i < 3; ++i) rt.Frame(kDt);
    for (auto _ : state) rt.Frame(kDt);
}

void BM_IdleMeshes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime rt(Quiet());
    SceneRegistry::Add("IdleMeshes", [count](Runtime& r) {
        GameObject& cam = r.CreateObject("Camera");
        cam.transform().SetPosition({0, 0, -60});
        cam.Add<Camera>().SetClipPlanes(0.1f, 200.0f);
        std::shared_ptr<Material> mats[4];
        for (int i = 0; i < 4; ++i) mats[i] = Material::Make(Color(0.2f * static_cast<float>(i), 0.5f, 0.8f));
        for (int i = 0; i < count; ++i) {
            GameObject& o = r.CreateObject("Box");
            // Boxes fill layers of 100 by 100, 0.6 apart: i = 1234 lands at x = -9.6, y = -22.8, z
            // = 0. Only past 10,000 does a second layer start, at z = 1.
            o.transform().SetPosition({static_cast<float>(i % 100) * 0.6f - 30.0f,
                                       static_cast<float>(i / 100 % 100) * 0.6f - 30.0f, static_cast<float>(i / 10000)});
            o.transform().SetLocalScale(Vec3::One() * 0.4f);
            o.Add<MeshRenderer>(Mesh::Cube(), mats[i % 4]);
        }
    });
    rt.LoadSceneNow("IdleMeshes");
    Idle(state, rt);
    state.counters["objects_drawn"] = rt.EnsureSubsystem<Renderer>().stats().objectsDrawn;
}

void BM_IdleUiImages(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime rt(Quiet());
    rt.screen().SetSize(540, 960);
    SceneRegistry::Add("IdleUiImages", [count](Runtime& r) {
        GameObject& canvas = r.CreateObject("Canvas");
        canvas.Add<Canvas>();
        for (int i = 0; i < count; ++i) {
            GameObject& o = r.CreateObject("Cell", &canvas.transform());
            // At 10,000 images the offsets end at 495 across and 891 up, inside the 540 by 960
            // screen set above. Rows do not wrap, so a much larger count would run off it.
            o.Add<UiRect>().Anchor({0, 0}, {static_cast<float>(i % 100) * 5.0f, static_cast<float>(i / 100) * 9.0f}, {4, 8});
            o.Add<Image>().SetColor(Color(0.3f, 0.6f, 0.9f));
        }
    });
    rt.LoadSceneNow("IdleUiImages");
    Idle(state, rt);
}

BENCHMARK(BM_IdleMeshes)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleUiImages)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
