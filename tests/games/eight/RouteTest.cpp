// The rig's ride: the stop's quota, the looping route, game over and resume, the best score,
// and the gems along the road.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Random.h"
#include "tests/games/eight/GameEightFixture.h"

namespace {

using namespace game_eight_test;

// Drives whole runs of the ride and checks where the rig is sent and what is counted, stored and
// shown. A test builds its own Town, silences the gun so that no real shot adds a kill, and starts
// the run with StartGameButton. Kills and hits then come from direct calls to AddScore and
// GetHurt, so their number is exact. Stop and HeadsFor turn a stop's index into a position and
// compare it with the agent's destination, allowing half a metre.
engine::Vec3 Stop(Town& t, int i) { return t.pc->Points.at(static_cast<std::size_t>(i))->position(); }
bool HeadsFor(Town& t, int stop) {
    return engine::Distance(t.pc->agent->destination(), Stop(t, stop)) < 0.5f;
}

// The scripted source has to be in place before the run starts, because the quota is drawn from
// it. The kill loop never steps, so the rig does not move: AddScore alone must change the
// destination. With quota 10, nine kills leave KillCounter at 9 and the tenth resets it to 0;
// after stop 4 the index 4 % 4 = 0 is the first stop, with 40 points.
TEST(GameEightRoute, TheRigWaitsAtAStopForExactlyItsQuotaThenRidesOnAndLoops) {
    for (int quota : {10, 27, 49}) {
        Town t;
        t.SilenceTheGun();
        t.h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{static_cast<float>(quota)}));
        t.gc->StartGameButton();
        ASSERT_TRUE(t.StepUntil([&] { return t.pc->TargetKill != 0; }, 10.0f)) << "never reached the first stop";
        EXPECT_EQ(t.pc->TargetKill, quota);
        EXPECT_TRUE(t.spawner->AllowSpawn);
        for (int stop = 1; stop <= 4; ++stop) {
            for (int k = 1; k < quota; ++k) t.pc->AddScore();
            EXPECT_EQ(t.pc->KillCounter, quota - 1);
            EXPECT_TRUE(HeadsFor(t, stop - 1)) << quota << ": left stop " << stop << " one kill early";
            t.pc->AddScore();
            EXPECT_EQ(t.pc->KillCounter, 0);
            EXPECT_TRUE(HeadsFor(t, stop % 4)) << quota << ": stop " << stop << " met its quota";
        }
        EXPECT_EQ(t.pc->CurrentDestination, 0) << "after the last stop, the first again";
        EXPECT_EQ(t.pc->Score, 4 * quota);
        EXPECT_EQ(t.Text("Player/Head/Score"), std::to_string(4 * quota));
    }
}

TEST(GameEightRoute, TheRigRidesToTheStopAndStandsThere) {
    Town t;
    t.SilenceTheGun();
    t.gc->StartGameButton();
    ASSERT_TRUE(t.StepUntil([&] { return t.pc->agent->arrived(); }, 15.0f));
    // The rig's transform rides 1.6 above the stop's own position, so the offset is added before
    // comparing.
    EXPECT_LT(engine::Distance(t.pc->transform().position(), Stop(t, 0) + engine::Vec3{0.0f, 1.6f, 0.0f}), 0.05f);
    // Here the quota is really random, so only its range of 10 to 49 can be checked.
    EXPECT_GT(t.pc->TargetKill, 9);
    EXPECT_LT(t.pc->TargetKill, 50);
}

