// Cost of the physics step as the games use it: a floor full of resting crates, moving trigger
// zones among static scenery, and a burst of rays. Each also reports the heap allocations made
// during a steady step, counted at malloc (Bullet's own pools included).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/HeapCounter.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;  // one frame, one physics step

GameObject& Box(Runtime& rt, Vec3 position, Vec3 size, bool trigger = false) {
    auto& o = rt.CreateObject("box");
    o.transform().SetPosition(position);
    auto& c = o.Add<BoxCollider>();
    c.SetSize(size);
    c.SetTrigger(trigger);
    return o;
}

// 2,000 static boxes scattered over a 90 x 90 area.
void Scenery(Runtime& rt, std::mt19937& rng) {
    std::uniform_real_distribution<float> across(-45.0f, 45.0f), size(0.5f, 2.0f);
    for (int i = 0; i < 2000; ++i) Box(rt, {across(rng), size(rng) * 0.5f, across(rng)}, {size(rng), size(rng), size(rng)});
}

// Times `step` once an iteration and reports the heap allocations each one made.
template <class Step>
void Steady(benchmark::State& state, Step step, const char* counter = "allocs_per_step") {
    const long before = bench::heapAllocations.load();
    for (auto _ : state) step();
    state.counters[counter] = benchmark::Counter(static_cast<double>(bench::heapAllocations.load() - before) /
                                                 static_cast<double>(state.iterations()));
}

// 10,000 static boxes in a 100 x 100 grid, 2 apart: scenery that never moves.
void StaticGrid(Runtime& rt) {
    for (int i = 0; i < 10000; ++i)
        Box(rt, {static_cast<float>(i % 100) * 2.0f, 0.5f, static_cast<float>(i / 100) * 2.0f}, {1, 1, 1});
}

// Crate i of a 32-wide grid on the floor, 1.5 apart.
Vec3 CratePosition(int i) {
    return {static_cast<float>(i % 32) * 1.5f - 24.0f, 0.55f, static_cast<float>(i / 32) * 1.5f - 24.0f};
}

// A floor with 1,000 crates on it, loaded as the scene `name`; the crates' bodies are returned.
std::vector<Body*> CrateFloor(Runtime& rt, const char* name) {
    std::vector<Body*> bodies;
    SceneRegistry::Add(name, [&](Runtime& r) {
        Box(r, {0, -0.5f, 0}, {100, 1, 100});
        for (int i = 0; i < 1000; ++i) bodies.push_back(&Box(r, CratePosition(i), {1, 1, 1}).Add<Body>());
    });
    rt.LoadSceneNow(name);
    return bodies;
}

void BM_RestingBodies1000(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    const std::vector<Body*> bodies = CrateFloor(rt, "BenchResting");
    for (int i = 0; i < 400; ++i) rt.Frame(kStep);  // settle and fall asleep
    long sleeping = 0;
    for (Body* b : bodies) sleeping += b->isSleeping() ? 1 : 0;
    Steady(state, [&] { rt.Frame(kStep); });
    state.counters["sleeping"] = static_cast<double>(sleeping);
}
BENCHMARK(BM_RestingBodies1000)->Unit(benchmark::kMicrosecond);

// The same crates, one of them kept awake: the step runs, and the pairs of the sleepers are
// carried over rather than read and sorted again.
void BM_RestingBodies1000OneAwake(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    const std::vector<Body*> bodies = CrateFloor(rt, "BenchOneAwake");
    for (int i = 0; i < 400; ++i) rt.Frame(kStep);
    Steady(state, [&] {
        bodies[0]->WakeUp();
        rt.Frame(kStep);
    });
}
BENCHMARK(BM_RestingBodies1000OneAwake)->Unit(benchmark::kMicrosecond);

// The same crates in a Bullet world of their own, stepped bare: what the engine's step may not
// add much to when everything sleeps.
void BM_RestingBodies1000BulletAlone(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    btBoxShape floorShape(btVector3(50, 0.5f, 50)), crateShape(btVector3(0.5f, 0.5f, 0.5f));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    auto floor = std::make_unique<btCollisionObject>();
    floor->setCollisionShape(&floorShape);
    floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(floor.get());
    floor->forceActivationState(ISLAND_SLEEPING);  // scenery, as the engine keeps it
    btVector3 inertia;
    crateShape.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> crates;
    for (int i = 0; i < 1000; ++i) {
        const Vec3 at = CratePosition(i);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &crateShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
        crates.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(crates.back().get());
    }
    for (int i = 0; i < 400; ++i) world.stepSimulation(kStep, 0, kStep);
    long sleeping = 0;
    for (const auto& c : crates) sleeping += c->isActive() ? 0 : 1;
    for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
    state.counters["sleeping"] = static_cast<double>(sleeping);
    for (const auto& c : crates) world.removeRigidBody(c.get());
    world.removeCollisionObject(floor.get());
}
BENCHMARK(BM_RestingBodies1000BulletAlone)->Unit(benchmark::kMicrosecond);

// Also with sleeping kept off, to show what resting costs without it.
void BM_RestingBodies1000Awake(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    const std::vector<Body*> bodies = CrateFloor(rt, "BenchAwake");
    for (int i = 0; i < 50; ++i) rt.Frame(kStep);
    Steady(state, [&] {
        for (Body* b : bodies) b->WakeUp();
        rt.Frame(kStep);
    });
}
BENCHMARK(BM_RestingBodies1000Awake)->Unit(benchmark::kMicrosecond);

