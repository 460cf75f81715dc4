// Rays against colliders (first hit, every hit, layer masks, triggers) and against planes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using namespace physics_test;
using testing_support::Harness;

// Along +x from the origin: A (layer 0) at 2, trigger T (layer 2) at 3, B (layer 3) at 4, a rig with a
// child hand (layer 5) at 6, a mesh wall (layer 0) at 8 and a capsule lying across the ray at 10.
// Each is 1 wide.
class Rays : public ::testing::Test {
protected:
    // Everything but the rig lies on the x axis, so the expected distances are a centre's x less
    // half its width: 1.5 for A, 2.5 for T, 3.5 for B.
    void SetUp() override {
        h.LoadFixture([](Runtime& rt) {
            MakeBox(rt, "A", {2, 0, 0}, {1, 1, 1});
            MakeBox(rt, "T", {3, 0, 0}, {1, 1, 1}, true).SetLayer(2);
            MakeBox(rt, "B", {4, 0, 0}, {1, 1, 1}).SetLayer(3);
            auto& rig = rt.CreateObject("Rig");
            rig.transform().SetPosition({6, 5, 0});
            auto& body = rig.Add<Body>();
            // Kinematic, so gravity does not pull the rig, and the hand with it, off the ray
            // during the step below.
            body.SetKinematic(true);
            MakeBall(rt, "Hand", {6, 0, 0}, 0.5f, false, &rig.transform()).SetLayer(5);
            auto mesh = std::make_shared<CollisionMesh>();
            // A flat square in the local x = 0 plane, two triangles sharing the edge from 0 to 2.
            // With no thickness it is hit at exactly 8.
            mesh->vertices = {{0, -2, -2}, {0, 2, -2}, {0, 2, 2}, {0, -2, 2}};
            mesh->indices = {0, 1, 2, 0, 2, 3};
            auto& wall = rt.CreateObject("Wall");
            wall.transform().SetPosition({8, 0, 0});
            wall.Add<MeshCollider>().SetMesh(mesh);
            auto& log = rt.CreateObject("Log");
            log.transform().SetPosition({10, 0, 0});
            auto& capsule = log.Add<CapsuleCollider>();
            // Turns the capsule's axis away from the ray, which then meets the round side at 10 -
            // 0.5 = 9.5.
            capsule.SetDirection(2);
            capsule.SetHeight(3.0f);
        });
        // Rays see things where the last step or sync left them, so one step runs before a test
        // casts.
        h.Step();
    }

    // Gives a miss a name of its own, "-", so that hits and misses fit in the same table of
    // expected strings.
    std::string FirstHit(uint32_t mask, bool triggers = false, float maxDistance = 100.0f) {
        RayHit hit;
        if (!Physics::CastRay({0, 0, 0}, {1, 0, 0}, maxDistance, mask, hit, triggers)) return "-";
        return hit.object->name();
    }

    Harness h;
};

