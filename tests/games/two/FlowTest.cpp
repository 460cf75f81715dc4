// The level flow and the rig's rules, driven directly: countdowns, resume, the end point, the
// speed ramp, the first ground contact, weak points against enemies.
#include <gtest/gtest.h>

#include "core/AllMaster.h"
#include "tests/games/two/GameTwoFixture.h"

namespace {

using namespace game_two_test;
using namespace games::two;

// Asks for the base type, so the caller needn't know the collider's shape; the object must have
// one.
engine::Collider& ColliderOf(engine::GameObject& o) { return *o.Get<engine::Collider>(); }

TEST(GameTwoFlow, FirstVisitStoresGemsAndRunsTwoCountdownsTheSecondWithTheTutorial) {
    testing_support::Harness h(0.02f);
    Runner r = BuildRunner(h);
    h.Step();
    // Nothing was stored beforehand, so 420 is the amount the first visit writes.
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 420);
    EXPECT_EQ(r.gc->Level, 0);
    // The opening text has a space before the 5, while later ticks such as "4" have none, so the
    // strings must match exactly.
    EXPECT_EQ(r.message->text(), "LEVEL 0\n 5");
    h.StepSeconds(1.2f);
    EXPECT_EQ(r.message->text(), "LEVEL 0\n4");
    // 0.02 + 1.2 + 4.2 s have passed, which is 5.42 s; a countdown from 5 to -0.3 takes 5.3 s.
    h.StepSeconds(4.2f);  // past -0.3: the loading countdown hands over to the tutorial one
    EXPECT_TRUE(r.tutorial->IsActive());
    EXPECT_FALSE(r.pc->AllowMove);
    // Now at 10.72 s, just past two countdowns of 5.3 s each, or 10.6 s.
    h.StepSeconds(5.3f);
    EXPECT_TRUE(r.pc->AllowMove);
    EXPECT_FALSE(r.tutorial->IsActive());
    EXPECT_FALSE(r.message->gameObject().IsActive());
}

TEST(GameTwoFlow, LevelThreeMessageAndTheStoredLevelGrowingAtTheEndPoint) {
    testing_support::Harness h(0.02f);
    h.prefs().SetInt("Wobrel_Level", 3);
    Runner r = BuildRunner(h);
    h.Step();
    EXPECT_EQ(r.message->text(), "LEVEL 3\n 5");
    // The minimum of 40 plus 5 for each level: 40 + 3 * 5 = 55 here, and 60 once level 4 begins.
    EXPECT_EQ(r.gc->designLength(), 55);
    r.gc->EndPointReached();
    EXPECT_EQ(r.message->text(), "LEVEL 3\n\nLEVEL COMPLETES");
    // The two waits bracket a delay of 6 s: at 5.98 s the stored level is still 3, at 6.02 s it is
    // 4 and the next countdown shows.
    h.StepSeconds(5.98f);
    EXPECT_EQ(h.prefs().GetInt("Wobrel_Level"), 3);
    h.StepSeconds(0.04f);
    EXPECT_EQ(h.prefs().GetInt("Wobrel_Level"), 4);
    EXPECT_EQ(r.gc->designLength(), 60);
    EXPECT_EQ(r.message->text(), "LEVEL 4\n 5");
}

TEST(GameTwoFlow, ResumeWalksTheDesignAndCosts5GemsFrom425NotFrom424) {
    struct Case {
        int stored;
        bool resumes;
    };
    // The two cases sit on either side of the limit: 425 pays 5 and leaves 420, while 424 is
    // refused and nothing is taken.
    for (Case c : {Case{425, true}, Case{424, false}}) {
        testing_support::Harness h(0.02f);
        h.prefs().SetInt("G_2_GMS", c.stored);
        Runner r = BuildRunner(h);
        h.Step();
        // The expected position (-4, 4, 6) belongs to this design together with this CloseCounter;
        // changing either calls for a new one.
        r.gc->LevelDesign = Design({0, 3, 3, 3, 1, 1, 3, 6}, 40);
        r.gc->CloseCounter = 5;
        // The level has to be over first, so that a refused resume can be seen to leave the
        // game-over state and its screen as they were.
        r.gc->GameOver();
        r.gc->ResumeLevel();
        if (c.resumes) {
            EXPECT_EQ(r.pc->gameObject().transform().position(), engine::Vec3(-4, 4, 6));
            EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 420);
            EXPECT_FALSE(r.gc->IsGameOver());
            EXPECT_FALSE(r.gameOver->IsActive());
            EXPECT_TRUE(r.gc->ResumeRequest);
            EXPECT_EQ(r.message->text(), "LEVEL 0\n5");
        } else {
            EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 424);
            EXPECT_TRUE(r.gc->IsGameOver());
            EXPECT_TRUE(r.gameOver->IsActive());
        }
    }
}