TEST(GameEightRoute, AResumedRunKeepsItsScoreAndRidesFromTheFirstStopForTenGems) {
    Town t;
    t.SilenceTheGun();
    t.gc->StartGameButton();
    ASSERT_TRUE(t.StepUntil([&] { return t.pc->TargetKill != 0; }, 10.0f));
    for (int i = 0; i < t.pc->TargetKill + 3; ++i) t.pc->AddScore();  // on the way to the second stop
    const int score = t.pc->Score;
    for (int i = 0; i < 20; ++i) t.pc->GetHurt();
    ASSERT_TRUE(t.Find("Player/GameOverMenu").IsActive());
    EXPECT_EQ(t.Text("Player/GameOverMenu/Score"), std::to_string(score));

    // With 12 gems, one resume and no second one.
    t.gc->AddGem(12 - t.gc->GetGem());
    t.gc->ResumeGame();
    // A resume costs ten gems: 12 - 10 = 2.
    EXPECT_EQ(t.gc->GetGem(), 2);
    // The stored number is the gem count plus 420, so 2 gems are kept as 422.
    EXPECT_EQ(t.h.prefs().GetInt("G_2_GMS"), 422);
    EXPECT_FALSE(t.Find("Player/GameOverMenu").IsActive());
    EXPECT_EQ(t.pc->Score, score);
    EXPECT_EQ(t.pc->Health, 100);
    EXPECT_EQ(t.Text("Player/Head/Score"), std::to_string(score));
    EXPECT_TRUE(t.pc->agent->enabled());
    EXPECT_TRUE(HeadsFor(t, 0));
    // A full queue means that the resume has taken back each creature that was out.
    EXPECT_TRUE(t.spawner->EnemyQueue.full());

    for (int i = 0; i < 20; ++i) t.pc->GetHurt();
    t.gc->ResumeGame();
    EXPECT_EQ(t.gc->GetGem(), 2) << "too few gems: nothing happens";
    EXPECT_TRUE(t.Find("Player/GameOverMenu").IsActive());
}

TEST(GameEightRoute, TheBestIsWrittenOnlyWhenBeatenAtGameOver) {
    struct Case {
        int stored, score, best;
    };
    for (const Case c : {Case{5, 3, 5}, Case{5, 5, 5}, Case{5, 7, 7}, Case{0, 0, 0}}) {
        Town t;
        if (c.stored) t.h.prefs().SetInt("G_8_High_Score", c.stored);
        t.pc->HighScore = c.stored;  // as read at the start
        t.SilenceTheGun();
        t.gc->StartGameButton();
        // A quota far above the seven kills at most keeps AddScore from sending the rig on.
        t.pc->TargetKill = 1000;
        for (int i = 0; i < c.score; ++i) t.pc->AddScore();
        EXPECT_EQ(t.h.prefs().GetInt("G_8_High_Score"), c.stored) << "nothing is stored before game over";
        for (int i = 0; i < 20; ++i) t.pc->GetHurt();
        EXPECT_EQ(t.h.prefs().GetInt("G_8_High_Score"), c.best) << c.stored << " " << c.score;
        // In the case with no stored best and no score the key must stay absent, not be written as
        // 0.
        EXPECT_EQ(t.h.prefs().HasKey("G_8_High_Score"), c.best != 0);
        EXPECT_EQ(t.Text("Player/GameOverMenu/Best"), std::to_string(c.best));
    }
}

TEST(GameEightRoute, TakingAGemShowsAllTheOthersAndPaysOne) {
    Town t;
    t.SilenceTheGun();
    const int before = t.gc->GetGem();
    // Two gems are hidden beforehand, so that finding them active later proves the pickup showed
    // them again.
    t.Find("Gem2").SetActive(false);
    t.Find("Gem3").SetActive(false);
    t.gc->StartGameButton();
    // Gem4 lies on the way to the first stop.
    ASSERT_TRUE(t.StepUntil([&] { return !t.Find("Gem4").IsActive(); }, 10.0f));
    EXPECT_TRUE(t.Find("Gem1").IsActive());
    EXPECT_TRUE(t.Find("Gem2").IsActive());
    EXPECT_TRUE(t.Find("Gem3").IsActive());
    EXPECT_EQ(t.gc->GetGem(), before + 1);
    EXPECT_EQ(t.h.prefs().GetInt("G_2_GMS"), 420 + before + 1);
}

}  // namespace
