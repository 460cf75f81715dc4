// A run of the bee shooter: it starts with the countdown's end, ends when a bee catches the
// player, and goes on for 5 gems; the stored best; the start place cleared for a new run.
#include <gtest/gtest.h>

#include <string>

#include "tests/games/ten/GameTenFixture.h"

namespace {

using namespace game_ten_test;

TEST(GameTenRun, StartsWhenTheCountdownEndsAndEndsWhenABeeCatchesThePlayer) {
    testing_support::Harness h;
    Meadow m = LoadMeadow(h);
    m.LookDown();
    // The two waits straddle the end of the countdown: at 5.2 s nothing may move yet, and at 5.4
    // s, the time ToRun takes, the run is on.
    h.StepSeconds(5.2f);
    EXPECT_FALSE(*GTenBee::AllowMove) << "the bees wait for the countdown";
    EXPECT_FALSE(m.pc->AllowMove);
    h.StepSeconds(0.2f);
    EXPECT_TRUE(*GTenBee::AllowMove);
    EXPECT_TRUE(m.pc->AllowMove);
    EXPECT_FALSE(m.Active("Player/Head/Pointer"));

    m.pc->Score = 7;
    m.CatchBy(3);
    EXPECT_FALSE(*GTenBee::AllowMove) << "every bee freezes";
    EXPECT_TRUE(h.log().Contains("Over"));
    // The controller is off while the player is at the game-over place; left on, it could carry
    // the rig away from there, which the last check rules out.
    EXPECT_FALSE(m.pc->characterController->enabled());
    EXPECT_LT(engine::Distance(m.pc->transform().position(), m.Find("GameOverPlace").transform().position()), 1e-3f);
    EXPECT_TRUE(m.Active("GameOverMenu"));
    EXPECT_TRUE(m.Active("Player/Head/Pointer"));
    EXPECT_EQ(m.Text("GameOverMenu/Score/Text"), "7");
    EXPECT_EQ(m.Text("GameOverMenu/Best/Text"), "7");
    const engine::Vec3 frozen = m.Bee(3).transform().position();
    h.StepSeconds(1.0f);
    EXPECT_EQ(m.Bee(3).transform().position(), frozen);
    EXPECT_LT(engine::Distance(m.pc->transform().position(), m.Find("GameOverPlace").transform().position()), 1e-3f)
        << "the rig neither walks nor falls at the game-over place";
}

TEST(GameTenRun, TheBestIsStoredOnlyWhenBeaten) {
    struct Case {
        int stored;  // -1: none
        int score;
        int best;
    } cases[] = {{-1, 0, 0}, {-1, 3, 3}, {5, 0, 5}, {5, 5, 5}, {5, 6, 6}};
    for (const Case& c : cases) {
        testing_support::Harness h;
        if (c.stored >= 0) h.prefs().SetInt("G_10_High_Score", c.stored);
        Meadow m = LoadMeadow(h);
        m.LookDown();
        m.ToRun();
        m.pc->Score = c.score;
        m.CatchBy(1);
        const std::string what = "stored " + std::to_string(c.stored) + ", score " + std::to_string(c.score);
        EXPECT_EQ(m.Text("GameOverMenu/Best/Text"), std::to_string(c.best)) << what;
        // Without a stored best, a score of 0 does not beat the default of 0, so the key is not
        // created; a score of 3 creates it.
        EXPECT_EQ(h.prefs().HasKey("G_10_High_Score"), c.stored >= 0 || c.score > 0) << what;
        EXPECT_EQ(h.prefs().GetInt("G_10_High_Score"), c.best) << what;
    }
}

TEST(GameTenRun, ABeeThatCaughtThePlayerAtTheStartNoLongerEndsTheNextRun) {
    struct Case {
        const char* how;
        // Gems beyond the 420 in the store: 5 pays for one resume and leaves 0, 4 is too few and
        // the game stays over, and a new start costs nothing but puts the score back to 0.
        int balance;
        bool goesOn;
        int score;  // after the run goes on
    } cases[] = {{"resume", 5, true, 4}, {"resume", 4, false, 4}, {"start", 0, true, 0}};
    for (const Case& c : cases) {
        testing_support::Harness h;
        h.prefs().SetInt("G_2_GMS", 420 + c.balance);
        Meadow m = LoadMeadow(h);
        m.LookDown();
        m.ToRun();
        m.pc->Score = 4;
        m.CatchBy(2);  // at the start place
        ASSERT_TRUE(m.Active("GameOverMenu"));
        const engine::Vec3 start = m.pc->StartPoint;
        // Makes sure the bee really is at the start place, where the player returns; if it were
        // elsewhere, the checks below could pass without the bee having been moved away.
        ASSERT_LT(engine::Distance(m.Bee(2).transform().position(), start), 1.0f);

        if (std::string(c.how) == "resume") {
            m.pc->ResumeGame();
        } else {
            m.pc->StartGame();
        }
        // Gives a bee left at the start time to catch the player again, which would freeze the
        // bees and switch the controller off.
        h.StepSeconds(1.0f);
        const std::string what = std::string(c.how) + " with " + std::to_string(c.balance);
        EXPECT_EQ(m.gc->GetGem(), c.goesOn && c.balance >= 5 ? c.balance - 5 : c.balance) << what;
        EXPECT_EQ(*GTenBee::AllowMove, c.goesOn) << what;
        EXPECT_EQ(m.pc->characterController->enabled(), c.goesOn) << what;
        EXPECT_EQ(m.pc->Score, c.score) << what;
        if (!c.goesOn) continue;
        EXPECT_EQ(m.Find("Player/Heading/Score").Get<engine::WorldTextLabel>()->text(), std::to_string(c.score)) << what;
        EXPECT_LT(engine::Distance(m.pc->transform().position(), start), 1.0f) << what;
        const engine::Vec3 bee = m.Bee(2).transform().position();
        EXPECT_GT(engine::Distance(bee, start), 20.0f) << what << ": the bee went back to the spawn box";
        // The run has been on for a second, in which a bee within range flies at the player, so z
        // may be up to 4.5 short of 30.
        EXPECT_GE(bee.z, 30.0f - 4.5f) << what;
        EXPECT_EQ(m.Active("GameOverMenu"), std::string(c.how) == "start") << what << ": only a resume hides the menu";
    }
}

TEST(GameTenBees, ChaseWithinRangeAndFaceThePlayerAtAnyDistance) {
    testing_support::Harness h;
    Meadow m = LoadMeadow(h);
    m.LookDown();
    m.ToRun();
    const engine::Vec3 player = m.pc->transform().position();
    struct Case {
        int bee;
        float distance;
        bool moves;
    } cases[] = {{1, 49.0f, true}, {2, 51.0f, false}, {3, 120.0f, false}};
    for (GTenBee* bee : m.pc->Bees) bee->transform().SetPosition({200.0f, 3.0f, 300.0f});
    // The direction (0.6, 0.8) has length 1, so each bee stands at just its distance: 49 gives an
    // offset of 29.4 in x and 39.2 in z. The cases at 49 and 51 lie on either side of the chase
    // range, and the bees not named stay far beyond it.
    for (const Case& c : cases)
        m.Bee(c.bee).transform().SetPosition(player + engine::Vec3{c.distance * 0.6f, 0.0f, c.distance * 0.8f});
    h.Step();
    for (const Case& c : cases) {
        GTenBee& bee = m.Bee(c.bee);
        const engine::Vec3 before = bee.transform().position();
        h.StepSeconds(1.0f);
        const float moved = engine::Distance(bee.transform().position(), before);
        EXPECT_NEAR(moved, c.moves ? bee.Speed * 1.0f : 0.0f, 0.1f) << c.distance;
        const engine::Vec3 toPlayer = (m.pc->transform().position() - bee.transform().position()).Normalized();
        // A dot product above 0.999 means facing within about 2.6 degrees of the player, asked of
        // the resting bees as well.
        EXPECT_GT(engine::Dot(bee.transform().forward(), toPlayer), 0.999f) << c.distance;
        EXPECT_GE(bee.Speed, bee.MinMaxSpeed.x);
        EXPECT_LE(bee.Speed, bee.MinMaxSpeed.y);
    }
}

}  // namespace
