// Cost of walking agents: 50 of them on a 100 x 100 floor with obstacles, each heading for a new
// random destination as soon as it arrives. Also the bake, and one path plan on its own. Reports
// the heap allocations made through operator new during a steady frame.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSubsystem.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"

namespace {

using namespace engine;

constexpr float kFrame = 0.02f;

// A walkable 100 x 100 floor with 40 pillars and walls on it.
void Field(Runtime& rt, std::mt19937& rng) {
    auto& floor = rt.CreateObject("Floor");
    // Centred half its height below zero, so the floor's top lies at y = 0, the height RandomPoint
    // uses. The pillars, 3 high and centred at 1.5, stand on it.
    floor.transform().SetPosition({0, -0.5f, 0});
    auto& ground = floor.Add<BoxCollider>();
    ground.SetSize({100, 1, 100});
    ground.SetWalkable(true);
    // A pillar at 45 with the largest size, 6, ends at 48, short of the floor's edge at 50.
    std::uniform_real_distribution<float> across(-45.0f, 45.0f), size(1.0f, 6.0f);
    for (int i = 0; i < 40; ++i) {
        auto& o = rt.CreateObject("Pillar");
        o.transform().SetPosition({across(rng), 1.5f, across(rng)});
        o.Add<BoxCollider>().SetSize({size(rng), 3.0f, size(rng)});
    }
}

Vec3 RandomPoint(std::mt19937& rng) {
    std::uniform_real_distribution<float> across(-48.0f, 48.0f);
    return {across(rng), 0.0f, across(rng)};
}

void BM_Agents50(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    // All three benchmarks start from this seed and Field draws first, so they share one layout of
    // pillars, also when the library calls a benchmark again to settle its iteration count.
    std::mt19937 rng(11);
    std::vector<NavAgent*> agents;
    SceneRegistry::Add("BenchAgents", [&](Runtime& r) {
        Field(r, rng);
        for (int i = 0; i < 50; ++i) {
            auto& o = r.CreateObject("Agent");
            o.transform().SetPosition(RandomPoint(rng));
            auto& a = o.Add<NavAgent>();
            a.SetSpeed(4.0f);
            agents.push_back(&a);
        }
    });
    rt.LoadSceneNow("BenchAgents");
    long plans = 0;
    // Gives a new destination to an agent that has no path or has arrived. The result of
    // SetDestination is not looked at, so plans counts requests, not routes found.
    auto keepWalking = [&] {
        for (NavAgent* a : agents)
            if (!a->hasPath() || a->arrived()) {
                a->SetDestination(RandomPoint(rng));
                ++plans;
            }
    };
    // 200 frames of 0.02 s are 4 s of walking, at most 16 units at speed 4. Setting plans back to
    // 0 afterwards keeps these requests out of the rate.
    for (int i = 0; i < 200; ++i) {
        keepWalking();
        rt.Frame(kFrame);
    }
    const long before = bench::heapAllocations.load();
    plans = 0;
    long frames = 0;
    for (auto _ : state) {
        keepWalking();
        rt.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench::heapAllocations.load() - before) / static_cast<double>(frames));
    state.counters["plans_per_frame"] = static_cast<double>(plans) / static_cast<double>(frames);
}
BENCHMARK(BM_Agents50)->Unit(benchmark::kMicrosecond);

void BM_PlanAcrossTheField(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    std::mt19937 rng(11);
    NavAgent* agent = nullptr;
    SceneRegistry::Add("BenchPlan", [&](Runtime& r) {
        Field(r, rng);
        agent = &r.CreateObject("Agent").Add<NavAgent>();
        agent->transform().SetPosition({-47, 0, -47});
    });
    rt.LoadSceneNow("BenchPlan");
    rt.Frame(kFrame);
    bool ok = true;
    // No frame runs in the loop, so the agent stays in its corner and each pass plans the same
    // route, about 133 units in a straight line. One failure leaves ok false for good.
    for (auto _ : state) ok &= agent->SetDestination({47, 0, 47});
    state.counters["corners"] = static_cast<double>(agent->corners().size());
    if (!ok) state.SkipWithError("no way across");
}
BENCHMARK(BM_PlanAcrossTheField)->Unit(benchmark::kMicrosecond);

void BM_BakeField(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    std::mt19937 rng(11);
    SceneRegistry::Add("BenchBake", [&](Runtime& r) { Field(r, rng); });
    rt.LoadSceneNow("BenchBake");
    auto* nav = rt.FindSubsystem<NavSubsystem>();
    // Only Build is timed: the floor and pillars were made by the load above and do not change
    // between passes.
    for (auto _ : state) benchmark::DoNotOptimize(nav->Build());
    state.counters["polygons"] = static_cast<double>(nav->polygonCount());
}
BENCHMARK(BM_BakeField)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
