// Game One's controller: the countdown, the lobby entry, a run's end, restart and resume, gems
// and the way home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/games/one/GameOneFixture.h"

namespace {

using namespace game_one_test;

TEST(GameOneCountdown, CountsDownThenShowsTheMenuInPhoneMode) {
    // Frames of 0.1 s turn frame counts into tenths of a second, so the table below can be read as
    // times.
    testing_support::Harness h(0.1f);
    Arena a = BuildArena(h);
    // Frame by frame at 0.1 s: the digit, and whether the black cover is up.
    struct Row {
        int frames;
        const char* digit;
        bool cover;
    };
    // The rows must stay in rising frame order, since the loop can only step forward. Frame 15 is
    // 1.5 s in with 3.5 s of the five left, and shows 4; frame 51 is 0.1 s past zero, where the
    // digit is 0 and the black cover goes up.
    for (Row r : {Row{1, "5", false}, Row{5, "5", false}, Row{15, "4", false}, Row{25, "3", false},
                  Row{35, "2", false}, Row{45, "1", false}, Row{51, "0", true}, Row{52, "0", true}}) {
        while (h.rt().time().frameCount < r.frames) h.Step();
        EXPECT_EQ(a.digit->text(), r.digit) << "after frame " << r.frames;
        EXPECT_EQ(a.blackCover->IsActive(), r.cover) << "after frame " << r.frames;
        EXPECT_FALSE(a.menu->IsActive());
    }
    // The first frame at or below -0.3 s ends it: 5.3 s in, give or take the sums of 0.1 s.
    while (a.gc->ShowStartTimer && h.rt().time().frameCount < 60) {
        // Checked before each step, so the menu is known to stay hidden right up to the frame that
        // ends the countdown. The limit of 60 frames stops the loop if the countdown never ends.
        EXPECT_FALSE(a.menu->IsActive());
        h.Step();
    }
    EXPECT_NEAR(static_cast<double>(h.rt().time().frameCount), 53.0, 1.0);
    EXPECT_FALSE(a.gc->ShowStartTimer);
    EXPECT_TRUE(a.menu->IsActive());
    EXPECT_TRUE(a.pointer->IsActive());
    EXPECT_FALSE(a.waitingPage->IsActive());
    EXPECT_TRUE(a.maskPage->IsActive());
    EXPECT_FALSE(a.mask->IsActive());
    // Phone mode must not start XR. The viewer test looks for the same line in the log to show
    // that it does.
    EXPECT_FALSE(h.log().Contains("Initializing XR..."));
    EXPECT_FALSE(*GOneEnemySpawner::AllowSpawn) << "bats wait for the start button";
}

TEST(GameOneCountdown, ViewerModeEntersVrOnlyAfterTheZero) {
    testing_support::Harness h(0.1f);
    ArenaOptions o;
    o.sdk = 0;
    Arena a = BuildArena(h, o);
    h.Step(52);
    // 52 frames leave the countdown at -0.2 s, still above its end at -0.3. Two more take it to
    // -0.4, so small errors in the summed frame times cannot decide the result.
    EXPECT_FALSE(h.log().Contains("Initializing XR..."));
    h.Step(2);
    EXPECT_TRUE(h.log().Contains("Initializing XR..."));
    h.Step(5);  // the viewer's loader takes a few frames
    EXPECT_TRUE(h.log().Contains("XR started."));
    EXPECT_FALSE(a.maskPage->IsActive());
}

TEST(GameOneCountdown, FromTheLobbyTheMenuAndMaskShowOnTheFirstFrame) {
    testing_support::Harness h;
    ArenaOptions o;
    o.skipLoading = true;
    Arena a = BuildArena(h, o);
    h.Step();
    EXPECT_FALSE(a.gc->ShowStartTimer);
    EXPECT_TRUE(a.menu->IsActive());
    EXPECT_TRUE(a.pointer->IsActive());
    // The mask and its page are the other way round from the end of a countdown, where the page
    // shows and the mask does not.
    EXPECT_TRUE(a.mask->IsActive());
    EXPECT_FALSE(a.maskPage->IsActive());
    EXPECT_FALSE(a.waitingScreen->IsActive());
    EXPECT_TRUE(a.waitingPage->IsActive());
}

// A run in which `kills` bats are shot down and then one reaches the player while the next is
// still on its way.
struct LostRun {
    testing_support::Harness h{0.02f};
    Arena a;
    // Plays the run to its end inside the constructor, so a test starts at game over. It should
    // still check that gameOver is active, because the loop gives up after 1000 frames, or 20 s.
    explicit LostRun(int storedBest, int kills = 2) {
        // Stored values go in before the arena is built, so the controller finds them as it
        // starts. The stored figure is 420 above the balance, so this is a balance of 7.
        h.prefs().SetInt("G_2_GMS", 420 + 7);
        // With no best given the key is left out altogether instead of being stored as 0, which
        // lets a test see whether the run wrote it.
        if (storedBest > 0) h.prefs().SetInt("G_2_Max_Kill", storedBest);
        ArenaOptions o;
        o.skipLoading = true;
        o.wall = false;  // the gun finds nothing ahead, so the bats get through
        // At a speed of 5 the 20 units take 4 s, while bats come 3 s apart, so the second has been
        // flying for about a second when the first arrives.
        o.spawnDistance = -20.0f;  // behind the gun, four seconds out: a second bat flies when the first arrives
        a = BuildArena(h, o);
        h.Step();
        a.gc->StartGame();
        // Kills are scored directly, since the gun has nothing to shoot at in this arena.
        for (int i = 0; i < kills; ++i) a.pc->DoScore();
        for (int i = 0; i < 1000 && !a.gameOver->IsActive(); ++i) h.Step();
    }
};

TEST(GameOneRun, ABatReachingThePlayerEndsTheRun) {
    struct Case {
        int stored;  // 0: none stored
        int kills;
    };
    // In order: no best and no kills, a first best, a best beaten, a best equalled and a best out
    // of reach. Only the first leaves no key behind, because 0 kills do not beat a missing best.
    for (Case c : {Case{0, 0}, Case{0, 2}, Case{1, 2}, Case{2, 2}, Case{9, 2}}) {
        LostRun run(c.stored, c.kills);
        Arena& a = run.a;
        const std::string what = "stored " + std::to_string(c.stored) + ", kills " + std::to_string(c.kills);
        ASSERT_TRUE(a.gameOver->IsActive()) << what;
        EXPECT_TRUE(run.h.log().Contains("Kill"));
        EXPECT_TRUE(a.pointer->IsActive());
        EXPECT_EQ(a.score->text(), std::to_string(c.kills)) << what;
        const int best = std::max(c.stored, c.kills);
        EXPECT_EQ(a.maxScore->text(), std::to_string(best)) << what;
        EXPECT_EQ(run.h.prefs().GetInt("G_2_Max_Kill"), best) << what;
        EXPECT_EQ(run.h.prefs().HasKey("G_2_Max_Kill"), best > 0) << what << ": stored only when strictly beaten";
        EXPECT_FALSE(*GOneEnemySpawner::AllowSpawn);
        EXPECT_FALSE(a.pc->MachineGun->gameObject().IsActive());
        // With fewer than two bats the loop below would say nothing about those still on their way
        // when the run ends.
        ASSERT_GE(a.spawner->Enemies.size(), 2) << "a bat still flying when the run ends";
        for (int i = 0; i < a.spawner->Enemies.size(); ++i) EXPECT_FALSE(a.spawner->Enemies[i]->SelfActive) << what;
        EXPECT_EQ(a.gc->GetScore(), c.kills) << "the bats of a lost run die without scoring";
        const float spawns = a.spawner->EnemyCounter;
        // Ten seconds is over three times the 3 s spawn delay, so a spawner still at work would
        // have moved the counter.
        run.h.StepSeconds(10.0f);
        EXPECT_EQ(a.spawner->EnemyCounter, spawns) << "no bats after game over";
    }
}

TEST(GameOneRun, RestartStartsOverButResumeKeepsTheKillsAndTheDifficulty) {
    {
        LostRun run(0);
        Arena& a = run.a;
        *GOneEnemySpawner::EnemySpeed = 7.5f;
        *GOneEnemySpawner::EnemyHealth = 3.0f;
        *GOneEnemySpawner::SpawnDelay = 2.0f;
        // Kept to show that a restart resets the score and the difficulty but does not start the
        // spawner's counter again.
        const float counter = a.spawner->EnemyCounter;
        a.gc->RestartLevel();
        EXPECT_EQ(a.gc->GetScore(), 0);
        EXPECT_EQ(a.live->text(), "0");
        // These are the starting values. The test raised all three beforehand, so finding them
        // here proves that the restart wrote them.
        EXPECT_EQ(*GOneEnemySpawner::EnemySpeed, 5.0f);
        EXPECT_EQ(*GOneEnemySpawner::EnemyHealth, 1.0f);
        EXPECT_EQ(*GOneEnemySpawner::SpawnDelay, 3.0f);
        EXPECT_TRUE(*GOneEnemySpawner::AllowSpawn);
        EXPECT_TRUE(a.pc->MachineGun->gameObject().IsActive());
        EXPECT_FALSE(a.gameOver->IsActive());
        EXPECT_FALSE(a.pointer->IsActive());
        EXPECT_EQ(a.spawner->EnemyCounter, counter) << "the ring and its counter stay";
        EXPECT_EQ(a.gc->gemBalance(), 7) << "a restart is free";
    }
    {
        LostRun run(0);
        Arena& a = run.a;
        *GOneEnemySpawner::EnemySpeed = 7.5f;
        a.gc->ResumeLevel();
        EXPECT_EQ(a.gc->GetScore(), 2);
        EXPECT_EQ(*GOneEnemySpawner::EnemySpeed, 7.5f);
        EXPECT_TRUE(*GOneEnemySpawner::AllowSpawn);
        EXPECT_TRUE(a.pc->MachineGun->gameObject().IsActive());
        EXPECT_FALSE(a.gameOver->IsActive());
        // The run began with 7 gems and a resume costs 5, which leaves 2. The stored figure drops
        // by the same amount, from 427 to 422.
        EXPECT_EQ(a.gc->gemBalance(), 2);
        EXPECT_EQ(run.h.prefs().GetInt("G_2_GMS"), 422);
        EXPECT_EQ(a.gemLabel->text(), "2");
        a.pc->DoScore();
        EXPECT_EQ(a.live->text(), "3") << "the resumed run goes on counting";
    }
}

TEST(GameOneRun, ResumeCostsFiveGemsAndNeedsThem) {
    struct Case {
        int balance;
        bool resumes;
        int left;
    };
    // One gem short, exactly enough, and more than enough. Five gems must be accepted and leave 0,
    // so the limit is inclusive.
    for (Case c : {Case{4, false, 4}, Case{5, true, 0}, Case{12, true, 7}}) {
        testing_support::Harness h;
        h.prefs().SetInt("G_2_GMS", 420 + c.balance);
        Arena a = BuildArena(h);
        h.Step();
        // The game over page is raised by hand, with no run played. Whether ResumeLevel takes it
        // down again shows if the resume went through.
        a.gameOver->SetActive(true);
        a.gc->ResumeLevel();
        EXPECT_EQ(a.gameOver->IsActive(), !c.resumes) << c.balance << " gems";
        EXPECT_EQ(*GOneEnemySpawner::AllowSpawn, c.resumes) << c.balance << " gems";
        EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 420 + c.left) << c.balance << " gems";
        EXPECT_EQ(a.gemLabel->text(), std::to_string(c.left)) << c.balance << " gems";
    }
}

