// Bodies under gravity, forces and impulses, and the two-way link between a body and its transform.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using namespace physics_test;
using testing_support::Harness;

TEST(Body, FallsOntoTheGroundAndComesToRestOnIt) {
    Harness h;
    Body* body = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        // The ground's top is y = 0 and the crate is 1 high, so its centre should come to rest at
        // 0.5.
        MakeBox(rt, "Ground", {0, -0.5f, 0}, {20, 1, 20});
        body = &MakeBox(rt, "Crate", {0, 4, 0}, {1, 1, 1}).Add<Body>();
    });
    h.StepSeconds(1.0f);
    EXPECT_LT(body->transform().position().y, 3.0f) << "it falls";
    h.StepSeconds(4.0f);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f) << "and lies on the ground, not in it";
    EXPECT_NEAR(body->velocity().Length(), 0.0f, 1e-3f);
    EXPECT_TRUE(body->isSleeping()) << "a body at rest stops costing steps";
    EXPECT_NEAR(body->transform().up().y, 1.0f, 1e-3f) << "a box dropped flat stays flat";
}

TEST(Body, ForceOverOneStepAndImpulseAtOnce) {
    struct Case {
        ForceMode mode;
        float mass;
        Vec3 push;
        Vec3 expectedAfterStep;
    };
    const Case cases[] = {
        {ForceMode::Force, 2.0f, {10, 0, 0}, {0.1f, 0, 0}},      // 10 * 0.02 / 2
        {ForceMode::Force, 0.5f, {0, 5, -5}, {0, 0.2f, -0.2f}},  // 5 * 0.02 / 0.5
        {ForceMode::Impulse, 2.0f, {10, 0, 0}, {5, 0, 0}},       // 10 / 2
        {ForceMode::Impulse, 0.5f, {0, 1, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so velocity from one push cannot carry over into the next.
        Harness h;
        Body* body = nullptr;
        h.LoadFixture([&](Runtime& rt) {
            body = &MakeBall(rt, "Ball", {0, 10, 0}, 0.5f).Add<Body>();
            body->SetMass(c.mass);
            // Without gravity the push is the only source of velocity, which lets the checks use a
            // tolerance of 1e-5.
            body->SetUseGravity(false);
        });
        h.Step();
        body->AddForce(c.push, c.mode);
        if (c.mode == ForceMode::Impulse)
            EXPECT_NEAR(Distance(body->velocity(), c.expectedAfterStep), 0.0f, 1e-5f) << "an impulse acts at once";
        else
            EXPECT_NEAR(body->velocity().Length(), 0.0f, 1e-6f) << "a force waits for the step";
        // The expected values assume that one Step runs exactly one physics step of 0.02 seconds;
        // two would double the result of a force.
        h.Step();
        EXPECT_NEAR(Distance(body->velocity(), c.expectedAfterStep), 0.0f, 1e-5f)
            << "mass " << c.mass << ", push " << c.push;
        h.Step();
        // A force that stayed on would show here as a doubled velocity, 0.2 instead of 0.1 in the
        // first case. An impulse has to keep its speed as well, so no damping may act by default.
        EXPECT_NEAR(Distance(body->velocity(), c.expectedAfterStep), 0.0f, 1e-5f) << "a force lasts one step only";
    }
}

TEST(Body, FollowsItsTransformWhenCodeMovesItAndTheTransformFollowsTheBody) {
    Harness h;
    Body* body = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        MakeBox(rt, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        body = &MakeBox(rt, "Crate", {0, 0.5f, 0}, {1, 1, 1}).Add<Body>();
    });
    h.StepSeconds(3.0f);
    // Asserted because the teleport below tests waking, which means nothing if the crate is still
    // awake.
    ASSERT_TRUE(body->isSleeping());
    // Teleport a sleeping body up and to the side: it must wake, start there and fall.
    body->transform().SetPosition({5, 3, 0});
    h.Step();
    EXPECT_NEAR(body->transform().position().x, 5.0f, 1e-4f);
    EXPECT_GT(body->transform().position().y, 2.9f);
    // Downward speed after a single step shows that the body woke; a changed position alone could
    // come from the transform.
    EXPECT_LT(body->velocity().y, 0.0f);
    h.StepSeconds(2.0f);
    EXPECT_NEAR(body->transform().position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);

    body->SetVelocity({2, 0, 0});
    // Called before any step, so the speed of 2 set just above must never move the crate.
    body->SetVelocityZero();
    h.StepSeconds(0.5f);
    EXPECT_NEAR(body->transform().position().x, 5.0f, 1e-3f) << "zeroed velocity stays zero";
}

TEST(Body, SwitchingKinematicKeepsWhereCodePutItInTheSameStep) {
    Harness h;
    Body* body = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        body = &MakeBox(rt, "Rig", {0, 5, 0}, {1, 1, 1}).Add<Body>();
    });
    h.StepSeconds(0.5f);
    // A fall frozen and the rig put back above the path, as a paid resume does.
    body->SetKinematic(true);
    // Set with no step since the switch, while the body was in mid-fall. The next step must take
    // this position and not write the body's old one back over it.
    body->transform().SetPosition({-4, 4, 6});
    h.Step();
    EXPECT_EQ(body->transform().position(), (Vec3{-4, 4, 6}));
    body->SetKinematic(false);
    body->transform().SetPosition({2, 8, 0});
    h.Step();
    EXPECT_NEAR(body->transform().position().x, 2.0f, 1e-4f);
    // Falling again, but one step of gravity from rest takes off far less than 0.1.
    EXPECT_GT(body->transform().position().y, 7.9f);
}

