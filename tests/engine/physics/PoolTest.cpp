// Pooled objects: a body or collider switched off keeps its physics for its return, and then
// behaves exactly as a freshly made one would, even when it was changed while off. And resting
// bodies, whose touches are carried from step to step, still hear every new touch.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixtures.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using namespace physics_test;
using testing_support::Harness;

constexpr int kShotLayer = 9;

// What a shot is made of; a pooled one is made as `before` and changed into `after` while off.
struct ShotShape {
    Vec3 size{0.3f, 0.3f, 0.3f};
    bool trigger = false;
    Vec3 offset;  // the box on a child of the body's object, this far from it
};

struct Shot {
    GameObject* root = nullptr;
    BoxCollider* box = nullptr;
};

Shot MakeShot(Runtime& rt, const ShotShape& s, Heard& heard) {
    Shot shot;
    shot.root = &rt.CreateObject("Shot");
    shot.root->SetLayer(kShotLayer);
    auto& body = shot.root->Add<Body>();
    body.SetUseGravity(false);
    GameObject& holder = s.offset.EqualsZero() ? *shot.root : rt.CreateObject("Part", &shot.root->transform());
    holder.SetLayer(kShotLayer);
    holder.transform().SetLocalPosition(s.offset);
    shot.box = &holder.Add<BoxCollider>();
    Listen(holder, heard);
    return shot;
}

void Shape(Shot& shot, const ShotShape& s) {
    shot.box->SetSize(s.size);
    shot.box->SetTrigger(s.trigger);
    shot.box->transform().SetLocalPosition(s.offset.EqualsZero() ? shot.box->transform().localPosition() : s.offset);
}

// What a flight at a wall gives: each hook heard with the step it came in, where the shot ended,
// and what the ray aimed at the shot's layer saw before it left.
struct Flight {
    std::vector<std::string> heard;
    std::vector<Contact> contacts;
    Vec3 end;
    bool seenOnItsLayer = false;
    bool seenOnOthers = false;

    void ExpectSameAs(const Flight& fresh, const std::string& what) const {
        EXPECT_EQ(heard, fresh.heard) << what;
        EXPECT_EQ(end, fresh.end) << what;
        EXPECT_EQ(seenOnItsLayer, fresh.seenOnItsLayer) << what;
        EXPECT_EQ(seenOnOthers, fresh.seenOnOthers) << what;
        ASSERT_EQ(contacts.size(), fresh.contacts.size()) << what;
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            EXPECT_EQ(contacts[i].point, fresh.contacts[i].point) << what;
            EXPECT_EQ(contacts[i].normal, fresh.contacts[i].normal) << what;
            EXPECT_EQ(contacts[i].relativeVelocity, fresh.contacts[i].relativeVelocity) << what;
        }
    }
};

Flight Fly(Harness& h, Shot& shot, Heard& heard, Listener& wall) {
    Flight f;
    shot.root->transform().SetPositionAndRotation({-6, 1, 0}, Quat::Identity());
    shot.root->Get<Body>()->SetVelocityZero();
    shot.root->Get<Body>()->SetVelocity({20, 0, 0});
    RayHit hit;
    Physics::SyncTransforms();
    f.seenOnItsLayer = Physics::CastRay({-6, 10, 0}, Vec3::Down(), 20, LayerBit(kShotLayer), hit, true) &&
                       hit.collider == shot.box;
    f.seenOnOthers = Physics::CastRay({-6, 10, 0}, Vec3::Down(), 20, ~LayerBit(kShotLayer), hit, true);
    heard.clear();
    wall.contacts.clear();
    for (int step = 0; step < 40; ++step) {
        h.Step();
        for (const std::string& s : Take(heard)) f.heard.push_back(std::to_string(step) + " " + s);
    }
    f.contacts = wall.contacts;
    f.end = shot.root->transform().position();
    return f;
}

Listener& MakeWall(Runtime& rt, Heard& heard) { return Listen(MakeBox(rt, "Wall", {0, 1, 0}, {0.5f, 4, 4}), heard); }

