// Trigger entered/left and contact hooks: who hears them, when, how often and in what order.
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using namespace physics_test;
using testing_support::Harness;

// A trigger zone reaching from -1 to 1 and a rig waiting at x = -5, outside it. The tests move the
// rig in and out and compare what the zone, the ball and the rig hear.
class Triggers : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadFixture([&](Runtime& rt) {
            zone = &MakeBox(rt, "Zone", {0, 0, 0}, {2, 2, 2}, true);
            Listen(*zone, heard);
            // A rig: the body on the root, the collider on a child. Both should hear.
            rig = &rt.CreateObject("Rig");
            rig->transform().SetPosition({-5, 0, 0});
            body = &rig->Add<Body>();
            // Kinematic, so the rig goes where the tests put it and does not fall out of the
            // zone's height between steps.
            body->SetKinematic(true);
            Listen(*rig, heard);
            ball = &MakeBall(rt, "Ball", {-5, 0, 0}, 0.25f, false, &rig->transform());
            Listen(*ball, heard);
        });
        h.Step();
    }

    // Declared before the harness, so it is destroyed after it: the listeners hold a pointer to
    // this vector for as long as the runtime lives.
    Heard heard;
    Harness h;
    GameObject* zone = nullptr;
    GameObject* rig = nullptr;
    GameObject* ball = nullptr;
    Body* body = nullptr;
};

TEST_F(Triggers, EnterStayLeaveAndTheRigHearsItsChildCollider) {
    EXPECT_TRUE(heard.empty());
    body->MoveTo({0, 0, 0});
    h.Step();
    // One pair gives three hooks. The zone hears the ball once, then the collider's own object
    // hears the zone, then the object that carries the body.
    EXPECT_EQ(Take(heard), (Heard{"Zone entered Ball", "Ball entered Zone", "Rig entered Zone"}));
    h.Step(5);
    EXPECT_TRUE(heard.empty()) << "staying inside is not news";
    // The ball now spans 0.25 to 0.75, still wholly inside the zone, so the pair carries on
    // unchanged.
    body->MoveTo({0.5f, 0, 0});
    h.Step();
    EXPECT_TRUE(heard.empty()) << "moving about inside is not news either";
    body->MoveTo({5, 0, 0});
    h.Step();
    EXPECT_EQ(Take(heard), (Heard{"Zone left Ball", "Ball left Zone", "Rig left Zone"}));
}

TEST_F(Triggers, SwitchingOffLeavesAtOnceAndSwitchingOnEntersAgain) {
    // Code moves the rig in (no MoveTo): the body follows its transform.
    rig->transform().SetPosition({0, 0, 0});
    h.Step();
    ASSERT_EQ(Take(heard).size(), 3u);

    // The ball's collider goes first, so its own listener is still on to hear it.
    ball->SetActive(false);
    // No step comes between the switch and this check: leaving is told during SetActive itself.
    // Entering, below, is found by the next step.
    EXPECT_EQ(Take(heard), (Heard{"Zone left Ball", "Ball left Zone", "Rig left Zone"}));
    h.Step(3);
    EXPECT_TRUE(heard.empty());
    ball->SetActive(true);
    h.Step();
    EXPECT_EQ(Take(heard), (Heard{"Zone entered Ball", "Ball entered Zone", "Rig entered Zone"}));

    // Switching off the component alone must do the same as switching off its whole object.
    ball->Get<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Take(heard), (Heard{"Zone left Ball", "Ball left Zone", "Rig left Zone"}));
    ball->Get<SphereCollider>()->SetEnabled(true);
    // The ball's collider is on again but no step has run, so there is no pair yet and nothing for
    // the zone to leave.
    zone->SetActive(false);
    EXPECT_TRUE(heard.empty()) << "the ball had not entered again yet";
    h.Step();
    EXPECT_TRUE(heard.empty());
    zone->SetActive(true);
    h.Step();
    EXPECT_EQ(Take(heard), (Heard{"Zone entered Ball", "Ball entered Zone", "Rig entered Zone"}));
    // The zone itself switched off with the ball inside: the ball and its rig hear it go.
    zone->SetActive(false);
    EXPECT_EQ(Take(heard), (Heard{"Zone left Ball", "Ball left Zone", "Rig left Zone"}));
    zone->SetActive(true);
    h.Step();
    EXPECT_EQ(Take(heard), (Heard{"Zone entered Ball", "Ball entered Zone", "Rig entered Zone"}));
    h.rt().Remove(*rig);
    h.Step();
    // The zone and the ball hear the parting, but the removed rig's own listener is not expected
    // to.
    EXPECT_EQ(Take(heard), (Heard{"Zone left Ball", "Ball left Zone"})) << "a removed rig leaves too";
}

