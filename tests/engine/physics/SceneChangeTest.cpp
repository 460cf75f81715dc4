// Each scene gets a fresh world: nothing of the old scene stays behind, kept objects carry on.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using namespace physics_test;
using testing_support::Harness;

TEST(SceneChange, OldSceneLeavesQuietlyAndKeptBodiesCarryOn) {
    Heard heard;
    Harness h;
    Body* player = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        Listen(MakeBox(rt, "Zone", {0, 0, 0}, {4, 4, 4}, true), heard);
        // The crates stand at z = 5 and the zone ends at z = 2, so they add to the collider count
        // without being heard.
        for (int i = 0; i < 5; ++i) MakeBox(rt, "Crate", {float(i) * 2, 3, 5}, {1, 1, 1}).Add<Body>();
        auto& p = MakeBall(rt, "Player", {0, 0, 0}, 0.5f);
        player = &p.Add<Body>();
        player->SetUseGravity(false);
        Listen(p, heard);
        rt.KeepAcrossScenes(p);
    });
    h.Step();
    EXPECT_EQ(Take(heard), (Heard{"Zone entered Player", "Player entered Zone"}));
    // This reference is used again after the second scene loads, so the test relies on the same
    // PhysicsWorld object serving both scenes.
    PhysicsWorld& world = h.rt().FindSubsystem<PhysicsSubsystem>()->world();
    // The zone, five crates and the player.
    EXPECT_EQ(world.colliderCount(), 7u);

    player->SetVelocity({0, 0, 0.5f});
    // No step is run after this load: the leaving hook must come from the scene change itself.
    h.LoadFixture([](Runtime& rt) { MakeBox(rt, "Floor", {0, -2, 0}, {10, 1, 10}); });
    EXPECT_NEAR(Distance(player->velocity(), Vec3{0, 0, 0.5f}), 0.0f, 1e-5f) << "still on its way";
    EXPECT_EQ(Take(heard), (Heard{"Player left Zone"})) << "the kept player hears it; the zone, being unloaded, does not";
    EXPECT_EQ(world.colliderCount(), 2u) << "the player and the new floor";
    EXPECT_EQ(world.bodyCount(), 1u);

    player->SetUseGravity(true);
    h.StepSeconds(2.0f);
    // The floor's top is at -2 + 0.5 = -1.5, and a ball of radius 0.5 rests with its centre at -1.
    EXPECT_NEAR(player->transform().position().y, -1.0f, 0.03f) << "the kept body lands on the new floor";
    EXPECT_GT(player->transform().position().z, 0.5f);
    EXPECT_EQ(Take(heard), (Heard{"Player touched Floor"}));
}

}  // namespace