// A shot of that shape made on the spot and flown at the wall: what a pooled one must match.
Flight FreshFlight(const ShotShape& shape) {
    Heard heard;
    Harness h;
    Listener* wall = nullptr;
    Shot shot;
    h.LoadFixture([&](Runtime& rt) {
        wall = &MakeWall(rt, heard);
        shot = MakeShot(rt, shape, heard);
        Shape(shot, shape);
    });
    return Fly(h, shot, heard, *wall);
}

TEST(Pool, AShotSwitchedOffAndOnFliesAsAFreshOne) {
    struct Case {
        const char* name;
        ShotShape before, after;
        bool wholeObject;  // switched off as an object, or by its components
    };
    const Vec3 small{0.3f, 0.3f, 0.3f};
    const ShotShape plain, big{{0.8f, 0.8f, 0.8f}, false, {}}, zone{small, true, {}}, offset{small, false, {0, 0.5f, 0}},
        moved{small, false, {0, -0.5f, 0}};
    const Case cases[] = {
        {"unchanged", plain, plain, true},
        {"unchanged, by its components", plain, plain, false},
        {"a trigger, unchanged", zone, zone, true},
        {"on a child, unchanged", offset, offset, true},
        {"grown while off", plain, big, true},
        {"made a trigger while off", plain, zone, false},
        {"made solid while off", zone, plain, true},
        {"its child moved while off", offset, moved, true},
    };
    for (const Case& c : cases) {
        const Flight fresh = FreshFlight(c.after);
        Heard heard;
        Harness h;
        Listener* wall = nullptr;
        Shot shot;
        h.LoadFixture([&](Runtime& rt) {
            wall = &MakeWall(rt, heard);
            shot = MakeShot(rt, c.before, heard);
            Shape(shot, c.before);
        });
        Fly(h, shot, heard, *wall);
        for (int round = 0; round < 2; ++round) {
            if (c.wholeObject) {
                shot.root->SetActive(false);
            } else {
                shot.root->Get<Body>()->SetEnabled(false);
                shot.box->SetEnabled(false);
            }
            h.Step(3);
            Shape(shot, c.after);
            if (c.wholeObject) {
                shot.root->SetActive(true);
            } else {
                shot.box->SetEnabled(true);
                shot.root->Get<Body>()->SetEnabled(true);
            }
            Fly(h, shot, heard, *wall).ExpectSameAs(fresh, std::string(c.name) + ", round " + std::to_string(round));
        }
    }
}

TEST(Pool, AShotMadeAheadFliesAsOneMadeOnTheSpot) {
    const Flight fresh = FreshFlight(ShotShape{});
    Heard heard;
    Harness h;
    Listener* wall = nullptr;
    Shot shot;
    h.LoadFixture([&](Runtime& rt) {
        wall = &MakeWall(rt, heard);
        shot = MakeShot(rt, ShotShape{}, heard);
        Shape(shot, ShotShape{});
        shot.root->SetActive(false);
        Physics::Reserve(*shot.root);
    });
    h.Step(3);
    shot.root->SetActive(true);
    Fly(h, shot, heard, *wall).ExpectSameAs(fresh, "made ahead");
}

