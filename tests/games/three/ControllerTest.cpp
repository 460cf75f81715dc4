// The rhythm game's controller: the start menu after one countdown or at once from the lobby, a
// restart, a paid continue with and without the gems, and the tutorial's six seconds.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Random.h"
#include "engine/prefs/Preferences.h"
#include "tests/games/three/GameThreeFixture.h"

namespace {

using namespace game_three_test;

// Plays the rhythm game's scene through the test harness: each test loads it with a fresh harness,
// steps the clock to the start menu and calls StartGameButton, with false for a new game and true
// for a paid continue. What happened is read back from active flags, label texts, the stored gem
// count and the chosen clip. Draws are scripted just before the button is pressed and released
// straight after, so that only the press itself uses the script. Both score labels named here must
// show the same number.
const char* const kScoreViews[] = {"ScoreBoard/Score/Text", "Player/Head/Score/Text"};

// Box 1 is put in the player's reach as a black box, and one step is enough for the contact to end
// the game. The helper returns void because the ASSERT macros need that.
void EndTheGame(testing_support::Harness& h, const Stage& s) {
    Put(h, 1, "enemy", AtThePlayer(s));
    h.Step();
    ASSERT_TRUE(h.rt().Find("Player/GameOverMenu")->IsActive());
}

TEST(GameThreeController, OneCountdownThenTheStartMenuWithThePointer) {
    testing_support::Harness h;
    Stage s = Open(h);
    // The two waits bracket the end of the countdown at 5.3 s: 5.2 s is just before it, and 5.2 +
    // 0.2 = 5.4 s just after.
    h.StepSeconds(5.2f);
    EXPECT_FALSE(s.Find(h, "Player/MainMenu").IsActive()) << "the countdown's 0 lasts to 5.3 s";
    EXPECT_FALSE(s.Find(h, "Player/Head/WaitingScreen/Message").IsActive()) << "no LEVEL line in this game";
    h.StepSeconds(0.2f);
    EXPECT_TRUE(s.Find(h, "Player/MainMenu").IsActive()) << "one countdown, not two";
    EXPECT_TRUE(s.Find(h, "Player/Head/Pointer").IsActive());
    EXPECT_TRUE(s.Find(h, "Player/Head/Pointer/Dot").IsActive());
    EXPECT_FALSE(s.Find(h, "Spawner").IsActive()) << "no boxes before the start button";
}

TEST(GameThreeController, FromTheLobbyTheStartMenuComesAtOnceInBothModes) {
    for (bool phone : {false, true}) {
        testing_support::Harness h;
        // Has to run before Open, because the game scene finds the skip flag on the object the
        // lobby leaves behind.
        ComeFromTheLobby(h, phone);
        Stage s = Open(h, phone ? "3.1" : "3");
        h.Step();
        EXPECT_TRUE(s.Find(h, "Player/MainMenu").IsActive()) << phone;
        EXPECT_TRUE(s.Find(h, "Player/Head/Pointer").IsActive()) << phone;
        EXPECT_FALSE(s.Find(h, "Player/Head/WaitingScreen").IsActive()) << phone;
    }
}

TEST(GameThreeController, StartingPutsTheBoxesMusicAndTutorialInMotion) {
    testing_support::Harness h;
    Stage s = Open(h);
    PastTheCountdown(h);
    // The press draws the track, so a scripted 2 must select Musics[2].
    h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{2}));
    s.gc->StartGameButton(false);
    h.rt().random().SetSource(nullptr);
    EXPECT_FALSE(s.Find(h, "Player/MainMenu").IsActive());
    EXPECT_FALSE(s.Find(h, "Player/Head/Pointer").IsActive());
    EXPECT_TRUE(s.Find(h, "Spawner").IsActive());
    EXPECT_TRUE(*PulvaneSpawner::AllowMove);
    EXPECT_TRUE(s.pc->MoveCommand);
    EXPECT_EQ(s.gc->MusicSource->clip, s.gc->Musics[2]);
    EXPECT_TRUE(s.gc->MusicSource->isPlaying());
    EXPECT_TRUE(s.Find(h, "Player/Tutorial").IsActive());
    // 5.9 s and then 6.1 s after the press lie on either side of the tutorial's six seconds.
    h.StepSeconds(5.9f);
    EXPECT_TRUE(s.Find(h, "Player/Tutorial").IsActive());
    h.StepSeconds(0.2f);
    EXPECT_FALSE(s.Find(h, "Player/Tutorial").IsActive());
    // A start menu asked for again during play stays away.
    s.gc->StartGame();
    EXPECT_FALSE(s.Find(h, "Player/MainMenu").IsActive());
}

