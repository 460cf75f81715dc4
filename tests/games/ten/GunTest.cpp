// Game One's pooled gun on the bee shooter's rig: its reach from the view, its pool of 25, and
// its bullets sending the bees they hit back to the spawn box; the scene's fixed sets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "games/one/Scenes.h"
#include "tests/games/ten/GameTenFixture.h"

namespace {

using namespace game_ten_test;

int CountNamed(engine::Runtime& rt, const std::string& name) {
    int n = 0;
    // Walks the object tree with its own stack, starting from a copy of the root list, so popping
    // entries leaves the scene as it is. Pooled bullets count even before they have been fired.
    std::vector<engine::GameObject*> stack = rt.Roots();
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        n += o->name() == name ? 1 : 0;
        for (engine::Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    return n;
}

// A still target on the bees' layer straight ahead of the eyes, the bees out of the way.
void Target(Meadow& m, float distance) {
    // Call this after ToRun: the start of the run sets AllowMove, which would undo the freeze
    // below and let the bees move again.
    for (GTenBee* bee : m.pc->Bees) bee->transform().SetPosition({300.0f, 3.0f, -300.0f});
    *GTenBee::AllowMove = false;
    engine::GameObject& t = m.h.rt().CreateObject("Target");
    t.SetLayer(8);
    t.transform().SetPosition(m.pc->LookCam->position() + engine::Vec3{0.0f, 0.0f, distance});
    t.Add<engine::BoxCollider>().SetSize({40.0f, 40.0f, 1.0f});
}

TEST(GameTenGun, AimsFromTheViewUpTo400AndThe26thShotReusesTheFirstBullet) {
    for (float distance : {350.0f, 450.0f}) {
        testing_support::Harness h;
        Meadow m = LoadMeadow(h);
        // Looking down first keeps the gun quiet through the countdown and the start, so Bullets
        // is still empty when the target appears.
        m.LookDown();
        m.ToRun();
        ASSERT_EQ(m.pc->Bullets.size(), 0) << "nothing fired yet";
        Target(m, distance);
        h.input().SetAttitude(vr::AttitudeForLook(0.0f, 0.0f));
        EXPECT_EQ(CountNamed(h.rt(), "Bullet"), 25) << "the pool, made with the scene";
        h.StepSeconds(0.5f);
        EXPECT_EQ(m.pc->shoot, distance < 400.0f) << distance;
        EXPECT_EQ(m.pc->MuzzelEffect->IsActive(), distance < 400.0f) << distance;
        if (distance > 400.0f) continue;

        // Shots of this visit so far: those the pool has taken.
        int shots = m.pc->Bullets.size();
        ASSERT_GT(shots, 0);
        games::one::GOneBulletController* first = m.pc->Bullets[0];
        for (int frame = 0; frame < 400 && shots < 26; ++frame) {
            h.Step();
            // A timer of exactly 0 is taken as a frame in which the gun fired. The size of Bullets
            // cannot tell, as it stays at 25 when the 26th shot reuses a bullet. The cap of 400
            // frames ends the loop should the gun stop.
            if (m.pc->timer != 0.0f) continue;
            ++shots;
            if (shots == 25) {
                EXPECT_EQ(m.pc->Bullets[0], first);
            }
        }
        ASSERT_EQ(shots, 26);
        EXPECT_EQ(m.pc->Bullets.size(), 25);
        EXPECT_EQ(m.pc->Bullets[24], first) << "the oldest went again, to the back of the pool";
        EXPECT_EQ(CountNamed(h.rt(), "Bullet"), 25);
    }
}

TEST(GameTenGun, ABulletSendsTheBeeItHitsBackToTheSpawnBoxAndScores) {
    testing_support::Harness h;
    Meadow m = LoadMeadow(h);
    m.LookDown();
    m.ToRun();
    *GTenBee::AllowMove = false;
    GTenBee& bee = m.Bee(4);
    // The bee waits five units in front of where the bullet is made. It has to be frozen, or it
    // could leave the line of fire, and its place after the hit could not be compared exactly
    // below.
    bee.transform().SetPosition({0.0f, 5.0f, 10.0f});
    h.rt().Create(games::one::BuildBullet, {0.0f, 5.0f, 5.0f}, engine::Quat::Identity());
    h.StepSeconds(0.3f);
    EXPECT_EQ(m.pc->Score, 1);
    EXPECT_EQ(m.Find("Player/Heading/Score").Get<engine::WorldTextLabel>()->text(), "1");
    const engine::Vec3 p = bee.transform().position();
    // X, Y and Z are ranges, each with its lower end in x and its upper end in y.
    EXPECT_TRUE(p.x >= bee.X.x && p.x <= bee.X.y && p.y >= bee.Y.x && p.y <= bee.Y.y && p.z >= bee.Z.x && p.z <= bee.Z.y)
        << p;

    // A bullet that is not tagged "Fire" leaves it be.
    engine::GameObject& stray = h.rt().Create(games::one::BuildBullet, p - engine::Vec3{0.0f, 0.0f, 5.0f}, engine::Quat::Identity());
    // Retagged before the next step, so the bullet does not fly with its own tag.
    stray.SetTag("Untagged");
    h.StepSeconds(0.3f);
    EXPECT_EQ(m.pc->Score, 1);
    EXPECT_EQ(bee.transform().position(), p);
}

TEST(GameTenPools, TheSceneMakesEveryBulletAndBeeAndPlayMakesNone) {
    testing_support::Harness h;
    // The balance is what lies above 420 in the store, so this gives 500 gems, enough for 100
    // resumes at 5 each.
    h.prefs().SetInt("G_2_GMS", 420 + 500);
    Meadow m = LoadMeadow(h);
    EXPECT_EQ(CountNamed(h.rt(), "Bullet"), 25);
    EXPECT_EQ(m.pc->Bees.size(), 10u);
    h.Step();
    const std::size_t objects = h.rt().objectCount();
    m.ToRun();
    // Turn to the nearest bee, as a player would; resume whenever one gets through.
    int resumes = 0;
    for (int frame = 0; frame < 50 * 60; ++frame) {
        const GTenBee* nearest = nullptr;
        for (const GTenBee* bee : m.pc->Bees) {
            const engine::Vec3 at = m.pc->transform().position();
            if (!nearest || engine::Distance(bee->transform().position(), at) < engine::Distance(nearest->transform().position(), at))
                nearest = bee;
        }
        const engine::Vec3 d = nearest->transform().position() - m.pc->LookCam->position();
        // Yaw is the angle from z towards x and pitch the rise over the level distance, both in
        // degrees: a bee 10 to the right and 10 ahead at eye height gives yaw 45 and pitch 0.
        h.input().SetAttitude(vr::AttitudeForLook(std::atan2(d.x, d.z) * engine::kRad2Deg,
                                                  std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::kRad2Deg));
        h.Step();
        if (m.Active("GameOverMenu")) {
            ++resumes;
            m.pc->ResumeGame();
        }
        // Checked on each frame, as an object made and destroyed again would not show in a count
        // taken at the end.
        ASSERT_EQ(h.rt().objectCount(), objects) << "frame " << frame;
    }
    // Shows that the gun did fire and hit; without shots a steady object count would prove little.
    EXPECT_GT(m.pc->Score, 30);
    EXPECT_EQ(CountNamed(h.rt(), "Bullet"), 25);
}

}  // namespace
