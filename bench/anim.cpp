// A crowd of animated enemies: 500 controllers, each playing a looping three-track clip (body,
// arm, hand), one frame at a time. Reports the heap allocations of a steady frame, which should
// be none: every binding is made when a state is entered.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/HeapCounter.h"
#include "engine/anim/AnimationController.h"
#include "engine/runtime/Runtime.h"

namespace {

using namespace engine;

std::shared_ptr<AnimationClip> SwingClip() {
    auto clip = std::make_shared<AnimationClip>(1.0f, true);
    clip->Track("").PositionKey(0, {0, 0, 0}).PositionKey(0.5f, {0, 1, 0}).PositionKey(1, {0, 0, 0});
    clip->Track("Arm")
        .RotationKey(0, Quat::Identity())
        .RotationKey(0.5f, Quat::AngleAxis(80, Vec3::Right()))
        .RotationKey(1, Quat::Identity());
    clip->Track("Arm/Hand").ScaleKey(0, {1, 1, 1}).ScaleKey(0.5f, {1.5f, 1.5f, 1.5f}).ScaleKey(1, {1, 1, 1});
    return clip;
}

// animated: with a controller on each enemy, or the same objects standing still (the baseline
// cost of a frame of the runtime itself).
void Crowd(benchmark::State& state, bool animated) {
    Runtime rt(bench::QuietRuntime());
    const int count = static_cast<int>(state.range(0));
    SceneRegistry::Add("AnimCrowd", [count, animated](Runtime& r) {
        auto clip = SwingClip();
        for (int i = 0; i < count; ++i) {
            auto& enemy = r.CreateObject("Enemy");
            auto& arm = r.CreateObject("Arm", &enemy.transform());
            r.CreateObject("Hand", &arm.transform());
            if (animated) {
                auto& anim = enemy.Add<AnimationController>();
                anim.AddState("Swing", clip, 0.5f + 0.001f * static_cast<float>(i));
            }
        }
    });
    rt.LoadSceneNow("AnimCrowd");
    for (int i = 0; i < 10; ++i) rt.Frame(1.0f / 60.0f);

    long long frames = 0;
    const long before = bench::heapAllocations.load();
    for (auto _ : state) {
        rt.Frame(1.0f / 60.0f);
        ++frames;
    }
    const long allocations = bench::heapAllocations.load() - before;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["controllers"] = animated ? count : 0;
}

void BM_AnimatedCrowdFrame(benchmark::State& state) { Crowd(state, true); }
void BM_StillCrowdFrame(benchmark::State& state) { Crowd(state, false); }

BENCHMARK(BM_AnimatedCrowdFrame)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StillCrowdFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
