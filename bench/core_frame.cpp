// Cost of one frame of the engine's own loop: frame hooks, behaviours with no hooks, timed calls.
// Each benchmark also reports the heap allocations of a steady-state frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

struct Ticker : engine::Behaviour {
    float acc = 0.0f;
    void OnFrame() override { acc += time().deltaTime; }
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

engine::RuntimeOptions Quiet() {
    engine::RuntimeOptions o;
    o.memoryPreferences = true;
    o.echoLog = false;
    return o;
}

template <class Fill>
void RunFrames(benchmark::State& state, Fill fill) {
    engine::Runtime rt(Quiet());
    engine::SceneRegistry::Add("Bench", fill);
    rt.LoadSceneNow("Bench");
    for (int i = 0; i < 5; ++i) rt.Frame(1.0f / 60.0f);  // starts, first heap growth
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        rt.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}

void BM_FrameHooks10k(benchmark::State& state) {
    RunFrames(state, [](engine::Runtime& rt) {
        for (int i = 0; i < 10000; ++i) rt.CreateObject("t").Add<Ticker>();
    });
}
BENCHMARK(BM_FrameHooks10k)->Unit(benchmark::kMicrosecond);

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