TEST(GameThreeController, ARestartAfterAGameOfTwelveShowsZeroAtOnce) {
    testing_support::Harness h;
    Stage s = Open(h);
    PastTheCountdown(h);
    s.gc->StartGameButton(false);
    h.Step();
    // The twelfth point comes from a real box, 11 + 1 = 12, so the labels are known to show an old
    // score before the restart has to clear it.
    s.pc->Score = 11;
    Put(h, 2, "red", AtThePlayer(s));
    h.Step();
    for (const char* view : kScoreViews) ASSERT_EQ(s.Text(h, view), "12");
    EndTheGame(h, s);
    EXPECT_EQ(s.Text(h, "Player/GameOverMenu/Score/Text"), "12");

    // No frame is stepped between this press and the checks, so the zero must be written by the
    // call itself and not by a later update.
    s.gc->StartGameButton(false);
    EXPECT_EQ(s.pc->Score, 0);
    for (const char* view : kScoreViews) EXPECT_EQ(s.Text(h, view), "0") << view;
    EXPECT_FALSE(s.Find(h, "Player/GameOverMenu").IsActive());
    EXPECT_TRUE(s.Find(h, "Spawner").IsActive());
}

TEST(GameThreeController, AContinueForFiveGemsKeepsTheScoreAndDrawsANewTrack) {
    testing_support::Harness h;
    // Gems are stored with 420 added: 425 reads as 5 gems, and after the price of five the store
    // holds 420, which reads as 0.
    h.prefs().SetInt("G_2_GMS", 425);
    Stage s = Open(h);
    PastTheCountdown(h);
    h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{0}));
    s.gc->StartGameButton(false);
    h.rt().random().SetSource(nullptr);
    ASSERT_EQ(s.gc->MusicSource->clip, s.gc->Musics[0]);
    s.pc->Score = 9;
    EndTheGame(h, s);

    // The first game drew track 0, so a scripted 1 makes the new draw visible; an unscripted one
    // could pick the same track again.
    h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{1}));
    // Counted after the game over, so any increase belongs to the continue.
    const int saves = h.prefs().SaveCount();
    s.gc->StartGameButton(true);
    h.rt().random().SetSource(nullptr);
    EXPECT_EQ(s.gc->GetGem(), 0);
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 420);
    EXPECT_GT(h.prefs().SaveCount(), saves) << "a gem change is flushed at once";
    EXPECT_EQ(s.Text(h, "Hud/Gems"), "0");
    EXPECT_EQ(s.pc->Score, 9);
    for (const char* view : kScoreViews) EXPECT_EQ(s.Text(h, view), "9") << view;
    EXPECT_EQ(s.gc->MusicSource->clip, s.gc->Musics[1]);
    EXPECT_FALSE(s.Find(h, "Player/GameOverMenu").IsActive());
    EXPECT_TRUE(*PulvaneSpawner::AllowMove);
    h.StepSeconds(0.6f);
    int shown = 0;
    for (engine::Transform* box : s.spawner->Pulvanees) shown += box->gameObject().IsActive() ? 1 : 0;
    EXPECT_GT(shown, 0) << "boxes come again";
}

TEST(GameThreeController, AContinueWithoutFiveGemsDoesNothingAtAll) {
    testing_support::Harness h;
    // 424 is 4 gems, one short of the price.
    h.prefs().SetInt("G_2_GMS", 424);
    Stage s = Open(h);
    PastTheCountdown(h);
    s.gc->StartGameButton(false);
    // With the tutorial already hidden, finding it hidden at the end shows that the refused
    // continue did not bring it back.
    h.StepSeconds(6.1f);  // the tutorial has gone
    s.pc->Score = 3;
    EndTheGame(h, s);
    // A normal start sets this flag to true, so clearing it by hand reveals a refused continue
    // that still ran part of the start.
    s.pc->MoveCommand = false;
    const int saves = h.prefs().SaveCount();

    s.gc->StartGameButton(true);
    h.Step();
    EXPECT_EQ(s.gc->GetGem(), 4);
    EXPECT_EQ(h.prefs().SaveCount(), saves);
    EXPECT_TRUE(s.Find(h, "Player/GameOverMenu").IsActive());
    EXPECT_TRUE(s.Find(h, "Player/Head/Pointer").IsActive());
    EXPECT_FALSE(s.Find(h, "Player/Tutorial").IsActive());
    EXPECT_FALSE(s.Find(h, "Spawner").IsActive());
    EXPECT_FALSE(*PulvaneSpawner::AllowMove);
    EXPECT_FALSE(s.pc->MoveCommand);
    EXPECT_EQ(s.pc->Score, 3);
}

}  // namespace
