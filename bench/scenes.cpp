// One steady frame of each scene of the collection, headless: time and heap allocations.
// Scenes run a few seconds first, so countdowns end, pools fill and play is under way.
#include <benchmark/benchmark.h>

#include "app/driver/AppMain.h"
#include "bench/support/HeapCounter.h"
#include "engine/runtime/Runtime.h"

namespace {

void BM_SceneFrame(benchmark::State& state, const char* scene) {
    app::RegisterAppScenes();
    engine::Runtime rt(bench::QuietRuntime());
    rt.prefs().SetInt("G_2_GMS", 520);
    if (!rt.LoadSceneNow(scene)) {
        state.SkipWithError("no such scene");
        return;
    }
    for (int i = 0; i < 600; ++i) rt.Frame(1.0f / 60.0f);  // ten seconds of play
    const long before = bench::heapAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        rt.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::heapAllocations.load() - before) / static_cast<double>(frames));
    state.counters["objects"] = static_cast<double>(rt.objectCount());
}

void BM_SceneBuild(benchmark::State& state, const char* scene) {
    app::RegisterAppScenes();
    engine::Runtime rt(bench::QuietRuntime());
    for (auto _ : state) rt.LoadSceneNow(scene);
}

}  // namespace

#define SCENE(name)                                                                   \
    BENCHMARK_CAPTURE(BM_SceneFrame, name, name)->Unit(benchmark::kMicrosecond);      \
    BENCHMARK_CAPTURE(BM_SceneBuild, name, name)->Unit(benchmark::kMillisecond)

SCENE("Home");
SCENE("Lobby");
SCENE("LobbyCB");
SCENE("1");
SCENE("1.1");
SCENE("2");
SCENE("2.1");

BENCHMARK_MAIN();
