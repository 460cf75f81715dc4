// The spawner's ring of bats, its gem drops and the shared difficulty; a bat's hits and death.
#include <gtest/gtest.h>

#include <memory>

#include "tests/games/one/GameOneFixture.h"

namespace {

using namespace game_one_test;

// Looks at the gem parents, which are what the spawner shows, and not at their pick-up children.
int ShownGems(const Arena& a) {
    int n = 0;
    for (auto* g : a.gems) n += g->IsActive() ? 1 : 0;
    return n;
}

// Runs frames until `count` more bats have been sent.
void Spawns(testing_support::Harness& h, GOneEnemySpawner& s, int count) {
    // The counter is a float but moves in whole steps, so the exact comparisons here hold.
    const float target = s.EnemyCounter + static_cast<float>(count);
    // The frame limit turns a spawner that has stopped into a failed check instead of an endless
    // loop.
    for (int frames = 0; s.EnemyCounter < target && frames < 100000; ++frames) h.Step();
    // Equality also catches two bats sent in one frame. A failure here returns from this helper
    // only; the calling test goes on.
    ASSERT_EQ(s.EnemyCounter, target);
}

// At 1000 units a bat needs 200 s to arrive at speed 5 and 100 s at the top speed of 10, so spawns
// can be counted without a bat reaching the player.
ArenaOptions QuietArena() {
    ArenaOptions o;
    o.wall = false;           // the gun stays off
    o.batColliders = false;   // nothing touches anything
    o.spawnDistance = 1000.0f;
    return o;
}

// With frames of 0.1 s the waits between spawns take few steps. The scripted source gives 0 for
// every draw, outside the 61 to 69 that drop a gem, so the gem on the twenty-first spawn does not
// come from luck.
TEST(GameOneSpawner, NoGemInTheFirstTwentySpawnsAndOneOnTheTwentyFirst) {
    testing_support::Harness h(0.1f);
    h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{0.0f}));
    Arena a = BuildArena(h, QuietArena());
    a.spawner->SetSpawnPermission(true);
    GOneEnemySpawner& s = *a.spawner;

    Spawns(h, s, 20);
    EXPECT_EQ(s.CacheCounter, 20);
    EXPECT_EQ(CountObjects(h.rt(), "Bat"), 20);
    EXPECT_EQ(ShownGems(a), 0);
    GOneEnemy* oldest = s.Enemies[0];

    // The counter starts at 1, so this spawn leaves it at 22, the ring size of 20 plus 2. The
    // oldest bat is reused and moves from the front of the ring to the back.
    Spawns(h, s, 1);
    EXPECT_EQ(CountObjects(h.rt(), "Bat"), 20) << "the ring is recycled, not grown";
    EXPECT_EQ(s.Enemies[19], oldest);
    EXPECT_TRUE(a.gems[0]->IsActive());
    EXPECT_EQ(ShownGems(a), 1);

    // Later spawns drop a gem only on a draw of 61 to 69.
    a.gems[0]->SetActive(false);
    Spawns(h, s, 5);
    EXPECT_EQ(ShownGems(a), 0);
}

TEST(GameOneSpawner, RecycledSpawnsDropAGemOnNineDrawsInAHundred) {
    struct Case {
        float draw;
        bool gem;
    };
    // The cases sit on both sides of each limit: 60 and 70 just miss, 61 and 69 just count.
    for (Case c : {Case{60, false}, Case{61, true}, Case{65, true}, Case{69, true}, Case{70, false}}) {
        testing_support::Harness h(0.1f);
        Arena a = BuildArena(h, QuietArena());
        // The size and the ring must be changed together, and before spawning is allowed, so that
        // recycling starts with the second spawn instead of the twenty-first.
        a.spawner->MaxCacheSize = 1;
        a.spawner->Enemies.Reset(1);
        a.spawner->SetSpawnPermission(true);
        Spawns(h, *a.spawner, 2);  // the second recycles and its counter (3) is MaxCacheSize + 2
        // Hides the gem that the second spawn brought, so only the next one can be counted. The
        // script is installed after those spawns so that they do not use up its values.
        for (auto* g : a.gems) g->SetActive(false);
        // The point, the gem draw, and which gem.
        h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{0, c.draw, 2}));
        Spawns(h, *a.spawner, 1);
        EXPECT_EQ(a.gems[2]->IsActive(), c.gem) << "draw " << c.draw;
        EXPECT_EQ(ShownGems(a), c.gem ? 1 : 0) << "draw " << c.draw;
    }
}

