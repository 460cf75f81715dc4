// The player: tilt steering within its range, what each kind of box does on contact, the best
// score kept only when beaten, and the miss penalty's floor.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "tests/games/three/GameThreeFixture.h"

namespace {

using namespace game_three_test;

// Checks what the player does with tilt, boxes, the gem and the back key. Playing brings a fresh
// scene past the countdown, starts a game and steps one frame; a test then sets the input or puts
// an object in the player's reach and steps again, since contacts are only dealt with on a physics
// step. Results are read from the score, its labels, the particle counts, the game-over menu and
// the preferences. Counts that may not start at zero are taken beforehand and compared as
// differences.
Stage Playing(testing_support::Harness& h) {
    Stage s = Open(h);
    PastTheCountdown(h);
    s.gc->StartGameButton(false);
    h.Step();
    return s;
}

// The first two cases stay inside the range: 5 × 0.5 × 0.2 s = 0.5 and 5 × -1 × 0.2 s = -1. The
// last two would travel 50 units in their second and must stop at 1.2 on either side.
TEST(GameThreePlayer, TiltSlidesThePlayerAndStopsAtTheRange) {
    struct Case {
        float tilt;
        float seconds;
        float x;
    };
    // Speed 5 a unit of tilt; the range is ±1.2.
    for (Case c : {Case{0.5f, 0.2f, 0.5f}, Case{-1.0f, 0.2f, -1.0f}, Case{10.0f, 1.0f, 1.2f}, Case{-10.0f, 1.0f, -1.2f}}) {
        testing_support::Harness h;
        Stage s = Playing(h);
        const engine::Vec3 start = s.pc->transform().position();
        h.input().SetAcceleration({c.tilt, 0.0f, -1.0f});
        h.StepSeconds(c.seconds);
        const engine::Vec3 p = s.pc->transform().position();
        EXPECT_NEAR(p.x, c.x, 1e-4f) << "tilt " << c.tilt;
        // Compared exactly, because steering may change x alone, even with the steady -1 on the z
        // axis of the input.
        EXPECT_EQ(p.y, start.y);
        EXPECT_EQ(p.z, start.z);
    }
}

TEST(GameThreePlayer, FromTheMiddleBothLanesReachTheGlovesFromASideOnlyThatLane) {
    struct Case {
        float x;
        const char* lane0;
        const char* lane1;
        int points;  // when the game goes on
        bool over;
    };
    // The lanes at -0.6 and 0.6, the range ±1.2; a black box in reach ends the game.
    for (Case c : {Case{0.0f, "red", "blue", 2, false}, Case{1.2f, "enemy", "blue", 1, false},
                   Case{-1.2f, "red", "enemy", 1, false}, Case{0.6f, "enemy", "blue", 1, false},
                   Case{0.0f, "enemy", "blue", 0, true}, Case{1.2f, "red", "enemy", 0, true}}) {
        testing_support::Harness h;
        Stage s = Playing(h);
        engine::Vec3 p = s.pc->transform().position();
        p.x = c.x;
        s.pc->transform().SetPosition(p);
        // The player is moved and stepped before the boxes appear, so the contacts come from where
        // it stands and not from the move.
        h.Step();
        Put(h, 1, c.lane0, AtThePlayer(s, -0.6f));
        Put(h, 2, c.lane1, AtThePlayer(s, 0.6f));
        h.Step();
        // When a black box ends the game, the coloured one beside it may or may not have been met
        // first, so the score is left out of those cases.
        if (!c.over) {
            EXPECT_EQ(s.pc->Score, c.points) << "at " << c.x << ": " << c.lane0 << ", " << c.lane1;
        }
        EXPECT_EQ(s.Find(h, "Player/GameOverMenu").IsActive(), c.over) << "at " << c.x << ": " << c.lane0 << ", " << c.lane1;
    }
}

// During a game this tilt would carry the player to the edge of the range within the half second,
// so an x of exactly 0 shows that steering is still off at the first start menu.
TEST(GameThreePlayer, NoSlidingBeforeTheFirstGame) {
    testing_support::Harness h;
    Stage s = Open(h);
    PastTheCountdown(h);
    h.input().SetAcceleration({1.0f, 0.0f, -1.0f});
    h.StepSeconds(0.5f);
    EXPECT_EQ(s.pc->transform().position().x, 0.0f);
}

TEST(GameThreePlayer, RedAndBlueBoxesAreSmashedForAPointInTheirColour) {
    testing_support::Harness h;
    Stage s = Playing(h);
    const int gemsBefore = s.gc->GetGem();
    engine::ParticleSystem& plus = *s.pc->Plus;
    struct Case {
        const char* tag;
        std::size_t burst;
    };
    // Runs on over both colours in one scene, so the blue box must bring the labels to 2.
    int expected = 0;
    for (Case c : {Case{"red", 0}, Case{"blue", 1}}) {
        // Particles of the first colour may still be alive when the second is tried, so the burst
        // of 5 and the single plus are measured against these counts.
        const int burstBefore = s.pc->BlastEffect->particleCount(), plusBefore = plus.particleCount();
        // The same pool box serves both colours: smashing only deactivates it, and Put gives it a
        // new tag and switches it on again.
        engine::GameObject& box = Put(h, 3, c.tag, AtThePlayer(s));
        h.Step();
        ++expected;
        EXPECT_EQ(s.pc->Score, expected) << c.tag;
        EXPECT_EQ(s.Text(h, "ScoreBoard/Score/Text"), std::to_string(expected));
        EXPECT_EQ(s.Text(h, "Player/Head/Score/Text"), std::to_string(expected));
        EXPECT_FALSE(box.IsActive()) << c.tag << " box smashed";
        EXPECT_EQ(s.pc->BlastEffect->material, s.pc->BlastMats[c.burst]) << c.tag;
        EXPECT_EQ(s.pc->BlastEffect->particleCount(), burstBefore + 5) << c.tag;
        EXPECT_EQ(plus.particleCount(), plusBefore + 1) << c.tag;
    }
    EXPECT_FALSE(s.Find(h, "Player/GameOverMenu").IsActive());
    EXPECT_EQ(s.gc->GetGem(), gemsBefore);
}

TEST(GameThreePlayer, ABlackBoxEndsTheGame) {
    testing_support::Harness h;
    // A stored best of 2 is beaten by the score of 4, so both labels of the menu must read 4.
    h.prefs().SetInt("G3_High_Score", 2);
    Stage s = Playing(h);
    s.pc->Score = 4;
    h.StepSeconds(1.0f);  // boxes on their way
    Put(h, 5, "enemy", AtThePlayer(s));
    h.Step();
    EXPECT_EQ(s.pc->BlastEffect->material, s.pc->BlastMats[2]);
    for (engine::Transform* box : s.spawner->Pulvanees) EXPECT_FALSE(box->gameObject().IsActive());
    EXPECT_FALSE(*PulvaneSpawner::AllowMove);
    EXPECT_FALSE(s.Find(h, "Spawner").IsActive());
    EXPECT_TRUE(s.Find(h, "Player/GameOverMenu").IsActive());
    EXPECT_EQ(s.Text(h, "Player/GameOverMenu/Score/Text"), "4");
    EXPECT_EQ(s.Text(h, "Player/GameOverMenu/MaxScore/Text"), "4");
    EXPECT_TRUE(s.Find(h, "Player/Head/Pointer").IsActive());
    EXPECT_TRUE(s.Find(h, "Player/Head/Pointer/Dot").IsActive());
    // Nothing spawns or moves while the menu is up; the player still slides.
    h.input().SetAcceleration({1.0f, 0.0f, -1.0f});
    h.StepSeconds(1.0f);
    for (engine::Transform* box : s.spawner->Pulvanees) EXPECT_FALSE(box->gameObject().IsActive());
    // A full tilt for a second would go 5 units and is stopped at 1.2, so 0.5 only shows that
    // steering still works after a game, unlike before the first one.
    EXPECT_GT(s.pc->transform().position().x, 0.5f);
}

TEST(GameThreePlayer, TheBestIsStoredOnlyWhenStrictlyBeatenAndNotFlushed) {
    struct Case {
        int score;
        int best;
        bool pending;
    };
    // The tie at 7 is the border case: an equal score must neither be written nor leave anything
    // unsaved.
    for (Case c : {Case{5, 7, false}, Case{7, 7, false}, Case{8, 8, true}}) {
        testing_support::Harness h;
        h.prefs().SetInt("G3_High_Score", 7);
        // Saved here so that the store starts with nothing pending; otherwise setting up the old
        // best would itself count as an unsaved change.
        h.prefs().Save();
        Stage s = Playing(h);
        // Taken once the game is running, so saves made while the scene starts are not blamed on
        // the game over.
        const int saves = h.prefs().SaveCount();
        s.pc->Score = c.score;
        Put(h, 1, "enemy", AtThePlayer(s));
        h.Step();
        EXPECT_EQ(h.prefs().GetInt("G3_High_Score"), c.best) << c.score;
        EXPECT_EQ(h.prefs().HasUnsavedChanges(), c.pending) << c.score;
        EXPECT_EQ(h.prefs().SaveCount(), saves) << c.score << ": not flushed at game over";
        EXPECT_EQ(s.Text(h, "Player/GameOverMenu/MaxScore/Text"), std::to_string(c.best)) << c.score;
    }
}

TEST(GameThreePlayer, AGemRunIntoPaysOneGemAndFliesOn) {
    testing_support::Harness h;
    Stage s = Playing(h);
    const int before = s.gc->GetGem();
    // The gem is placed before it is switched on, so it is never active at its old position during
    // this test.
    s.gem->transform().SetPosition(AtThePlayer(s));
    s.gem->SetActive(true);
    h.Step();
    EXPECT_EQ(s.gc->GetGem(), before + 1);
    // The store holds the gem count plus 420, and it must follow the pickup within the same step.
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), before + 1 + 420);
    EXPECT_TRUE(s.gem->IsActive()) << "the cutter puts the gem away, not the player";
    EXPECT_EQ(s.pc->Score, 0);
}

TEST(GameThreePlayer, TheBackKeyInPhoneModeGoesHome) {
    testing_support::Harness h;
    // An empty scene under this name is enough, since the test only asks which scene is active.
    engine::SceneRegistry::Add("Home", [](engine::Runtime&) {});
    Playing(h);
    h.input().SetKey(engine::Key::Escape, true);
    // The key press and the scene change it asks for get a frame each.
    h.Step(2);
    EXPECT_EQ(h.rt().activeSceneName(), "Home");
}

}  // namespace
