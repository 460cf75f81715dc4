// One steady frame of each scene of the collection, headless: time and heap allocations.
// Scenes run a few seconds first, so countdowns end, pools fill and play is under way.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/driver/AppMain.h"
#include "engine/runtime/Runtime.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

engine::RuntimeOptions Quiet() {
    engine::RuntimeOptions o;
    o.memoryPreferences = true;
    o.echoLog = false;
    return o;
}

void BM_SceneFrame(benchmark::State& state, const char* scene) {
    app::RegisterAppScenes();
    engine::Runtime rt(Quiet());
    rt.prefs().SetInt("G_2_GMS", 520);
    if (!rt.LoadSceneNow(scene)) {
        state.SkipWithError("no such scene");
        return;
    }
    for (int i = 0; i < 600; ++i) rt.Frame(1.0f / 60.0f);  // ten seconds of play
    const long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        rt.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
    state.counters["objects"] = static_cast<double>(rt.objectCount());
}

void BM_SceneBuild(benchmark::State& state, const char* scene) {
    app::RegisterAppScenes();
    engine::Runtime rt(Quiet());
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