TEST(GameOneSpawner, DifficultyStepsEveryTenthCountAndStopsAtItsLimits) {
    testing_support::Harness h(0.1f);
    Arena a = BuildArena(h, QuietArena());
    a.spawner->SetSpawnPermission(true);
    GOneEnemySpawner& s = *a.spawner;

    Spawns(h, s, 8);
    // Relies on the shared values starting afresh with a new harness, since the spawns of earlier
    // tests raise them.
    EXPECT_EQ(*GOneEnemySpawner::EnemySpeed, 5.0f);
    Spawns(h, s, 1);  // the ninth spawn: counter 10
    EXPECT_EQ(*GOneEnemySpawner::EnemySpeed, 5.5f);
    EXPECT_EQ(*GOneEnemySpawner::EnemyHealth, 1.5f);
    EXPECT_FLOAT_EQ(*GOneEnemySpawner::SpawnDelay, 2.9f);
    // Takes the counter from 10 to 19, where nothing changes; the next spawn makes it 20 and
    // brings the second step.
    Spawns(h, s, 9);
    EXPECT_EQ(*GOneEnemySpawner::EnemySpeed, 5.5f);
    Spawns(h, s, 1);
    EXPECT_EQ(*GOneEnemySpawner::EnemySpeed, 6.0f);

    // Near the top: one more step reaches the limits and the next leaves them there.
    *GOneEnemySpawner::EnemySpeed = 9.8f;
    *GOneEnemySpawner::EnemyHealth = 4.8f;
    *GOneEnemySpawner::SpawnDelay = 0.45f;
    // The counter goes from 20 to 30, so exactly one step falls in this run. Speed would be 9.8 +
    // 0.5 = 10.3 and is held at 10; health would be 5.3 and is held at 5; the delay would be 0.35
    // and is held at 0.4.
    Spawns(h, s, 10);
    EXPECT_EQ(*GOneEnemySpawner::EnemySpeed, 10.0f);
    EXPECT_EQ(*GOneEnemySpawner::EnemyHealth, 5.0f);
    EXPECT_EQ(*GOneEnemySpawner::SpawnDelay, 0.4f);
    Spawns(h, s, 10);
    EXPECT_EQ(*GOneEnemySpawner::EnemySpeed, 10.0f);
    EXPECT_EQ(*GOneEnemySpawner::EnemyHealth, 5.0f);
    EXPECT_EQ(*GOneEnemySpawner::SpawnDelay, 0.4f);
}

TEST(GameOneSpawner, DifficultyOutlivesTheSceneAndSpawningStopsWithIt) {
    testing_support::Harness h(0.1f);
    Arena a = BuildArena(h, QuietArena());
    a.gc->StartGame();
    Spawns(h, *a.spawner, 9);
    ASSERT_EQ(*GOneEnemySpawner::EnemySpeed, 5.5f);

    // Same harness on purpose: the scene is replaced but the shared difficulty is kept. The first
    // Arena's pointers are not used after this.
    Arena again = BuildArena(h, QuietArena());
    EXPECT_FALSE(*GOneEnemySpawner::AllowSpawn) << "the old spawner switched spawning off as it went";
    again.gc->StartGame();
    EXPECT_EQ(*GOneEnemySpawner::EnemySpeed, 5.5f) << "a new visit starts where the last one ended";
    // The counter belongs to the spawner and begins again at 1, while the difficulty carries over.
    EXPECT_EQ(again.spawner->EnemyCounter, 1.0f);
}