TEST(GameTwoFlow, AGemMovesTheNextGemOntoATileNotYetLaidUntilNearTheEnd) {
    testing_support::Harness h(0.02f);
    Runner r = BuildRunner(h);
    h.Step();
    GTwoGameController& gc = *r.gc;
    for (int i = 0; i < 20; ++i) {
        gc.UpdateGem();
        // The gem must lie ahead of the last tile laid and within the 12 bricks of the fixture:
        // with DesignPointer p, from p + 1 to p + 11.
        EXPECT_GT(gc.GemPointer, gc.DesignPointer);
        EXPECT_LT(gc.GemPointer, gc.DesignPointer + 12);
    }
    // Each of the 20 calls also adds one gem to the initial 420.
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 440);
    while (gc.designLength() - gc.DesignPointer > 12) gc.ContinueLevel();
    // The loop above stops with 12 or fewer entries left, and from there UpdateGem must leave the
    // pointer alone.
    const int kept = gc.GemPointer;
    gc.UpdateGem();
    EXPECT_EQ(gc.GemPointer, kept) << "near the end no further gem is placed";
}

// One unit in 40 s is 0.025 a second, so the limit of 6 is reached at 80 s; the test runs to 100 s
// to see the speed held there.
TEST(GameTwoPlayer, SpeedRampsFrom4To5In40SecondsAndStopsAt6) {
    testing_support::Harness h(0.02f);
    Runner r = BuildRunner(h);
    r.pc->Cam = nullptr;  // runs on the spot: only the ramp counts here
    h.Step();
    r.gc->ShowStartTimer = false;  // no countdown ending to start the run again
    r.pc->StartPlayer();
    h.StepSeconds(40.0f);
    EXPECT_NEAR(r.pc->Speed, 5.0f, 1e-3f);
    h.StepSeconds(60.0f);
    EXPECT_FLOAT_EQ(r.pc->Speed, 6.0f);
    r.pc->StartPlayer();
    EXPECT_FLOAT_EQ(r.pc->Speed, 4.0f) << "a new run starts at the start speed";
}

// Calls the contact handlers directly, without physics, to follow `NewLevel`: while it is true,
// leaving a tile lays nothing; the first contact clears it and RestartLevel sets it again.
TEST(GameTwoPlayer, LeavingGroundLaysATileOnlyAfterTheFirstGroundContact) {
    testing_support::Harness h(0.02f);
    Runner r = BuildRunner(h);
    h.Step();
    GTwoGameController& gc = *r.gc;
    engine::GameObject& tile = *gc.Bricks.Front();
    const int pointer = gc.DesignPointer;
    r.pc->NewLevel = true;
    r.pc->OnTriggerLeft(ColliderOf(tile));
    EXPECT_EQ(gc.DesignPointer, pointer) << "no ground touched yet in this run";
    engine::Contact touch;
    touch.other = &ColliderOf(tile);
    r.pc->OnContact(touch);
    EXPECT_FALSE(r.pc->NewLevel);
    r.pc->OnTriggerLeft(ColliderOf(tile));
    EXPECT_EQ(gc.DesignPointer, pointer + 1);
    EXPECT_EQ(gc.CloseCounter, 1);
    r.gc->RestartLevel();
    EXPECT_TRUE(r.pc->NewLevel) << "a new run waits for the ground again";
}

TEST(GameTwoPlayer, WeakPointBreaksTheObstacleButTheEnemyPartStopsTheRunner) {
    testing_support::Harness h(0.02f);
    Runner r = BuildRunner(h);
    h.Step();
    // The obstacle is a child of the front tile and is switched on by hand, so the test doesn't
    // depend on which tiles the design gives obstacles.
    engine::GameObject& obstacle = *r.gc->Bricks.Front()->Child(kObstacleFirst);
    obstacle.SetActive(true);
    r.pc->StartPlayer();

    // The weak point is tried first, while AllowMove is still true from StartPlayer; the enemy
    // part would already have cleared it.
    r.pc->OnTriggerEntered(ColliderOf(*obstacle.Find("WeakPoint")));
    EXPECT_FALSE(obstacle.IsActive()) << "the weak point breaks the whole obstacle";
    EXPECT_TRUE(r.pc->AllowMove);

    // Breaking the obstacle switched it off, so it is switched on again for the second half.
    obstacle.SetActive(true);
    engine::GameObject* enemy = obstacle.Find("Post1/Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->tag(), "enemy");
    r.pc->OnTriggerEntered(ColliderOf(*enemy));
    EXPECT_FALSE(r.pc->AllowMove);
    EXPECT_TRUE(obstacle.IsActive());
}

}  // namespace

namespace {

TEST(GameTwoFlow, FromTheLobbyASingleCountdownRunsWithoutTheTutorial) {
    testing_support::Harness h(0.02f);
    // Created before the runner, so it is already in the scene when the controller starts; its
    // presence is what makes this differ from a first visit.
    auto& master = h.rt().CreateObject("AllMaster").Add<core::AllMaster>();
    master.SDK = 1;
    master.SkipLoadingScreen = true;
    Runner r = BuildRunner(h);
    // Just past the 5.3 s of a single countdown; with a second one to follow, the runner would
    // still be held.
    h.StepSeconds(5.4f);
    EXPECT_TRUE(r.pc->AllowMove) << "the run starts after one countdown";
    EXPECT_FALSE(r.tutorial->IsActive());
}

}  // namespace
