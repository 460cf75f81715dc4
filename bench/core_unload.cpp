// What unloading a big scene costs: 40,000 objects, each with a behaviour that hears it go, are
// taken away when the next scene replaces theirs.
#include <benchmark/benchmark.h>

#include "bench/support/HeapCounter.h"
#include "engine/runtime/Runtime.h"

namespace {

struct Listener : engine::Behaviour {
    static inline long gone = 0;
    void OnDisabled() override { ++gone; }
};

void BM_Unload40k(benchmark::State& state) {
    engine::Runtime rt(bench::QuietRuntime());
    engine::SceneRegistry::Add("BenchCrowd", [](engine::Runtime& r) {
        for (int i = 0; i < 40000; ++i) r.CreateObject("o").Add<Listener>();
    });
    engine::SceneRegistry::Add("BenchEmpty", [](engine::Runtime&) {});
    for (auto _ : state) {
        state.PauseTiming();
        rt.LoadSceneNow("BenchCrowd");
        rt.Frame(1.0f / 60.0f);
        const long before = Listener::gone;
        state.ResumeTiming();
        rt.LoadSceneNow("BenchEmpty");
        state.PauseTiming();
        if (Listener::gone - before != 40000) state.SkipWithError("not every object heard it go");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Unload40k)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
