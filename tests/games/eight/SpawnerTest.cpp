// The spawner: when a wave's creatures come, a wave larger than the pool, and the run speed
// that only ever rises while the scene is open.
#include <gtest/gtest.h>

#include <vector>

#include "tests/games/eight/GameEightFixture.h"

namespace {

using namespace game_eight_test;

engine::Transform& Stop(Town& t, int i) { return *t.pc->Points.at(static_cast<std::size_t>(i)); }

TEST(GameEightSpawner, FirstOfAWaveOnTheNextFrameThenHalfASecondToOneAndAHalfApart) {
    Town t;
    t.SilenceTheGun();
    t.spawner->ResetSpawner();
    t.spawner->SpawnEnemy(&Stop(t, 1), 6);
    EXPECT_EQ(t.spawner->SpawnCount, 0);
    t.h.Step();
    ASSERT_EQ(t.spawner->SpawnCount, 1) << "the first comes on the first frame";
    EXPECT_TRUE(t.enemies[0]->gameObject().IsActive()) << "in the order of a fresh queue";
    // It stands at one of the stop's spots.
    const engine::Vec3 at = t.enemies[0]->transform().position();
    bool onASpot = false;
    for (int i = 0; i < Stop(t, 1).childCount(); ++i)
        onASpot |= engine::Distance(Stop(t, 1).Child(i)->position(), at) < 0.3f;
    EXPECT_TRUE(onASpot);

    std::vector<float> gaps;
    float since = 0.0f;
    for (int frames = 0; t.spawner->SpawnCount < 6 && frames < 1000; ++frames) {
        const int before = t.spawner->SpawnCount;
        t.h.Step();
        since += t.h.frameTime();
        if (t.spawner->SpawnCount != before) {
            gaps.push_back(since);
            since = 0.0f;
        }
    }
    ASSERT_EQ(gaps.size(), 5u);
    for (float g : gaps) {
        EXPECT_GE(g, 0.5f);
        EXPECT_LE(g, 1.5f + t.h.frameTime() + 1e-4f);
    }
    t.h.StepSeconds(3.0f);
    EXPECT_EQ(t.spawner->SpawnCount, 6) << "the wave stops at its size";
}

TEST(GameEightSpawner, AWaveLargerThanThePoolCompletesAsTheDeadComeBack) {
    Town t;
    t.SilenceTheGun();
    const int pool = static_cast<int>(t.enemies.size());
    t.spawner->ResetSpawner();
    t.spawner->SpawnEnemy(&Stop(t, 2), 30);
    t.h.StepSeconds(25.0f);
    EXPECT_EQ(t.spawner->SpawnCount, pool) << "a full pool out: spawns skip, uncounted";
    EXPECT_TRUE(t.spawner->EnemyQueue.empty());

    // Each dead one goes to the back of the queue and comes out again.
    std::vector<GEightEnemyController*> order;
    for (int frames = 0; t.spawner->SpawnCount < 30 && frames < 5000; ++frames) {
        for (auto* e : t.enemies)
            if (e->Alive) {
                e->TakeSeriousDamage();
                order.push_back(e);
                break;
            }
        t.h.Step();
    }
    EXPECT_EQ(t.spawner->SpawnCount, 30);
    EXPECT_GE(t.pc->Score, 30 - pool);
}

TEST(GameEightSpawner, TheRunSpeedRisesWhileSpawningAndIsNeverReset) {
    Town t;
    t.SilenceTheGun();
    const float start = t.spawner->Speed;
    t.gc->StartGameButton();
    t.pc->agent->SetEnabled(false);  // the rig waits here: a one-creature wave, out at once
    t.spawner->SpawnEnemy(&Stop(t, 1), 1);
    t.h.StepSeconds(30.0f);
    EXPECT_EQ(t.spawner->SpawnCount, 1);
    const float reached = t.spawner->Speed;
    EXPECT_NEAR(reached - start, 0.1f, 0.002f) << "one unit per 300 s, also once the wave is out";

    // Game over: spawning stops and the speed holds; a new run starts from the speed reached.
    for (int i = 0; i < 20; ++i) t.pc->GetHurt();
    t.h.StepSeconds(5.0f);
    EXPECT_FLOAT_EQ(t.spawner->Speed, reached);
    t.gc->StartGameButton();
    EXPECT_FLOAT_EQ(t.spawner->Speed, reached);
    t.spawner->SpawnEnemy(&Stop(t, 0), 1);
    t.h.Step();
    auto* first = t.enemies[0];
    EXPECT_NEAR(first->agent->speed(), reached, 0.001f) << "the creature runs at the speed reached";
}

}  // namespace
