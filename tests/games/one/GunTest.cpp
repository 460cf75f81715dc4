// The automatic gun and its bullets: aim, firing rate, the pool of 25, a bullet's flight and stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/games/one/GameOneFixture.h"

namespace {

using namespace game_one_test;

// Runs frames until the gun has fired `shots` more times.
void Shoot(testing_support::Harness& h, GOnePlayerController& pc, int shots) {
    for (int frames = 0; shots > 0 && frames < 10000; ++frames) {
        h.Step();
        if (pc.timer == 0.0f) --shots;
    }
    ASSERT_EQ(shots, 0) << "the gun stopped firing";
}

TEST(GameOneGun, TheTwentySixthShotReusesTheFirstBulletAndNoMoreThan25Exist) {
    testing_support::Harness h;
    Arena a = BuildArena(h);
    GOnePlayerController& pc = *a.pc;

    Shoot(h, pc, 1);
    ASSERT_EQ(pc.Bullets.size(), 1);
    GOneBulletController* first = pc.Bullets[0];
    Shoot(h, pc, 24);
    EXPECT_EQ(pc.Bullets.size(), 25);
    EXPECT_EQ(CountObjects(h.rt(), "Bullet"), 25);
    EXPECT_EQ(pc.Bullets[0], first);

    Shoot(h, pc, 1);
    EXPECT_EQ(CountObjects(h.rt(), "Bullet"), 25);
    EXPECT_EQ(pc.Bullets[24], first) << "the oldest bullet went to the back of the pool";
    const bool fromAMuzzle = std::any_of(pc.BulletPoints.begin(), pc.BulletPoints.end(), [&](engine::Transform* m) {
        return engine::Distance(m->position(), first->transform().position()) < 1e-4f;
    });
    EXPECT_TRUE(fromAMuzzle);

    // Fired again while still in flight, it leaves at the speed of a fresh shot, along the gun.
    h.Step();
    const engine::Vec3 v = first->BulletBody->velocity();
    EXPECT_NEAR(v.Length(), 40.0f, 0.5f);
    EXPECT_GT(v.z, 39.0f);
}

TEST(GameOneGun, AimsThreeTimesASecondAndFiresOnlyWhileTheRayHits) {
    testing_support::Harness h;
    Arena a = BuildArena(h);
    GOnePlayerController& pc = *a.pc;

    h.StepSeconds(0.3f);
    EXPECT_FALSE(pc.shoot) << "no aim ray before a third of a second";
    h.StepSeconds(0.1f);
    EXPECT_TRUE(pc.shoot);
    EXPECT_TRUE(pc.MuzzelEffect->IsActive());
    EXPECT_TRUE(a.gunSound->enabled());
    // The gun turns to the hit point straight ahead.
    EXPECT_GT(pc.MachineGun->forward().z, 0.99f);

    // Nothing on the aim layers any more: the next ray misses and the gun falls silent.
    a.wall->SetActive(false);
    h.StepSeconds(0.4f);
    EXPECT_FALSE(pc.shoot);
    EXPECT_FALSE(pc.MuzzelEffect->IsActive());
    EXPECT_FALSE(a.gunSound->enabled());
    const int bullets = pc.Bullets.size();
    h.StepSeconds(1.0f);
    EXPECT_EQ(pc.Bullets.size(), bullets);
}

TEST(GameOneGun, SoundOffLeavesTheGunSoundAndTheBatsSilent) {
    testing_support::Harness h;
    h.prefs().SetInt("sound_settings", 1);
    Arena a = BuildArena(h);
    a.gc->StartGame();
    h.StepSeconds(3.5f);  // one bat out, the gun firing at the wall
    ASSERT_TRUE(a.pc->shoot);
    EXPECT_FALSE(a.pc->IsSound);
    EXPECT_FALSE(a.gunSound->enabled());
    ASSERT_EQ(a.spawner->Enemies.size(), 1);
    EXPECT_FALSE(a.spawner->Enemies[0]->BatSound->enabled());
}

TEST(GameOneBullet, FliesThreeSecondsThenStopsWithItsImpactShown) {
    testing_support::Harness h;
    GOneBulletController* b = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        b = rt.Create(BuildBullet, {0, 0, 0}, engine::Quat::Identity()).Get<GOneBulletController>();
    });
    h.StepSeconds(2.9f);
    EXPECT_GT(b->transform().position().z, 100.0f);
    EXPECT_TRUE(b->collider->enabled());
    EXPECT_FALSE(b->Effect->IsActive());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(b->BulletBody->velocity().EqualsZero());
    EXPECT_FALSE(b->collider->enabled());
    EXPECT_FALSE(b->Tail->enabled());
    EXPECT_TRUE(b->Effect->IsActive());
    EXPECT_TRUE(b->gameObject().IsActive()) << "a stopped bullet waits in the pool";
}

TEST(GameOneBullet, StopsOnABatAndCountsAsAHit) {
    testing_support::Harness h;
    GOneBulletController* b = nullptr;
    GOneEnemy* bat = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        bat = rt.Create(BatTemplate(true), {0, 0, 10}, engine::Quat::Identity()).Get<GOneEnemy>();
        b = rt.Create(BuildBullet, {0, 0, 0}, engine::Quat::Identity()).Get<GOneBulletController>();
    });
    *GOneEnemySpawner::EnemyHealth = 2.0f;
    h.StepSeconds(0.5f);
    EXPECT_EQ(bat->DamageTaken, 1.0f);
    EXPECT_TRUE(b->Effect->IsActive());
    EXPECT_LT(b->transform().position().z, 10.0f);
    EXPECT_TRUE(bat->SelfActive);
}

}  // namespace