TEST(GameOneEnemy, DiesOnTheHitThatReachesItsHealth) {
    struct Case {
        float health;
        int hitsToDie;
    };
    // Each hit adds 1 and the bat dies once the total reaches its health. At 1.5 the first hit
    // leaves it alive (1 < 1.5) and the second kills it (2 >= 1.5).
    for (Case c : {Case{1.0f, 1}, Case{1.5f, 2}, Case{5.0f, 5}}) {
        testing_support::Harness h;
        Arena a = BuildArena(h, QuietArena());
        GOneEnemy* bat = nullptr;
        engine::BoxCollider* shot = nullptr;
        // A bare collider tagged "Fire" stands in for a bullet, so no flight or physics step is
        // needed to make a hit.
        h.rt().Create([&](engine::GameObject& o) {
            o.SetTag("Fire");
            shot = &o.Add<engine::BoxCollider>();
        }, {}, engine::Quat::Identity());
        engine::GameObject& b = h.rt().Create(BatTemplate(true), {0, 0, 50}, engine::Quat::Identity());
        bat = b.Get<GOneEnemy>();
        // This bat did not come from the spawner, so its target has to be set by hand before it is
        // hit.
        bat->Player = &a.pc->transform();
        *GOneEnemySpawner::EnemyHealth = c.health;
        for (int hit = 1; hit <= c.hitsToDie; ++hit) {
            // Checked before every hit, so a bat that dies too early fails here and not only one
            // that dies too late.
            EXPECT_TRUE(bat->SelfActive) << "health " << c.health << ", before hit " << hit;
            bat->OnContact(engine::Contact{shot, {}, {}, {}});
        }
        EXPECT_FALSE(bat->SelfActive) << "health " << c.health;
        EXPECT_FALSE(b.Child(0)->IsActive());
        EXPECT_TRUE(b.Child(1)->IsActive());
        EXPECT_FALSE(bat->SelfCollider->enabled());
        EXPECT_EQ(a.gc->GetScore(), 1);
        EXPECT_EQ(a.live->text(), "1");

        // A dead bat stays put; a reset brings it back whole.
        const engine::Vec3 where = b.transform().position();
        h.Step(10);
        // An exact comparison, because a dead bat must not move at all, even though its target is
        // still set.
        EXPECT_EQ(b.transform().position(), where);
        bat->ResetEnemy({1, 2, 40});
        EXPECT_TRUE(bat->SelfActive);
        EXPECT_EQ(bat->DamageTaken, 0.0f);
        EXPECT_TRUE(b.Child(0)->IsActive());
        EXPECT_FALSE(b.Child(1)->IsActive());
        EXPECT_TRUE(bat->SelfCollider->enabled());
    }
}

TEST(GameOneEnemy, FliesAtThePlayerAtTheSharedSpeed) {
    testing_support::Harness h(0.1f);
    Arena a = BuildArena(h, QuietArena());
    engine::GameObject& b = h.rt().Create(BatTemplate(false), {0, 0, 20}, engine::Quat::Identity());
    b.Get<GOneEnemy>()->Player = &a.pc->transform();
    *GOneEnemySpawner::EnemySpeed = 5.0f;
    h.Step(10);
    // Ten frames of 0.1 s at speed 5 cover 5 units: 20 - 5 = 15.
    EXPECT_NEAR(b.transform().position().z, 15.0f, 1e-3f);
    EXPECT_LT(b.transform().forward().z, -0.99f) << "it faces the player";
    // Four more seconds could cover 20 units but only 15 remain, so the bat must stop on the
    // player's position instead of flying through it.
    h.Step(40);
    EXPECT_EQ(b.transform().position(), a.pc->transform().position()) << "never past the player";
}

}  // namespace