// Every trigger shape against every moving shape, a hair apart and a hair overlapping. Each is
// 1 across (zones 2) along x, so they meet with their centres 1.5 apart.
TEST(TriggerShapes, EnterExactlyWhenTheyOverlap) {
    enum Kind { kBox, kBall, kCapsule };
    // Makes a shape that reaches `half` from its centre along x, whatever its kind, so that one
    // set of positions serves all nine pairs. The capsule is six halves tall and two across, which
    // keeps its straight side, not a cap, turned to the other shape.
    auto add = [](GameObject& o, Kind k, float half, bool trigger) -> Collider& {
        Collider* c = nullptr;
        if (k == kBox) {
            auto& box = o.Add<BoxCollider>();
            box.SetSize({2 * half, 2 * half, 2 * half});
            c = &box;
        } else if (k == kBall) {
            auto& ball = o.Add<SphereCollider>();
            ball.SetRadius(half);
            c = &ball;
        } else {
            auto& capsule = o.Add<CapsuleCollider>();
            capsule.SetRadius(half);
            capsule.SetHeight(6 * half);
            c = &capsule;
        }
        c->SetTrigger(trigger);
        return *c;
    };
    // Each pair gets its own runtime, so nothing carries over from the pair before. The enum
    // values appear as 0, 1 and 2 in the failure messages.
    for (Kind zoneKind : {kBox, kBall, kCapsule})
        for (Kind moverKind : {kBox, kBall, kCapsule}) {
            Heard heard;
            Harness h;
            GameObject* mover = nullptr;
            h.LoadFixture([&](Runtime& rt) {
                auto& zone = rt.CreateObject("Zone");
                add(zone, zoneKind, 1.0f, true);
                Listen(zone, heard);
                mover = &rt.CreateObject("Mover");
                mover->transform().SetPosition({5, 0, 0});
                add(*mover, moverKind, 0.5f, false);
                mover->Add<Body>().SetKinematic(true);
            });
            h.Step();
            // The halves add up to 1 + 0.5 = 1.5, so 1.55 leaves a gap of 0.05 and 1.45 below
            // gives an overlap of 0.05. Shapes padded by more than the gap would enter too early.
            mover->transform().SetPosition({1.55f, 0, 0});
            h.Step();
            EXPECT_TRUE(heard.empty()) << "zone " << zoneKind << ", mover " << moverKind << ": apart";
            mover->transform().SetPosition({1.45f, 0, 0});
            h.Step();
            // The mover has no listener, so the zone's sentence is the whole record.
            EXPECT_EQ(Take(heard), (Heard{"Zone entered Mover"})) << "zone " << zoneKind << ", mover " << moverKind;
            // With the centres together the mover's surface can be far from the zone's. That must
            // neither count as leaving nor enter a second time.
            mover->transform().SetPosition({0, 0, 0});
            h.Step();
            EXPECT_TRUE(heard.empty()) << "deep inside is still inside";
            // Leaves on the far side in a single move, with the same gap of 0.05.
            mover->transform().SetPosition({-1.55f, 0, 0});
            h.Step();
            EXPECT_EQ(Take(heard), (Heard{"Zone left Mover"})) << "zone " << zoneKind << ", mover " << moverKind;
        }
}