TEST(Body, ChildCollidersRideOnTheirParentsBody) {
    Harness h;
    Body* rig = nullptr;
    GameObject* hand = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        MakeBox(rt, "Ground", {0, -0.5f, 0}, {20, 1, 20});
        auto& root = rt.CreateObject("Rig");
        root.transform().SetPosition({0, 3, 0});
        rig = &root.Add<Body>();
        // The rig ends up resting on the hand, 1 unit to the side of its centre, and would tip
        // over if it were free to turn.
        rig->SetLockRotation(true);
        MakeBox(rt, "Torso", {0, 3, 0}, {1, 1, 1}, false, &root.transform());
        hand = &MakeBall(rt, "Hand", {1, 2.5f, 0}, 0.25f, false, &root.transform());
    });
    h.StepSeconds(3.0f);
    // The torso's bottom (0.5 below the root) lands on the ground; the hand hangs 0.5 below the
    // root's centre with radius 0.25, so it lands first only if it is not part of the rig.
    EXPECT_NEAR(rig->transform().position().y, 0.75f, 0.05f) << "the hand is the lowest point of the rig";
    // The hand's centre is 0.5 below the root, so with the root at 0.75 it sits at 0.25, exactly
    // its radius above the ground.
    EXPECT_NEAR(hand->transform().position().y, 0.25f, 0.05f);
    // The collider's own object has no Body, so the answer has to come from the parent.
    EXPECT_EQ(hand->Get<SphereCollider>()->attachedBody(), rig);
}

TEST(Body, KinematicBodyMovesOnlyWhenToldAndPushesOthers) {
    Harness h;
    Body* pusher = nullptr;
    Body* crate = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        MakeBox(rt, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        pusher = &MakeBox(rt, "Pusher", {-3, 0.5f, 0}, {1, 1, 1}).Add<Body>();
        pusher->SetKinematic(true);
        crate = &MakeBox(rt, "Crate", {0, 0.5f, 0}, {1, 1, 1}).Add<Body>();
    });
    h.StepSeconds(1.0f);
    EXPECT_NEAR(pusher->transform().position().x, -3.0f, 1e-5f) << "gravity does not move it";
    for (int i = 0; i < 100; ++i) {
        // Each target starts from the position actually reached, so any shortfall would add up. A
        // hundred moves of 0.04 make 4, taking the pusher from -3 to 1.
        pusher->MoveTo(pusher->transform().position() + Vec3{0.04f, 0, 0});
        h.Step();
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-3f);
    // The pusher's front face ends at 1.5. A crate 1 wide ahead of it has its centre near 2 or
    // beyond, so this bound leaves room for slight overlap.
    EXPECT_GT(crate->transform().position().x, 1.5f) << "the crate was pushed ahead of it";
}

}  // namespace