TEST_F(Rays, FirstHitHonoursMasksTriggersAndDistance) {
    struct Case {
        uint32_t mask;
        bool triggers;
        float maxDistance;
        const char* expected;
    };
    // Without layer 0, A and the wall drop out: B at 3.5 comes first, unless triggers count, and
    // then T at 2.5 does.
    const Case cases[] = {
        {kAllLayers, false, 100.0f, "A"},
        {kAllLayers, false, 1.0f, "-"},  // A begins at 1.5
        {~LayerBit(0), false, 100.0f, "B"},
        {~LayerBit(0), true, 100.0f, "T"},
        {LayerBit(5), false, 100.0f, "Hand"},
        {LayerBit(0), false, 100.0f, "A"},
        {LayerBit(7), true, 100.0f, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstHit(c.mask, c.triggers, c.maxDistance), c.expected) << "mask " << std::hex << c.mask;

    RayHit hit;
    // The distance is in world units, not in multiples of the direction: with a direction of
    // length 2 it is still 1.5, not 0.75.
    ASSERT_TRUE(Physics::CastRay({0, 0, 0}, {2, 0, 0}, 100.0f, kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f) << "the direction need not be unit length";
    EXPECT_NEAR(Distance(hit.point, Vec3{1.5f, 0, 0}), 0.0f, 1e-3f);
    EXPECT_NEAR(Distance(hit.normal, Vec3{-1, 0, 0}), 0.0f, 1e-3f);
    EXPECT_EQ(hit.collider, h.rt().Find("A")->Get<BoxCollider>());
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {0, 0, 0}, 100.0f, kAllLayers, hit)) << "no direction, no hit";
    // The ray starts at A's centre. T would come next, but triggers are left out unless asked for,
    // so B is the answer.
    ASSERT_TRUE(Physics::CastRay({2, 0, 0}, {1, 0, 0}, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.object->name(), "B") << "a ray from inside A does not see A";
}

TEST_F(Rays, AllHitsNearestFirstOncePerCollider) {
    std::vector<RayHit> hits;
    ASSERT_EQ(Physics::CastRayAll({0, 0, 0}, {1, 0, 0}, std::numeric_limits<float>::infinity(), kAllLayers, hits, true),
              6);
    std::vector<std::string> names;
    for (const RayHit& hit : hits) names.push_back(hit.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "T", "B", "Hand", "Wall", "Log"}));
    for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    EXPECT_NEAR(hits[3].distance, 5.5f, 1e-3f) << "the hand rides on the rig but is hit where it is";
    EXPECT_NEAR(hits[4].distance, 8.0f, 1e-3f);
    EXPECT_NEAR(hits[5].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(Distance(hits[5].normal, Vec3{-1, 0, 0}), 0.0f, 1e-3f);

    // The mask lets T's layer through, but triggers are not asked for, and the log at 9.5 lies
    // beyond the length of 9.
    EXPECT_EQ(Physics::CastRayAll({0, 0, 0}, {1, 0, 0}, 9.0f, LayerBit(0) | LayerBit(2), hits), 2) << "A and the wall";
    // Starts past the log, which ends at 10.5. The vector still holds the two hits from the call
    // above and must come back empty.
    EXPECT_EQ(Physics::CastRayAll({11, 0, 0}, {1, 0, 0}, 100.0f, kAllLayers, hits), 0);
    EXPECT_TRUE(hits.empty());
}

TEST_F(Rays, SeeWhereTheLastStepLeftThings) {
    h.rt().Find("A")->transform().SetPosition({2, 10, 0});
    EXPECT_EQ(FirstHit(kAllLayers), "A") << "not moved for physics until the next step";
    // Hands the moved transforms to physics without running a step, so A is now out of the ray's
    // way.
    Physics::SyncTransforms();
    EXPECT_EQ(FirstHit(kAllLayers), "B");
    // The rig moved by code drags its hand along at the next step.
    h.rt().Find("Rig")->transform().SetPosition({6, 10, 0});
    // Rig and hand both rise by 5, which puts the hand's centre at y = 5, far above the ray.
    h.Step();
    EXPECT_EQ(FirstHit(LayerBit(5)), "-");
}

TEST(Plane, RaycastFromEitherSide) {
    // A plane facing up through y = 2.
    const Plane floor({0, 1, 0}, Vec3{0, 2, 0});
    struct Case {
        Vec3 origin, direction;
        bool hits;
        float enter;
    };
    // The distance is signed and is filled in on a miss too: -3 for a plane behind, 0 for a
    // parallel ray. The last ray drops 2 while moving 2 sideways, so it travels 2 * sqrt(2),
    // measured along a unit direction.
    const Case cases[] = {
        {{0, 5, 0}, {0, -1, 0}, true, 3.0f},
        {{0, -1, 0}, {0, 1, 0}, true, 3.0f},  // from below
        {{0, 5, 0}, {0, 1, 0}, false, -3.0f},  // plane behind
        {{0, 5, 0}, {1, 0, 0}, false, 0.0f},   // parallel
        {{0, 4, 0}, {1, -1, 0}, true, 2.0f * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        // A value that no case expects, so a Raycast that leaves it unwritten on a miss fails the
        // check.
        float enter = 99.0f;
        EXPECT_EQ(floor.Raycast(Ray(c.origin, c.direction), enter), c.hits) << c.origin << " " << c.direction;
        EXPECT_NEAR(enter, c.enter, 1e-5f);
    }
    // The point's height of 7 less the plane's 2. The point below, at y = 1, is on the side the
    // normal points away from.
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({3, 7, 1}), 5.0f);
    EXPECT_FALSE(floor.GetSide({0, 1, 0}));
}

TEST(Physics, NoWorldMeansNoHits) {
    Harness h;
    h.LoadFixture([](Runtime&) {});
    RayHit hit;
    EXPECT_FALSE(Physics::CastRay({0, 0, 0}, {1, 0, 0}, 10.0f, kAllLayers, hit));
}

}  // namespace