// The other way round: a trigger riding on a body (kinematic or not) against solid scenery,
// a mesh wall included. Between steps such a trigger rests, yet it must still be heard.
TEST(TriggerShapes, ATriggerOnABodyHearsStaticScenery) {
    for (bool mesh : {false, true})
        for (bool kinematic : {true, false}) {
            Heard heard;
            Harness h;
            GameObject* mover = nullptr;
            // The mesh is a flat square, so it has no thickness to allow for.
            const float half = mesh ? 0.0f : 0.1f;  // the wall's half thickness along x
            h.LoadFixture([&](Runtime& rt) {
                if (mesh) {
                    auto wall = std::make_shared<CollisionMesh>();
                    wall->vertices = {{0, -2, -2}, {0, 2, -2}, {0, 2, 2}, {0, -2, 2}};
                    wall->indices = {0, 1, 2, 0, 2, 3};
                    auto& o = rt.CreateObject("Wall");
                    o.Add<MeshCollider>().SetMesh(wall);
                    Listen(o, heard);
                } else {
                    Listen(MakeBox(rt, "Wall", {0, 0, 0}, {2 * half, 4, 4}), heard);
                }
                mover = &MakeBall(rt, "Mover", {-5, 0, 0}, 0.5f, true);
                auto& body = mover->Add<Body>();
                body.SetKinematic(kinematic);
                // Keeps the non-kinematic mover at the height it is put at, so both kinds of body
                // go through the same positions.
                body.SetUseGravity(false);
            });
            h.Step();
            // The ball's radius is 0.5, so this leaves a gap of 0.1 and the next move overlaps by
            // 0.1. For the box wall the centres are at -0.7 and -0.5, for the mesh at -0.6 and
            // -0.4.
            mover->transform().SetPosition({-(half + 0.6f), 0, 0});
            h.Step();
            EXPECT_TRUE(heard.empty()) << "mesh " << mesh << ", kinematic " << kinematic << ": apart";
            mover->transform().SetPosition({-(half + 0.4f), 0, 0});
            // Three steps while overlapping: the wall must hear the trigger, and hear it once, not
            // again on each step.
            h.Step(3);
            EXPECT_EQ(Take(heard), (Heard{"Wall entered Mover"})) << "mesh " << mesh << ", kinematic " << kinematic;
            mover->transform().SetPosition({-5, 0, 0});
            h.Step();
            EXPECT_EQ(Take(heard), (Heard{"Wall left Mover"})) << "mesh " << mesh << ", kinematic " << kinematic;
        }
}

TEST(Teardown, TearingTheRuntimeDownTellsNobody) {
    // Lives outside the inner scope, so a hook that ran while the harness was being destroyed
    // would still be written here and seen.
    Heard heard;
    {
        Harness h;
        h.LoadFixture([&](Runtime& rt) {
            Listen(MakeBox(rt, "Zone", {0, 0, 0}, {2, 2, 2}, true), heard);
            auto& ball = MakeBall(rt, "Ball", {0, 0, 0}, 0.25f);
            ball.Add<Body>().SetKinematic(true);
            Listen(ball, heard);
        });
        h.Step();
        // Makes sure that the ball really is inside the zone. Without that pair the silence after
        // teardown would prove nothing.
        EXPECT_EQ(Take(heard).size(), 2u);
    }
    EXPECT_TRUE(heard.empty()) << "games must not run their trigger code while everything is being destroyed";
}

TEST(TouchOrder, SamePairsInCreationOrderEveryRun) {
    // Builds a whole new runtime on each call, so comparing two results shows whether the order
    // depends on anything but the scene.
    auto run = [] {
        Heard heard;
        Harness h;
        h.LoadFixture([&](Runtime& rt) {
            auto& zone = MakeBox(rt, "Zone", {0, 0, 0}, {4, 4, 4}, true);
            Listen(zone, heard);
            // Made out of order of position and name, moved in together.
            for (const char* name : {"C", "A", "D", "B"}) {
                // All four start on the same spot, outside the zone. Being kinematic, they do not
                // push one another away.
                auto& o = MakeBall(rt, name, {10, 0, 0}, 0.25f);
                o.Add<Body>().SetKinematic(true);
            }
        });
        h.Step();
        // Places the balls at -1.5, -0.5, 0.5 and 1.5, all inside the zone's reach of 2 and too
        // far apart to touch each other. They are moved in name order, which differs from the
        // creation order expected below.
        float x = -1.5f;
        for (const char* name : {"A", "B", "C", "D"}) {
            h.rt().Find(name)->transform().SetPosition({x, 0, 0});
            x += 1.0f;
        }
        h.Step();
        return heard;
    };
    const Heard first = run();
    EXPECT_EQ(first, (Heard{"Zone entered C", "Zone entered A", "Zone entered D", "Zone entered B"}));
    EXPECT_EQ(run(), first);
}

