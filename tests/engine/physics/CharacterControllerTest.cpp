// A walking capsule: stopped by walls, sliding along them, standing on floors, teleported while off.
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using namespace physics_test;
using testing_support::Harness;

// A floor at y = 0 and a wall whose near face is at z = 2.5.
class Walking : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadFixture([&](Runtime& rt) {
            MakeBox(rt, "Floor", {0, -0.5f, 0}, {40, 1, 40});
            MakeBox(rt, "Wall", {0, 2, 3}, {40, 4, 1});
            zone = &MakeBox(rt, "Zone", {-3, 1, 0}, {1, 2, 1}, true);
            Listen(*zone, heard);
            auto& player = rt.CreateObject("Player");
            player.transform().SetPosition({0, 0.1f, 0});
            cc = &player.Add<CharacterController>();
            cc->SetCentre({0, 1, 0});
        });
        h.Step();
    }

    // Walks `perFrame` each frame (with a little gravity) and checks it never passes the wall.
    void Walk(Vec3 perFrame, int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->Move(perFrame + Vec3{0, -0.05f, 0});
            h.Step();
            ASSERT_LE(cc->transform().position().z, 2.0f + 1e-3f) << "through the wall on frame " << i;
            ASSERT_GE(cc->transform().position().y, -1e-3f) << "through the floor on frame " << i;
        }
    }

    Heard heard;
    Harness h;
    CharacterController* cc = nullptr;
    GameObject* zone = nullptr;
};

TEST_F(Walking, SettlesOnTheFloorAndIsGrounded) {
    EXPECT_FALSE(cc->isGrounded());
    Walk({0, 0, 0}, 10);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform().position().y, 0.0f, 0.03f);
    EXPECT_FALSE(cc->Move({0, 0.5f, 0}) & kHitBelow) << "jumping";
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(Walking, StoppedByAWallAndSlidingAlongIt) {
    const uint32_t first = cc->Move({0, 0, 5});
    EXPECT_TRUE(first & kHitSides);
    EXPECT_NEAR(cc->transform().position().z, 2.0f, 0.03f) << "one big move stops at the wall";
    Walk({0, 0, 0.1f}, 20);
    EXPECT_NEAR(cc->transform().position().z, 2.0f, 0.03f);
    // Heading into the wall at 45 degrees keeps the sideways part of the motion.
    Walk({0.1f, 0, 0.1f}, 50);
    EXPECT_NEAR(cc->transform().position().x, 5.0f, 0.1f);
    EXPECT_NEAR(cc->transform().position().z, 2.0f, 0.03f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().x, 0.1f / h.frameTime(), 0.5f);
}

TEST_F(Walking, WalksThroughWhatIsNotOnItsBlockingLayers) {
    // A kinematic box on layer 8 overlapping the walker: off its layers it neither stops nor
    // pushes it; back on them it pushes the walker out.
    GameObject& swarm = h.rt().CreateObject("Swarm");
    swarm.SetLayer(8);
    swarm.transform().SetPosition({0, 1, 0.3f});
    swarm.Add<Body>().SetKinematic(true);
    swarm.Add<BoxCollider>().SetSize({1, 1, 1});
    cc->SetBlockingLayers(~LayerBit(8));
    h.Step();
    Walk({0, 0, 0}, 5);
    EXPECT_NEAR(cc->transform().position().z, 0.0f, 1e-3f);
    Walk({0, 0, 0.1f}, 10);
    EXPECT_NEAR(cc->transform().position().z, 1.0f, 0.03f) << "walked on through the box";
    EXPECT_TRUE(cc->Move({0, 0, 5}) & kHitSides) << "the wall still stops it";

    cc->transform().SetPosition({0, 0, 0});
    cc->SetBlockingLayers(kAllLayers);
    h.Step();
    cc->Move({0, -0.05f, 0});
    EXPECT_LT(cc->transform().position().z, -0.5f) << "pushed out of the box";
}

TEST_F(Walking, TeleportsWhileDisabledAndWalksIntoTriggers) {
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({0, 0, 1}), kMovedFreely);
    EXPECT_NEAR(cc->transform().position().z, 0.0f, 1e-5f) << "a disabled controller does not move";
    cc->transform().SetPosition({0, 0, 6});  // beyond the wall: no sweep stops it
    cc->SetEnabled(true);
    h.Step();
    EXPECT_NEAR(cc->transform().position().z, 6.0f, 1e-5f);

    cc->transform().SetPosition({0, 0, 0});
    h.Step();
    EXPECT_TRUE(heard.empty());
    Walk({-0.1f, 0, 0}, 30);
    EXPECT_EQ(Take(heard), (Heard{"Zone entered Player"})) << "a controller counts as a moving body";
}

}  // namespace
