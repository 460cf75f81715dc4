// A run of the dodge run: the menus round it, the best score, the paid resume, the sliding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "tests/games/seven/GameSevenFixture.h"

namespace {

using namespace game_seven_test;

TEST(GameSevenRun, CountdownMenuRunAndCrash) {
    testing_support::Harness h;
    DodgeRun r = LoadRun(h);
    r.ToStartMenu();
    EXPECT_TRUE(r.Active("Player/MainMenu"));
    EXPECT_TRUE(r.Active("Player/Head/Pointer/Dot"));
    r.h.StepSeconds(2.0f);
    for (engine::Transform* t : r.spawner->Obstacles) EXPECT_FALSE(t->gameObject().IsActive()) << "nothing is sent before the run";
    EXPECT_FALSE(r.gc->FanceAnimator->enabled());

    r.gc->StartGameButton();
    h.Step();
    EXPECT_FALSE(r.Active("Player/MainMenu"));
    EXPECT_FALSE(r.Active("Player/Head/Pointer"));
    EXPECT_TRUE(r.Active("Player/Tutorial"));
    EXPECT_TRUE(r.Active("Spawner"));
    EXPECT_TRUE(r.gc->FanceAnimator->enabled());
    EXPECT_TRUE(r.pc->HandAnimation->enabled());
    EXPECT_TRUE(r.pc->RunSound->enabled());
    EXPECT_TRUE(*GSevenSpawner::AllowMove);

    // Both steps of the frame count the distance: twice the travel speed, shown a frame late.
    h.StepSeconds(2.0f);
    // One step of 0.02 s after the start and 2 s more make 2.02 s at 20 a second, so about 40.4.
    EXPECT_NEAR(r.pc->ScoreKeeper, 2.02f * 20.0f, 0.5f);
    EXPECT_NEAR(std::stof(r.Text("Player/Score/Text")), r.pc->ScoreKeeper, 1.0f);
    // That is 0.02 + 2 + 4 = 6.02 s into the run, just past the tutorial's time.
    h.StepSeconds(4.0f);
    EXPECT_FALSE(r.Active("Player/Tutorial")) << "the tutorial goes after 6 s";

    // The distance carries a fraction so that the menu has to drop it: 150.5 reads 150.
    r.CrashAt(150.5f);
    EXPECT_TRUE(r.Active("Player/GameOverMenu"));
    EXPECT_TRUE(r.Active("Player/Head/Pointer/Dot"));
    EXPECT_EQ(r.Text("Player/GameOverMenu/Score/Text"), "150");
    EXPECT_FALSE(r.Active("Spawner"));
    EXPECT_FALSE(r.Active("Obstacle1"));
    for (engine::Transform* t : r.spawner->Obstacles) EXPECT_FALSE(t->gameObject().IsActive());
    EXPECT_FALSE(*GSevenSpawner::AllowMove);
    EXPECT_FALSE(r.gc->FanceAnimator->enabled());
    EXPECT_FALSE(r.pc->HandAnimation->enabled());
    EXPECT_FALSE(r.pc->RunSound->enabled());

    // A new start from the game-over menu runs from 0.
    r.gc->StartGameButton();
    h.Step();
    EXPECT_FALSE(r.Active("Player/GameOverMenu"));
    // One step of the new run adds 0.02 x 20 = 0.4, still 0 as a whole score; a score kept from
    // the crash would be 150.
    EXPECT_LT(r.pc->Score, 1);
}

// Each case plays one run to a crash at a given distance. Distances are compared as whole numbers,
// so 200.7 against a stored 200 is a tie and changes nothing, while 201.0 beats it. With nothing
// stored the best counts as 0, so a crash at 0 does not beat it either.
TEST(GameSevenRun, TheBestIsStoredOnlyWhenStrictlyBeaten) {
    struct Case {
        int stored;  // -1: no stored best
        float distance;
        int best;
    } cases[] = {{-1, 0.0f, 0}, {-1, 1.5f, 1}, {-1, 200.9f, 200}, {200, 200.7f, 200}, {200, 199.0f, 200}, {200, 201.0f, 201}};
    for (const Case& c : cases) {
        testing_support::Harness h;
        // Stored before the scene loads, so that the player controller finds it by the time the
        // start menu is up.
        if (c.stored >= 0) h.prefs().SetInt("G7_High_Score", c.stored);
        DodgeRun r = LoadRun(h);
        r.ToStartMenu();
        EXPECT_EQ(r.pc->HighScore, c.stored < 0 ? 0 : c.stored);
        r.gc->StartGameButton();
        h.Step();
        r.CrashAt(c.distance);
        const std::string what = "stored " + std::to_string(c.stored) + ", distance " + std::to_string(c.distance);
        EXPECT_EQ(r.Text("Player/GameOverMenu/Best/Text"), std::to_string(c.best)) << what;
        // A run of 0 with nothing stored must not even create the key; the read below then gives 0
        // for the missing key.
        EXPECT_EQ(h.prefs().HasKey("G7_High_Score"), c.stored >= 0 || c.best > 0) << what;
        EXPECT_EQ(h.prefs().GetInt("G7_High_Score"), c.best) << what;
    }
}

// The preference holds the balance plus 420: a balance of 5 is stored as 425 and is back at 420
// once the resume is paid. The cases sit round the price: 5 is just enough, 4 is one short, 12
// leaves 7.
TEST(GameSevenRun, AResumeCostsFiveGemsAndGoesOnFromTheCrash) {
    struct Case {
        int balance;
        bool resumes;
    } cases[] = {{5, true}, {4, false}, {12, true}};
    for (const Case& c : cases) {
        testing_support::Harness h;
        h.prefs().SetInt("G_2_GMS", 420 + c.balance);
        DodgeRun r = LoadRun(h);
        r.ToStartMenu();
        r.gc->StartGameButton();
        h.Step();
        r.CrashAt(80.5f);
        // However long the player stays on the game-over menu, and tilts there, the distance
        // waits for the resume.
        h.input().SetAcceleration({-1.0f, 0.0f, -1.0f});
        // At 5 units a second the slide from lane to lane takes 0.4 s, so 5 s is ample for it to
        // end at -1.0.
        h.StepSeconds(5.0f);
        EXPECT_EQ(r.pc->Score, 80) << c.balance;
        EXPECT_FLOAT_EQ(r.pc->ScoreKeeper, 80.5f) << c.balance;
        EXPECT_FLOAT_EQ(r.pc->transform().position().x, -1.0f) << "the rig still slides";

        r.gc->ResumeGameButton();
        h.Step();
        EXPECT_EQ(r.gc->GetGem(), c.resumes ? c.balance - 5 : c.balance);
        EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 420 + r.gc->GetGem());
        // A refused resume changes nothing: the menu stays up, the spawner stays off and the gems
        // are kept.
        EXPECT_EQ(r.Active("Player/GameOverMenu"), !c.resumes) << c.balance;
        EXPECT_EQ(r.Active("Spawner"), c.resumes) << c.balance;
        h.StepSeconds(1.0f);
        // Paid, the distance goes on to 80.5 + 1.02 x 20 = 100.9; refused, it stays at 80.5.
        EXPECT_NEAR(r.pc->ScoreKeeper, c.resumes ? 80.5f + 1.02f * 20.0f : 80.5f, 0.5f) << c.balance;
    }
}

