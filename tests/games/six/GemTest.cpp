// Game Six's gems: each one taken is stored at once, a crash stores the running value, a paid
// continue charges 5, and a flight left half-way keeps what it took.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "tests/games/six/GameSixFixture.h"

namespace {

using namespace game_six_test;

// A flight through `gems` gems into a wall, with `stored` under the gem key beforehand.
struct Flight {
    testing_support::Harness h;
    Field a;
    explicit Flight(int stored, int gems, bool wall = true) {
        h.prefs().SetInt("G_2_GMS", stored);
        FieldOptions o;
        for (int i = 0; i < gems; ++i) o.gemsAtZ.push_back(-34.0f + 4.0f * static_cast<float>(i));
        if (wall) o.wallZ = -10.0f;
        a = BuildField(h, o);
        h.Step();
        a.gc->StartGame();
    }
    int Stored() { return h.prefs().GetInt("G_2_GMS"); }
};

TEST(GameSixGems, ACrashStoresTheGemsTakenAndAContinueChargesFive) {
    Flight r(430, 3);
    r.h.StepSeconds(2.0f);
    ASSERT_FALSE(r.a.pc->GameRunning);
    EXPECT_EQ(r.Stored(), 433);
    EXPECT_EQ(r.a.gemLabel->text(), "13");
    for (engine::GameObject* g : r.a.gems) EXPECT_FALSE(g->IsActive());

    const float score = r.a.pc->Score;
    EXPECT_GT(score, 300.0f);
    r.a.gc->ResumeGame();
    EXPECT_EQ(r.Stored(), 428);
    EXPECT_EQ(r.a.pc->gems, 428);
    EXPECT_EQ(r.a.gemLabel->text(), "8");
    EXPECT_TRUE(r.a.pc->GameRunning);
    EXPECT_FALSE(r.a.gameOver->IsActive());
    EXPECT_FALSE(r.a.pointer->IsActive());
    EXPECT_FLOAT_EQ(r.a.pc->Score, score) << "a continue keeps the score";

    // The next crash stores the running value, which has the charge in it.
    r.h.StepSeconds(2.0f);
    ASSERT_FALSE(r.a.pc->GameRunning);
    EXPECT_EQ(r.Stored(), 428);
    EXPECT_GT(r.a.pc->Score, score);
}

TEST(GameSixGems, AContinueWithFewerThanFiveDoesNothing) {
    Flight r(423, 1);
    r.h.StepSeconds(2.0f);
    ASSERT_FALSE(r.a.pc->GameRunning);
    ASSERT_EQ(r.Stored(), 424);
    r.a.gc->ResumeGame();
    EXPECT_EQ(r.Stored(), 424);
    EXPECT_EQ(r.a.pc->gems, 424);
    EXPECT_EQ(r.a.gemLabel->text(), "4");
    EXPECT_FALSE(r.a.pc->GameRunning);
    EXPECT_TRUE(r.a.gameOver->IsActive());
    EXPECT_TRUE(r.a.pointer->IsActive());
}

TEST(GameSixGems, LeavingMidFlightKeepsTheGemsTaken) {
    Flight r(430, 2, false);
    engine::SceneRegistry::Add("Home", [](engine::Runtime& rt) { rt.CreateObject("Hub"); });
    r.h.StepSeconds(0.6f);
    ASSERT_TRUE(r.a.pc->GameRunning);
    EXPECT_EQ(r.Stored(), 432) << "each gem is stored as it is taken";
    r.h.input().SetKey(engine::Key::Escape, true);
    r.h.Step(2);
    EXPECT_EQ(r.h.rt().activeSceneName(), "Home");
    EXPECT_EQ(r.Stored(), 432);
}

}  // namespace