TEST(GameOneGems, AShotGemHidesAndAddsOneToTheStoredBalance) {
    testing_support::Harness h;
    h.prefs().SetInt("G_2_GMS", 420 + 3);
    Arena a = BuildArena(h);
    h.Step();
    EXPECT_EQ(a.gemLabel->text(), "3");
    // The gem is switched on by hand, and the bullet is then placed at (0, 1, 0) to hit it.
    a.gems[1]->SetActive(true);
    engine::GameObject& shot = h.rt().Create(BuildBullet, {0, 1, 0}, engine::Quat::Identity());
    shot.transform().SetPosition({0, 1, 0});
    h.StepSeconds(0.5f);
    EXPECT_FALSE(a.gems[1]->IsActive());
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 424);
    // The new balance must be saved at once and not merely set, so that a gem is not lost if the
    // game closes.
    EXPECT_FALSE(h.prefs().HasUnsavedChanges());
    EXPECT_EQ(a.gemLabel->text(), "4");
}

TEST(GameOneWayHome, TheBackKeyLeadsHomeInBothModesAndTheLobbyButtonByMode) {
    struct Case {
        int sdk;
        const char* lobby;
    };
    for (Case c : {Case{0, "LobbyCB"}, Case{1, "Lobby"}}) {
        for (bool back : {true, false}) {
            testing_support::Harness h;
            // The scenes are registered under the names the controller loads, each with one plain
            // object, so the active scene's name can show which was chosen.
            engine::SceneRegistry::Add("Home", [](engine::Runtime& rt) { rt.CreateObject("Hub"); });
            engine::SceneRegistry::Add(c.lobby, [](engine::Runtime& rt) { rt.CreateObject("LobbyRoom"); });
            ArenaOptions o;
            o.sdk = c.sdk;
            Arena a = BuildArena(h, o);
            // Starting in landscape makes the difference visible: going home turns the screen to
            // portrait, while going to the lobby leaves it as it was.
            h.rt().screen().SetOrientation(engine::Orientation::LandscapeLeft);
            h.Step();
            if (back) {
                h.input().SetKey(engine::Key::Escape, true);
                h.Step();
                EXPECT_EQ(h.rt().activeSceneName(), "Home");
                EXPECT_EQ(h.rt().screen().orientation(), engine::Orientation::Portrait);
                // Only viewer mode, sdk 0, has XR to stop on the way home; in phone mode the line
                // must not appear.
                EXPECT_EQ(h.log().Contains("Stopping XR..."), c.sdk == 0);
            } else {
                a.gc->GoHomeButton();
                h.Step();
                EXPECT_EQ(h.rt().activeSceneName(), c.lobby);
                EXPECT_EQ(h.rt().screen().orientation(), engine::Orientation::LandscapeLeft);
            }
        }
    }
}

}  // namespace
