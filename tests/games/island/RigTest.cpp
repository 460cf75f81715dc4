// The island rigs: the day's chest, keys over the run, the walk along the view against the fall,
// the goal arrow, the armed rig's pooled gun and its reset, and the controller's start.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/prefs/Preferences.h"
#include "tests/games/island/IslandFixture.h"

namespace island_test {
namespace {

using testing_support::Harness;

void SetDate(Harness& h, engine::Date d) { h.rt().clock().FixDate(d, h.rt().time().realTime); }

int StoredGems(Harness& h) { return h.prefs().GetInt("G_2_GMS"); }

TEST(IslandChest, PaysOnceADayOnEveryVisitAndAgainAfterMidnight) {
    Harness h;
    SetDate(h, {2024, 3, 7});
    ExplorerOptions opt;
    opt.chest = {0.0f, 0.0f, 6.0f};
    Explorer e = BuildExplorer(h, opt);
    h.StepSeconds(1.5f);
    EXPECT_EQ(StoredGems(h), 470);
    EXPECT_EQ(h.prefs().GetInt("3/7/2024_chest"), 420);
    EXPECT_EQ(e.chest->Get<engine::AnimationController>()->currentState(), "Opening");

    // The same day, the island entered again: the chest stands open and pays nothing.
    e = BuildExplorer(h, opt);
    h.Step(2);
    EXPECT_EQ(e.chest->Get<engine::AnimationController>()->currentState(), "Open");
    h.StepSeconds(1.5f);
    EXPECT_EQ(StoredGems(h), 470);

    // After midnight it is a new chest.
    SetDate(h, {2024, 3, 8});
    e = BuildExplorer(h, opt);
    h.Step(2);
    EXPECT_EQ(e.chest->Get<engine::AnimationController>()->currentState(), "Closed");
    h.StepSeconds(1.5f);
    EXPECT_EQ(StoredGems(h), 520);
    EXPECT_EQ(h.prefs().GetInt("3/8/2024_chest"), 420);
    EXPECT_EQ(e.chest->Get<engine::AnimationController>()->currentState(), "Opening");
}

TEST(IslandStart, TheListenerIsOffWhenTheSoundIs) {
    for (int setting : {0, 1}) {
        SCOPED_TRACE(setting);
        Harness h;
        h.prefs().SetInt("sound_settings", setting);
        Explorer e = BuildExplorer(h, {});
        auto& listener = e.rig.head->Add<engine::AudioListener>();
        e.pc->Audio_Listener = &listener;
        h.Step();
        EXPECT_EQ(listener.enabled(), setting == 0);
    }
}

TEST(IslandKeys, CountOnEveryIslandOfTheRunAndNotAfterARestart) {
    {
        Harness h;
        ExplorerOptions opt;
        opt.keys = {{0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 9.0f}};
        Explorer e = BuildExplorer(h, opt);
        h.StepSeconds(1.5f);
        EXPECT_EQ(*TarvoPlayerController::Keys, 2);
        EXPECT_EQ(e.pc->MissionIndex, 2);  // on to the chest
        EXPECT_FALSE(e.keys[0]->IsActive());
        EXPECT_FALSE(e.keys[1]->IsActive());

        // Another island later in the run: the keys are still held, and a third one adds up.
        opt.keys = {{0.0f, 0.0f, 4.0f}};
        e = BuildExplorer(h, opt);
        EXPECT_EQ(*TarvoPlayerController::Keys, 2);
        h.StepSeconds(1.0f);
        EXPECT_EQ(*TarvoPlayerController::Keys, 3);
    }
    Harness restarted;
    EXPECT_EQ(*TarvoPlayerController::Keys, 0);
}

TEST(IslandKeys, TheGoalChainWrapsAfterTheChest) {
    Harness h;
    ExplorerOptions opt;
    opt.keys = {{0.0f, 0.0f, 4.0f}};
    opt.chest = {40.0f, 0.0f, 0.0f};
    Explorer e = BuildExplorer(h, opt);
    // A key dropped by a creature on the way counts as the next goal too.
    Key(h.rt(), "Dropped", {0.0f, 1.0f, 9.0f});
    h.StepSeconds(1.5f);
    EXPECT_EQ(*TarvoPlayerController::Keys, 2);
    EXPECT_EQ(e.pc->MissionIndex, 0);
}

TEST(IslandWalk, LookingUpLiftsTheRigAgainstTheFallUpToWhatTheCapsuleMeets) {
    struct Case {
        float pitch, speed, seconds, eyes;  // eyes: expected height of the view after `seconds`
    } cases[] = {
        {90.0f, 10.0f, 2.0f, kEyes + 2.0f * (10.0f - 9.81f)},  // the fall takes nearly all of it
        {90.0f, 20.0f, 2.0f, 4.0f - 0.1f},                     // up to the roof, the capsule's top under it
        {60.0f, 10.0f, 1.0f, kEyes},                           // not steep enough: stays on the floor
        {-30.0f, 10.0f, 1.0f, kEyes},                          // looking down walks on the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " speed " << c.speed);
        Harness h;
        ExplorerOptions opt;
        opt.roofHeight = 4.0f;
        Explorer e = BuildExplorer(h, opt);
        e.pc->Speed = c.speed;
        Look(*e.rig.head, 0.0f, c.pitch);
        h.StepSeconds(c.seconds);
        EXPECT_NEAR(e.rig.root->transform().position().y, c.eyes, 0.03f);
    }
}

TEST(IslandArrow, HiddenNearTheGoalUntilTheNextKeyOrLanding) {
    Harness h;
    ExplorerOptions opt;
    opt.keys = {{0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, -60.0f}};
    Explorer e = BuildExplorer(h, opt);
    e.pc->Speed = 5.0f;
    h.Step(2);
    ASSERT_TRUE(e.arrow->IsActive());
    const Vec3 toGoal = (e.keys[0]->transform().position() - e.arrow->transform().position()).Normalized();
    EXPECT_GT(engine::Dot(e.arrow->transform().forward(), toGoal), 0.999f);

    h.StepSeconds(4.4f);  // 22 units on: within 10 of the key
    EXPECT_FALSE(e.arrow->IsActive());
    Look(*e.rig.head, 180.0f, 0.0f);
    h.StepSeconds(3.0f);  // away again, 23 units off
    EXPECT_GT(engine::Distance(e.rig.root->transform().position(), e.keys[0]->transform().position()), 20.0f);
    EXPECT_FALSE(e.arrow->IsActive());

    // A boat landing shows it again.
    e.pc->AllowIndicator();
    h.Step();
    EXPECT_TRUE(e.arrow->IsActive());
}

TEST(IslandArrow, AKeyPickedUpShowsItForTheNextGoal) {
    Harness h;
    ExplorerOptions opt;
    opt.keys = {{0.0f, 0.0f, 12.0f}, {30.0f, 0.0f, 12.0f}};
    Explorer e = BuildExplorer(h, opt);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(e.arrow->IsActive());  // within 10 of the first key
    h.StepSeconds(0.8f);                // the key is taken
    EXPECT_EQ(e.pc->MissionIndex, 1);
    EXPECT_TRUE(e.arrow->IsActive());
    const Vec3 toGoal = (e.keys[1]->transform().position() - e.arrow->transform().position()).Normalized();
    EXPECT_GT(engine::Dot(e.arrow->transform().forward(), toGoal), 0.999f);
}

TEST(IslandHeading, TheFollowerKeepsOnlyTheViewsYaw) {
    Harness h;
    Explorer e = BuildExplorer(h, {});
    e.pc->AllowMove = false;
    e.rig.head->transform().SetRotation(Quat::Euler(-35.0f, 70.0f, 12.0f));
    h.Step();
    const Vec3 angles = e.rig.heading->transform().eulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 0.01f);
    EXPECT_NEAR(angles.y, 70.0f, 0.01f);
    EXPECT_NEAR(angles.z, 0.0f, 0.01f);
}

TEST(IslandGun, TheTwentySixthShotReusesTheFirstBullet) {
    Harness h;
    Armed a = BuildArmed(h);
    a.ps->AllowMove = false;
    const auto& pool = a.ps->Bullets;
    int frames = 0;
    while (pool.size() < 25 && frames++ < 1000) h.Step();
    ASSERT_EQ(pool.size(), 25);
    games::one::GOneBulletController* first = pool[0];
    games::one::GOneBulletController* second = pool[1];
    while (pool[0] == first && frames++ < 1000) h.Step();
    EXPECT_EQ(pool[24], first);
    EXPECT_EQ(pool[0], second);
    EXPECT_EQ(a.ps->Spares.size(), 25u);
    EXPECT_TRUE(a.ps->MuzzelEffect == nullptr || a.ps->MuzzelEffect->IsActive());
}

TEST(IslandGun, TheAimRayReachesTwoHundredUnits) {
    for (float distance : {150.0f, 250.0f}) {
        SCOPED_TRACE(distance);
        Harness h;
        Armed a = BuildArmed(h);
        a.ps->AllowMove = false;
        h.rt().Find("Wall")->transform().SetPosition({0.0f, 0.0f, distance});
        h.StepSeconds(0.5f);
        EXPECT_EQ(a.ps->shoot, distance < 200.0f);
    }
}

TEST(IslandReset, ABeeSendsTheRigBackToItsStartStanding) {
    Harness h;
    Armed a = BuildArmed(h, true, {5.0f, 0.0f, -3.0f}, 40.0f);
    h.Step();
    a.ps->AllowMove = true;
    h.StepSeconds(1.0f);
    ASSERT_GT(engine::Distance(a.rig.root->transform().position(), Vec3{5.0f, kEyes, -3.0f}), 5.0f);
    a.rig.root->transform().SetRotation(Quat::Euler(0.0f, 200.0f, 0.0f));
    a.ps->ResetGame();
    EXPECT_LT(engine::Distance(a.rig.root->transform().position(), Vec3{5.0f, kEyes, -3.0f}), 0.01f);
    EXPECT_NEAR(a.rig.root->transform().eulerAngles().y, 40.0f, 0.01f);
    EXPECT_EQ(a.ps->Speed, 0.0f);
    EXPECT_TRUE(a.ps->AllowMove);
    h.StepSeconds(1.0f);
    EXPECT_LT(engine::Distance(a.rig.root->transform().position(), Vec3{5.0f, kEyes, -3.0f}), 0.05f);
}

TEST(IslandController, TheRigsWalkWhenTheCountdownEnds) {
    Harness h;
    ExplorerOptions opt;
    opt.walking = false;
    Explorer e = BuildExplorer(h, opt);
    h.StepSeconds(4.0f);
    EXPECT_FALSE(e.pc->AllowMove);
    EXPECT_FALSE(e.gc->IsLoading);  // straight into the countdown
    EXPECT_NEAR(e.rig.root->transform().position().z, 0.0f, 0.01f);
    h.StepSeconds(2.0f);
    EXPECT_TRUE(e.pc->AllowMove);

    Armed a = BuildArmed(h);
    h.StepSeconds(6.0f);
    EXPECT_TRUE(a.ps->AllowMove);
}

}  // namespace
}  // namespace island_test
