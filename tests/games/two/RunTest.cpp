// The phone-mode scene played through: steering the view at the next tile completes a level,
// looking away falls, and a paid resume puts the runner back on the path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/math/Quat.h"
#include "games/two/Scenes.h"
#include "tests/games/two/GameTwoFixture.h"
#include "vr/LookControl.h"

namespace {

using namespace game_two_test;
using namespace games::two;

struct Scene {
    GTwoGameController* gc = nullptr;
    GTwoPlayerController* pc = nullptr;
};

Scene LoadPhoneScene(testing_support::Harness& h) {
    RegisterGameTwoScenes();
    h.input().SetAttitude(vr::AttitudeForLook(0.0f, 0.0f));
    EXPECT_TRUE(h.Load("2.1"));
    Scene s;
    engine::GameObject* gco = h.rt().Find("GameController");
    engine::GameObject* rig = h.rt().Find("Player");
    if (gco) s.gc = gco->Get<GTwoGameController>();
    if (rig) s.pc = rig->Get<GTwoPlayerController>();
    return s;
}

// Turns the phone so the view heads for a point (level, no pitch).
void LookAt(testing_support::Harness& h, engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    const float heading = std::atan2(d.x, d.z) * engine::kRad2Deg;
    h.input().SetAttitude(vr::AttitudeForLook(heading, 0.0f));
}

// Steers at the tile after the one under the runner until the level is done or the time runs out.
bool RunLevel(testing_support::Harness& h, Scene& s, float seconds) {
    int reached = -1;
    for (int i = 0; i < static_cast<int>(seconds / h.frameTime()); ++i) {
        const engine::Vec3 at = s.pc->gameObject().transform().position();
        // Keep to the middle of the path: the middle of this tile first, then the next one.
        const engine::Vec3 here = s.gc->TilePosition(s.gc->CloseCounter);
        if (engine::Distance(engine::Vec3(at.x, 0, at.z), here) < 0.4f) reached = s.gc->CloseCounter;
        const int next = std::min(s.gc->CloseCounter + (reached == s.gc->CloseCounter ? 1 : 0), s.gc->designLength() - 1);
        LookAt(h, at, s.gc->TilePosition(next) + engine::Vec3(0, 2.35f, 0));
        h.Step();
        if (getenv("GT_TRACE") && i % 10 == 0) {
            std::printf("t %d cc %d dp %d pos %s fwd %s tile %s\n", i, s.gc->CloseCounter, s.gc->DesignPointer,
                        engine::ToString(s.pc->gameObject().transform().position()).c_str(),
                        engine::ToString(s.pc->Cam->forward()).c_str(), engine::ToString(s.gc->TilePosition(next)).c_str());
        }
        if (s.pc->EndPoint) return true;
        if (s.gc->IsGameOver()) return false;
    }
    return false;
}

TEST(GameTwoRun, SteeringAlongThePathCompletesLevelZeroAndTheNextStartsSixSecondsLater) {
    testing_support::Harness h(1.0f / 50.0f);
    Scene s = LoadPhoneScene(h);
    ASSERT_TRUE(s.gc && s.pc);
    h.StepSeconds(10.7f);  // the loading countdown and the tutorial one
    ASSERT_TRUE(s.pc->AllowMove) << "the run starts when the second countdown ends";
    ASSERT_TRUE(RunLevel(h, s, 120.0f)) << "stopped at tile " << s.gc->CloseCounter << " of "
                                        << s.gc->designLength() << ", at " << s.pc->gameObject().transform().position();
    EXPECT_EQ(s.gc->MessageViewer->text(), "LEVEL 0\n\nLEVEL COMPLETES");
    EXPECT_EQ(h.prefs().GetInt("Wobrel_Level"), 0);
    h.StepSeconds(5.9f);
    EXPECT_EQ(s.gc->Level, 0);
    h.StepSeconds(0.2f);
    EXPECT_EQ(s.gc->Level, 1);
    EXPECT_EQ(h.prefs().GetInt("Wobrel_Level"), 1);
    EXPECT_EQ(s.gc->designLength(), 45);
    EXPECT_EQ(s.gc->MessageViewer->text().rfind("LEVEL 1\n", 0), 0u);
}

TEST(GameTwoRun, LookingAwayFallsAndAResumeFor5GemsPutsTheRunnerAboveTheOldestTile) {
    testing_support::Harness h(1.0f / 50.0f);
    h.prefs().SetInt("G_2_GMS", 427);
    Scene s = LoadPhoneScene(h);
    ASSERT_TRUE(s.gc && s.pc);
    h.StepSeconds(10.7f);
    // Steer well for a few tiles, then look right, off the path.
    RunLevel(h, s, 2.0f);
    h.input().SetAttitude(vr::AttitudeForLook(90.0f, 0.0f));
    for (int i = 0; i < 1000 && !s.gc->IsGameOver(); ++i) h.Step();
    ASSERT_TRUE(s.gc->IsGameOver());
    EXPECT_TRUE(s.gc->GameOverUI->IsActive());
    EXPECT_TRUE(s.gc->UiPointer->IsActive());
    // The panel opens where the runner looked while falling, with no button under the pointer.
    const engine::Vec3 toPanel = s.gc->GameOverUI->transform().position() - s.pc->Cam->position();
    EXPECT_NEAR(toPanel.x, 3.0f, 0.05f);
    EXPECT_NEAR(toPanel.z, 0.0f, 0.05f);
    h.StepSeconds(3.5f);
    EXPECT_TRUE(s.gc->IsGameOver()) << "looking on at the panel picks nothing";
    const int left = s.gc->CloseCounter;
    ASSERT_GT(left, 0);

    const int stored = h.prefs().GetInt("G_2_GMS");
    s.gc->ResumeLevel();
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), stored - 5);
    const engine::Vec3 tile = s.gc->TilePosition(left);
    EXPECT_EQ(s.pc->gameObject().transform().position(), engine::Vec3(tile.x, 4.0f, tile.z));
    EXPECT_FALSE(s.gc->IsGameOver());
    h.StepSeconds(2.0f);
    EXPECT_NEAR(s.pc->gameObject().transform().position().y, 2.35f, 0.05f) << "landed on the tile";
    EXPECT_EQ(s.gc->CloseCounter, left) << "landing on the oldest tile lays nothing";
    if (stored - 5 < 425) {
        s.gc->ResumeLevel();  // fewer than 5 gems left: nothing happens
        EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), stored - 5);
    }
}

TEST(GameTwoRun, ATapPutsTheTutorialAwayAndTheCountdownRunsOn) {
    testing_support::Harness h(1.0f / 50.0f);
    Scene s = LoadPhoneScene(h);
    ASSERT_TRUE(s.gc && s.pc);
    h.StepSeconds(5.5f);  // the loading countdown is over: the tutorial is up
    ASSERT_TRUE(s.gc->Tutorial->IsActive());
    h.input().SetFingerDown({400.0f, 300.0f});
    h.Step();
    h.input().SetFingerUp();
    h.Step();
    EXPECT_FALSE(s.gc->Tutorial->IsActive());
    EXPECT_FALSE(s.pc->AllowMove);
    h.StepSeconds(5.3f);
    EXPECT_TRUE(s.pc->AllowMove) << "the run starts when the countdown ends";
    EXPECT_FALSE(s.gc->Tutorial->IsActive());
}

}  // namespace
