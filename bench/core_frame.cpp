// Cost of one frame of the engine's own loop: frame hooks, behaviours with no hooks, timed calls.
// Each benchmark also reports the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include "bench/support/HeapCounter.h"
#include "engine/runtime/Runtime.h"

namespace {

struct Ticker : engine::Behaviour {
    float acc = 0.0f;
    void OnFrame() override { acc += time().deltaTime; }
};

// Turns its object a little every frame, as spinning pickups and rotors do.
struct Turner : engine::Behaviour {
    float degreesPerSecond = 90.0f;
    void OnFrame() override { transform().Rotate(engine::Vec3::Up(), degreesPerSecond * time().deltaTime); }
};

struct Idle : engine::Behaviour {
    int value = 0;
};

struct Repeater : engine::Behaviour {
    int calls = 0;
    float delay = 1.0f;
    void Again() {
        ++calls;
        CallLater(&Repeater::Again, delay);
    }
};

template <class Fill>
void RunFrames(benchmark::State& state, Fill fill) {
    engine::Runtime rt(bench::QuietRuntime());
    engine::SceneRegistry::Add("Bench", fill);
    rt.LoadSceneNow("Bench");
    for (int i = 0; i < 5; ++i) rt.Frame(1.0f / 60.0f);  // starts, first heap growth
    long before = bench::heapAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        rt.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::heapAllocations.load() - before) / static_cast<double>(frames));
}

void BM_FrameHooks10k(benchmark::State& state) {
    RunFrames(state, [](engine::Runtime& rt) {
        for (int i = 0; i < 10000; ++i) rt.CreateObject("t").Add<Ticker>();
    });
}
BENCHMARK(BM_FrameHooks10k)->Unit(benchmark::kMicrosecond);

void BM_TurningTransforms10k(benchmark::State& state) {
    RunFrames(state, [](engine::Runtime& rt) {
        for (int i = 0; i < 10000; ++i) rt.CreateObject("spin").Add<Turner>().degreesPerSecond = 30.0f + 0.01f * static_cast<float>(i);
    });
}
BENCHMARK(BM_TurningTransforms10k)->Unit(benchmark::kMicrosecond);

void BM_NoHooks10k(benchmark::State& state) {
    RunFrames(state, [](engine::Runtime& rt) {
        for (int i = 0; i < 10000; ++i) rt.CreateObject("i").Add<Idle>();
    });
}
BENCHMARK(BM_NoHooks10k)->Unit(benchmark::kMicrosecond);

void BM_EmptyScene(benchmark::State& state) {
    RunFrames(state, [](engine::Runtime&) {});
}
BENCHMARK(BM_EmptyScene)->Unit(benchmark::kMicrosecond);

void BM_TimedCalls1k(benchmark::State& state) {
    RunFrames(state, [](engine::Runtime& rt) {
        for (int i = 0; i < 1000; ++i) {
            auto& r = rt.CreateObject("r").Add<Repeater>();
            r.delay = 0.1f + 0.001f * static_cast<float>(i);  // about 160 calls come due each frame
            r.CallLater(&Repeater::Again, r.delay);
        }
    });
}
BENCHMARK(BM_TimedCalls1k)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
