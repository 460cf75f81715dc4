// The rig's gun and its bullets: a bullet's 2 s schedule, the firing rate and the pool of 20.
#include <gtest/gtest.h>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "tests/games/eight/GameEightFixture.h"

namespace {

using namespace game_eight_test;

// Puts the wall `d` metres along the view.
void Ahead(Town& t, float d) {
    const engine::Transform& eye = *t.pc->RayPoint;
    t.Find("TestWall").transform().SetPositionAndRotation(eye.position() + eye.forward() * d, eye.rotation());
}

// Something on the aim layers straight ahead of the view: the gun is on.
void WallAhead(Town& t) {
    engine::GameObject& wall = t.h.rt().CreateObject("TestWall");
    wall.SetLayer(20);
    wall.Add<engine::BoxCollider>().SetSize({40.0f, 40.0f, 1.0f});
    Ahead(t, 20.0f);
    t.pc->mask = engine::LayerBit(20);
}

TEST(GameEightBullets, ARelaunchBeforeTheEarlierScheduleIsStoppedWhenThatScheduleFires) {
    Town t;
    t.SilenceTheGun();
    engine::GameObject& o = *t.pc->Spares.at(0);
    o.transform().SetPositionAndRotation({0.0f, 30.0f, 0.0f}, engine::Quat::Identity());
    o.SetActive(true);  // launches itself
    auto& b = *o.Get<GEightBulletController>();
    t.h.StepSeconds(1.0f);
    EXPECT_GT(b.BulletBody->velocity().z, 10.0f);
    EXPECT_TRUE(b.collider->enabled());
    b.transform().SetPosition({0.0f, 30.0f, 0.0f});
    b.Fire();
    t.h.StepSeconds(0.9f);
    EXPECT_GT(b.BulletBody->velocity().Length(), 10.0f) << "still flying just before the first schedule";
    t.h.StepSeconds(0.2f);
    EXPECT_LT(b.BulletBody->velocity().Length(), 1e-3f) << "the first launch's schedule stopped it";
    EXPECT_FALSE(b.collider->enabled());
    EXPECT_TRUE(b.Effect->IsActive());
}

TEST(GameEightBullets, OneShotEachTimeTheRateHasPassedAndThe21stReusesTheFirst) {
    Town t;
    WallAhead(t);
    GEightPlayerController& pc = *t.pc;
    ASSERT_LE(pc.RateOfFire, 10.0f) << "at most 10 a second, or a bullet goes again inside its 2 s";
    ASSERT_TRUE(t.StepUntil([&] { return pc.Bullets.size() == 1; }, 1.0f));
    GEightBulletController* first = pc.Bullets[0];

    // Shots are tested once a frame: each one comes on the first frame the interval has passed.
    const float interval = 1.0f / pc.RateOfFire;
    const int framesPerShot = static_cast<int>(std::ceil(interval / t.h.frameTime() - 1e-4f));
    for (int shot = 2; shot <= 20; ++shot) {
        t.h.Step(framesPerShot - 1);
        EXPECT_EQ(pc.Bullets.size(), shot - 1) << "shot " << shot << " too early";
        t.h.Step();
        ASSERT_EQ(pc.Bullets.size(), shot) << "shot " << shot << " late";
    }
    EXPECT_EQ(pc.Spares.size(), 20u);
    t.h.Step(framesPerShot);
    EXPECT_EQ(pc.Bullets.size(), 20);
    EXPECT_EQ(pc.Bullets[19], first) << "the 21st shot took the oldest bullet";
    EXPECT_TRUE(first->collider->enabled()) << "and launched it again";

    // The aim ray misses: the gun falls silent, its sound and flash with it.
    t.Find("TestWall").SetActive(false);
    t.h.StepSeconds(0.4f);
    EXPECT_FALSE(pc.shoot);
    EXPECT_FALSE(pc.MuzzelEffect->IsActive());
    EXPECT_FALSE(pc.FireSound->isPlaying());
    const GEightBulletController* last = pc.Bullets[19];
    t.h.StepSeconds(1.0f);
    EXPECT_EQ(pc.Bullets[19], last);
}

TEST(GameEightBullets, TheAimRayReachesNoFurtherThan35) {
    Town t;
    WallAhead(t);
    Ahead(t, 36.0f);
    t.h.StepSeconds(0.5f);
    EXPECT_FALSE(t.pc->shoot);
    Ahead(t, 34.0f);
    t.h.StepSeconds(0.4f);
    EXPECT_TRUE(t.pc->shoot);
}

}  // namespace