// Three crates asleep on the ground, one of them inside a trigger zone: their touches are
// carried from step to step, and every change to them is still heard, in creation order.
TEST(Resting, SleepingBodiesHearEveryNewTouchAndNothingElse) {
    Heard heard;
    Harness h;
    GameObject* ground = nullptr;
    std::vector<Body*> crates;
    h.LoadFixture([&](Runtime& rt) {
        ground = &MakeBox(rt, "Ground", {0, -0.5f, 0}, {20, 1, 20});
        Listen(*ground, heard);
        Listen(MakeBox(rt, "Zone", {3, 0.5f, 0}, {2, 2, 2}, true), heard);
        for (const char* name : {"A", "B", "C"}) {
            const float x = static_cast<float>(crates.size()) * 3.0f - 3.0f;
            GameObject& o = MakeBox(rt, name, {x, 0.6f, 0}, {1, 1, 1});
            Listen(o, heard);
            crates.push_back(&o.Add<Body>());
        }
    });
    h.StepSeconds(4.0f);
    EXPECT_EQ(Take(heard), (Heard{"Zone entered C", "C entered Zone", "Ground touched A", "A touched Ground",
                                  "Ground touched B", "B touched Ground", "Ground touched C", "C touched Ground"}));
    for (Body* b : crates) ASSERT_TRUE(b->isSleeping()) << b->gameObject().name();
    h.StepSeconds(2.0f);
    EXPECT_TRUE(heard.empty()) << "resting is not news";

    // A ball dropped on B wakes it; A is lifted by code and falls back; C goes off and on.
    MakeBall(h.rt(), "Ball", {0, 2, 0}, 0.3f).Add<Body>();
    Listen(*h.rt().Find("Ball"), heard);
    crates[0]->transform().SetPosition({-3, 2, 0});
    crates[2]->gameObject().SetActive(false);
    EXPECT_EQ(Take(heard), (Heard{"Zone left C", "C left Zone"}));
    crates[2]->gameObject().SetActive(true);
    h.StepSeconds(3.0f);
    const Heard later = Take(heard);
    for (const char* expected : {"Ground touched A", "A touched Ground", "B touched Ball", "Ball touched B",
                                 "Ground touched C", "C touched Ground", "Zone entered C", "C entered Zone"})
        EXPECT_EQ(std::count(later.begin(), later.end(), std::string(expected)), 1) << expected;
    EXPECT_EQ(std::count(later.begin(), later.end(), std::string("Ground touched B")), 0) << "B never left the ground";

    // The ground taken from under sleepers: they wake and fall.
    h.StepSeconds(4.0f);
    heard.clear();
    ground->transform().SetPosition({0, -5, 0});
    h.StepSeconds(0.5f);
    for (Body* b : crates) EXPECT_LT(b->transform().position().y, 0.0f) << b->gameObject().name();
}

// Everything asleep: the steps skip Bullet's. Whatever code does to a sleeper still counts.
TEST(Resting, ASleeperAnswersWhateverCodeDoesToIt) {
    struct Case {
        const char* name;
        std::function<void(Body&)> act;
        bool moves;  // else it is only awake
    };
    const Case cases[] = {
        {"a force", [](Body& b) { b.AddForce({0, 2000, 0}); }, true},
        {"an impulse", [](Body& b) { b.AddForce({0, 10, 0}, ForceMode::Impulse); }, true},
        {"a velocity", [](Body& b) { b.SetVelocity({0, 5, 0}); }, true},
        {"a move", [](Body& b) { b.MoveTo({1, 2, 0}); }, true},
        {"a push of its transform", [](Body& b) { b.transform().SetPosition({0, 3, 0}); }, true},
        {"gravity turned over", [](Body&) { Physics::SetGravity({0, 9.81f, 0}); }, true},
        {"made heavier", [](Body& b) { b.SetMass(3.0f); }, false},
        {"woken", [](Body& b) { b.WakeUp(); }, false},
    };
    for (const Case& c : cases) {
        Harness h;
        Body* crate = nullptr;
        h.LoadFixture([&](Runtime& rt) {
            MakeBox(rt, "Ground", {0, -0.5f, 0}, {20, 1, 20});
            crate = &MakeBox(rt, "Crate", {0, 0.6f, 0}, {1, 1, 1}).Add<Body>();
        });
        h.StepSeconds(4.0f);
        ASSERT_TRUE(crate->isSleeping()) << c.name;
        h.Step(10);
        const Vec3 was = crate->transform().position();
        c.act(*crate);
        h.Step(5);
        EXPECT_FALSE(crate->isSleeping()) << c.name;
        if (c.moves) {
            EXPECT_GT(Distance(crate->transform().position(), was), 0.05f) << c.name;
        }
    }
}

}  // namespace