// 500 trigger zones on kinematic bodies circling among 2,000 static boxes: every step some enter
// and some leave, so the pair diff and the hook delivery run for real.
void BM_MovingTriggers500(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    std::mt19937 rng(3);
    std::vector<Body*> movers;
    std::vector<Vec3> centres;
    SceneRegistry::Add("BenchTriggers", [&](Runtime& r) {
        Scenery(r, rng);
        std::uniform_real_distribution<float> across(-40.0f, 40.0f);
        for (int i = 0; i < 500; ++i) {
            const Vec3 c{across(rng), 1.0f, across(rng)};
            auto& o = r.CreateObject("zone");
            o.transform().SetPosition(c);
            auto& ball = o.Add<SphereCollider>();
            ball.SetRadius(0.75f);
            ball.SetTrigger(true);
            auto& body = o.Add<Body>();
            body.SetKinematic(true);
            movers.push_back(&body);
            centres.push_back(c);
        }
    });
    rt.LoadSceneNow("BenchTriggers");
    float t = 0.0f;
    auto move = [&] {
        t += kStep;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const float a = t * 2.0f + static_cast<float>(i);
            movers[i]->MoveTo(centres[i] + Vec3{std::cos(a) * 3.0f, 0.0f, std::sin(a) * 3.0f});
        }
    };
    for (int i = 0; i < 400; ++i) {  // a full turn of every circle: the pair lists reach their size
        move();
        rt.Frame(kStep);
    }
    Steady(state, [&] {
        move();
        rt.Frame(kStep);
    });
}
BENCHMARK(BM_MovingTriggers500)->Unit(benchmark::kMicrosecond);

// 10,000 static boxes and nothing that moves: what scenery costs a step when it just stands there.
void BM_StaticColliders10k(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    SceneRegistry::Add("BenchStatic", StaticGrid);
    rt.LoadSceneNow("BenchStatic");
    for (int i = 0; i < 10; ++i) rt.Frame(kStep);
    Steady(state, [&] { rt.Frame(kStep); });
}
BENCHMARK(BM_StaticColliders10k)->Unit(benchmark::kMicrosecond);

// The same scenery with one crate kept awake: the step runs, and Bullet walks all its objects.
void BM_StaticColliders10kOneAwake(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    Body* crate = nullptr;
    SceneRegistry::Add("BenchStaticAwake", [&](Runtime& r) {
        StaticGrid(r);
        crate = &Box(r, {1.0f, 3.0f, 1.0f}, {0.5f, 0.5f, 0.5f}).Add<Body>();
    });
    rt.LoadSceneNow("BenchStaticAwake");
    for (int i = 0; i < 10; ++i) rt.Frame(kStep);
    Steady(state, [&] {
        crate->WakeUp();
        rt.Frame(kStep);
    });
}
BENCHMARK(BM_StaticColliders10kOneAwake)->Unit(benchmark::kMicrosecond);

// A pooled bullet taken out and put back each step, as a gun's pool does: a moving body with its
// box, switched off and on, among the resting crates' floor. Counts what a cycle allocates.
void BM_PoolCycle(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    GameObject* bullet = nullptr;
    SceneRegistry::Add("BenchPool", [&](Runtime& r) {
        Box(r, {0, -0.5f, 0}, {100, 1, 100});
        bullet = &Box(r, {0, 2, 0}, {0.1f, 0.1f, 0.3f});
        bullet->Add<Body>().SetUseGravity(false);
    });
    rt.LoadSceneNow("BenchPool");
    for (int i = 0; i < 10; ++i) rt.Frame(kStep);
    auto cycle = [&] {
        bullet->SetActive(false);
        rt.Frame(kStep);
        bullet->SetActive(true);
        bullet->transform().SetPosition({0, 2, 0});
        bullet->Get<Body>()->SetVelocity({0, 0, 10});
        rt.Frame(kStep);
    };
    for (int i = 0; i < 10; ++i) cycle();
    Steady(state, cycle, "allocs_per_cycle");
}
BENCHMARK(BM_PoolCycle)->Unit(benchmark::kMicrosecond);

// 100 rays of 50 units each against 2,000 static boxes: a shooter's worth of aiming in one step.
void BM_Rays100(benchmark::State& state) {
    Runtime rt(bench::QuietRuntime());
    std::mt19937 rng(5);
    SceneRegistry::Add("BenchRays", [&](Runtime& r) { Scenery(r, rng); });
    rt.LoadSceneNow("BenchRays");
    rt.Frame(kStep);
    std::uniform_real_distribution<float> across(-40.0f, 40.0f), turn(0.0f, 2.0f * kPi);
    struct Shot {
        Vec3 origin, direction;
    };
    std::vector<Shot> shots;
    for (int i = 0; i < 100; ++i) {
        const float a = turn(rng);
        shots.push_back({{across(rng), 1.0f, across(rng)}, {std::cos(a), -0.05f, std::sin(a)}});
    }
    long hits = 0;
    Steady(state, [&] {
        for (const Shot& s : shots) {
            RayHit hit;
            hits += Physics::CastRay(s.origin, s.direction, 50.0f, kAllLayers, hit) ? 1 : 0;
        }
    });
    state.counters["hits_per_step"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Rays100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