TEST(Contacts, OncePerTouchWithWhereAndHowHard) {
    for (bool crate : {false, true}) {  // a ball touches at a point, a crate at four corners
        Heard heard;
        Harness h;
        Listener* ground = nullptr;
        Body* body = nullptr;
        h.LoadFixture([&](Runtime& rt) {
            ground = &Listen(MakeBox(rt, "Ground", {0, -0.5f, 0}, {20, 1, 20}), heard);
            // The crate is called Ball as well, so the same expected sentences fit both rounds.
            // Both shapes reach 0.5 below their centre and so fall equally far.
            auto& o = crate ? MakeBox(rt, "Ball", {0, 2, 0}, {1, 1, 1}) : MakeBall(rt, "Ball", {0, 2, 0}, 0.5f);
            body = &o.Add<Body>();
            Listen(o, heard);
        });
        h.StepSeconds(3.0f);
        EXPECT_EQ(Take(heard), (Heard{"Ground touched Ball", "Ball touched Ground"})) << "crate " << crate;
        // The crate's four corners still make one contact, since a touch is counted per pair of
        // colliders.
        ASSERT_EQ(ground->contacts.size(), 1u);
        // Refers into the listener's vector, which the next touch adds to and may move. Read it
        // before stepping again.
        const Contact& c = ground->contacts[0];
        EXPECT_EQ(c.other, body->gameObject().Get<Collider>());
        // The ground's top is at -0.5 + 0.5 = 0.
        EXPECT_NEAR(c.point.y, 0.0f, 0.05f);
        EXPECT_NEAR(c.normal.y, -1.0f, 1e-3f) << "for the ground, away from what fell on it";
        // Dropped from 1.5 above its resting height: about sqrt(2 * 9.81 * 1.5) = 5.4 downwards.
        EXPECT_NEAR(c.relativeVelocity.y, -5.4f, 0.4f);

        // Lifting the body by code ends the touch, so the fall that follows is a new one and is
        // told again.
        body->transform().SetPosition({0, 3, 0});
        h.StepSeconds(3.0f);
        EXPECT_EQ(Take(heard), (Heard{"Ground touched Ball", "Ball touched Ground"})) << "a new touch after leaving";
    }
}

// A bullet at 100 units/s moves 2 units a step; the enemy is 0.1 thick.
TEST(Contacts, FastBulletHittingAThinEnemyIsReported) {
    struct Case {
        bool bulletTrigger;
        bool enemyTrigger;
        const char* expected;
    };
    // With a trigger on either side the enemy hears an entry; with both solid it hears a contact.
    const Case cases[] = {
        {false, false, "Enemy touched Bullet"},
        {false, true, "Enemy entered Bullet"},
        {true, false, "Enemy entered Bullet"},
    };
    for (const Case& c : cases) {
        // Whole steps take the bullet's centre from -2 to 0 with offset 0, from -0.7 to 1.3 with
        // 0.7, and from -1.3 to 0.7 with 1.3. The two overlap while the centre is within 0.1 of
        // the enemy's, so with the last two offsets no step would end in an overlap and the
        // crossing itself must be noticed.
        for (float offset : {0.0f, 0.7f, 1.3f}) {  // where in a step the bullet reaches the enemy
            Heard heard;
            Harness h;
            Body* bullet = nullptr;
            h.LoadFixture([&](Runtime& rt) {
                Listen(MakeBox(rt, "Enemy", {0, 1, 0}, {0.1f, 2, 2}, c.enemyTrigger), heard);
                auto& o = MakeBall(rt, "Bullet", {-10.0f - offset, 1, 0}, 0.05f, c.bulletTrigger);
                bullet = &o.Add<Body>();
                bullet->SetUseGravity(false);
                bullet->SetMass(0.01f);
                bullet->SetVelocity({100, 0, 0});
            });
            // Twenty steps are 40 units of free flight, which takes a bullet that is not stopped
            // to about x = 30.
            h.Step(20);
            ASSERT_FALSE(heard.empty()) << "bullet trigger " << c.bulletTrigger << ", enemy trigger " << c.enemyTrigger
                                        << ", offset " << offset;
            EXPECT_EQ(heard.front(), c.expected);
            // One crossing is one hook, even when a step ends inside the enemy.
            EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(c.expected)), 1);
            if (!c.bulletTrigger && !c.enemyTrigger) {
                EXPECT_LT(bullet->transform().position().x, 0.0f) << "stopped";
            }
            if (c.bulletTrigger) {
                EXPECT_GT(bullet->transform().position().x, 10.0f) << "a trigger passes through";
            }
        }
    }
}

// Neither object has a body. The boxes overlap from the start, and still do after the zone is
// moved to span 0 to 2, so silence here does not come from distance.
TEST(Contacts, TwoStaticCollidersNeverReport) {
    Heard heard;
    Harness h;
    h.LoadFixture([&](Runtime& rt) {
        Listen(MakeBox(rt, "Wall", {0, 0, 0}, {2, 2, 2}), heard);
        Listen(MakeBox(rt, "Zone", {0.5f, 0, 0}, {2, 2, 2}, true), heard);
    });
    h.Step(5);
    h.rt().Find("Zone")->transform().SetPosition({1, 0, 0});
    h.Step(5);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