TEST(GameSevenRun, TheRigStaysBetweenTheLanesWhateverTheTilt) {
    // Two seconds of tilt from the right lane, at 5 units a second per g.
    const struct {
        // x is where the rig ends. From 1.0, a tilt of -0.1 moves it 0.1 x 5 x 2 = 1 unit left, to
        // 0.0. The tilts of -1 and -10 reach the left limit early, and the positive ones push
        // against the right limit from the start.
        float tilt, x;
    } cases[] = {{-10.0f, -1.0f}, {-1.0f, -1.0f}, {-0.1f, 0.0f}, {0.0f, 1.0f}, {0.35f, 1.0f}, {10.0f, 1.0f}};
    for (const auto& c : cases) {
        testing_support::Harness h;
        DodgeRun r = LoadRun(h);
        r.ToStartMenu();
        r.gc->StartGameButton();
        h.input().SetAcceleration({c.tilt, 0.0f, -1.0f});
        // Both extremes start beyond reach on the wrong side, so the first step sets them. They
        // are taken at every step because a rig that overshot and came back would pass a check of
        // its final place alone.
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 100; ++i) {
            h.Step();
            const float x = r.pc->transform().position().x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        EXPECT_GE(lowest, r.pc->MoveRange.x) << c.tilt;
        EXPECT_LE(highest, r.pc->MoveRange.y) << c.tilt;
        EXPECT_NEAR(r.pc->transform().position().x, c.x, 1e-3f) << c.tilt;
    }
}

TEST(GameSevenRun, ADiamondPaysOneGemAndGoes) {
    testing_support::Harness h;
    DodgeRun r = LoadRun(h);
    r.ToStartMenu();
    r.gc->StartGameButton();
    h.Step();
    engine::Transform* diamond = r.spawner->Diamonds[0];
    diamond->gameObject().SetActive(true);
    // Just ahead in the runner's own lane, so the next step brings the two together.
    diamond->SetPosition({r.pc->transform().position().x, 0.0f, 0.2f});
    h.Step();
    EXPECT_FALSE(diamond->gameObject().IsActive());
    EXPECT_EQ(r.gc->GetGem(), 1);
    // No balance was stored, which counts as 0, so one gem leaves 420 + 1.
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 421);
    EXPECT_FALSE(r.Active("Player/GameOverMenu"));
}

}  // namespace
