// Game Six's flight: the countdown that ends on the start menu, the launch, the score, the wraps
// that keep the stage endless, steering and banking, the stage's new colour, and the crash.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "tests/games/six/GameSixFixture.h"

namespace {

using namespace game_six_test;
using engine::Quat;
using engine::Vec3;

// Compares by the straight distance between the points, so the tolerance bounds the error of all
// three axes together, not of each one.
void Near(Vec3 actual, Vec3 expected, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_LT(engine::Distance(actual, expected), tolerance) << what << ": " << actual << " vs " << expected;
}

// The Part's examples, one flight each.
TEST(GameSixFlight, ExamplesOfTheCountdownScoreWrapsBanksAndColour) {
    // Each case gets a harness with its own frame time and a newly built field that has not been
    // stepped yet, so a case that needs the scene started must step it first.
    struct Case {
        const char* name;
        float frameTime;
        std::function<void(testing_support::Harness&, Field&)> run;
    };
    const Case cases[] = {
        {"a frame of 0.2 s from 0.05 to -0.15 ends the countdown on the start menu", 0.2f,
         [](testing_support::Harness& h, Field& a) {
             // The first step leaves 0.25 - 0.2 = 0.05 s, which shows as 1 because the digit
             // rounds up. The second goes to -0.15, which must show 0 and not a negative number.
             a.gc->StartTimer = 0.25f;
             h.Step();
             EXPECT_EQ(a.digit->text(), "1");
             EXPECT_TRUE(a.blackCover->IsActive());
             EXPECT_FALSE(a.menu->IsActive());
             h.Step();
             EXPECT_EQ(a.digit->text(), "0");
             EXPECT_FALSE(a.gc->ShowStartTimer);
             EXPECT_TRUE(a.menu->IsActive());
             EXPECT_TRUE(a.pointer->IsActive());
             EXPECT_FALSE(a.waitingScreen->IsActive());
             EXPECT_TRUE(a.mask->IsActive());
             EXPECT_FALSE(a.pc->GameRunning) << "the start button starts the flight";
         }},
        {"after 1 s of flight the score is 10", 0.02f,
         [](testing_support::Harness& h, Field& a) {
             // 50 steps of 0.02 s are 1 s of flight, at 10 points a second.
             a.gc->StartGame();
             h.Step(50);
             EXPECT_NEAR(a.pc->Score, 10.0f, 1e-3f);
         }},
        {"a gem at 57.9 makes 157.9, shown 157", 0.02f,
         [](testing_support::Harness& h, Field& a) {
             a.gc->StartGame();
             a.pc->Score = 57.9f;
             // The touch is reported by hand, so the 100 points come without flying to the gem and
             // without time adding to the score.
             a.pc->OnTriggerEntered(*a.gems[0]->Get<engine::BoxCollider>());
             EXPECT_NEAR(a.pc->Score, 157.9f, 1e-4f);
             // A very short frame refreshes the label while adding only 0.001 x 10 = 0.01 to the
             // score. A usual frame of 0.02 s would add 0.2 and turn 157.9 into 158.1, shown as
             // 158.
             h.rt().Frame(0.001f);
             EXPECT_EQ(a.score->text(), "157");
             EXPECT_FALSE(a.gems[0]->IsActive());
         }},
        {"Limit 150, OriginDistance 50: z 150.4 goes to 50.4 at 10.5 and the rows wrap", 0.02f,
         [](testing_support::Harness& h, Field& a) {
             // A forward wrap takes Limit - OriginDistance off z, here 100, so the 0.4 flown past
             // the limit is kept. x stays as it was, and the height of 14 is set back to 10.5.
             a.pc->Limit = 150.0f;
             a.pc->OriginDistance = 50.0f;
             // The rig takes its lobby place as the scene starts, so this step has to come before
             // the test puts it anywhere else.
             h.Step();
             // Remembered before the wrap: the cell of the second row must be the first row's
             // afterwards.
             GameSixCellController* second = a.gc->MiddleBlocks[1];
             a.pc->transform().SetPosition({3.0f, 14.0f, 150.4f});
             h.Step();
             Near(a.pc->transform().position(), {3.0f, 10.5f, 50.4f}, "after the forward wrap");
             EXPECT_EQ(a.gc->MiddleBlocks[0], second);
         }},
        {"X_Limit 50: x 50.2 goes to -49.8 and the right column comes in", 0.02f,
         [](testing_support::Harness& h, Field& a) {
             h.Step();
             GameSixCellController* right = a.gc->RightBlocks[0];
             // Crossing sideways moves the rig by twice X_Limit, 50.2 - 100 = -49.8, and leaves y
             // and z alone. The cells shift the other way, so the old right column becomes the
             // middle one.
             a.pc->transform().SetPosition({50.2f, 10.5f, 20.0f});
             h.Step();
             Near(a.pc->transform().position(), {-49.8f, 10.5f, 20.0f}, "after crossing right");
             EXPECT_EQ(a.gc->MiddleBlocks[0], right);
         }},
        {"X_Limit 50: x -50.2 goes to 49.8 and the left column comes in", 0.02f,
         [](testing_support::Harness& h, Field& a) {
             h.Step();
             // The last row is checked here, where the case above checks the first: a cell keeps
             // its row when its column moves.
             GameSixCellController* left = a.gc->LeftBlocks[2];
             a.pc->transform().SetPosition({-50.2f, 10.5f, 20.0f});
             h.Step();
             Near(a.pc->transform().position(), {49.8f, 10.5f, 20.0f}, "after crossing left");
             EXPECT_EQ(a.gc->MiddleBlocks[2], left);
         }},
        {"tilt 1 with RotationSpeed 1 banks the craft -65 and the rig -35", 0.02f,
         [](testing_support::Harness& h, Field& a) {
             a.gc->StartGame();
             h.input().SetAcceleration({1.0f, 0.0f, -1.0f});
             h.Step(3);
             // A tilt to the positive side gives negative angles about z. The angle between the
             // rotations is compared, not their components, since a quaternion and its negative
             // are the same rotation.
             EXPECT_LT(engine::Angle(a.pc->AirCraft->rotation(), Quat::Euler(0.0f, 0.0f, -65.0f)), 0.01f);
             EXPECT_LT(engine::Angle(a.pc->transform().rotation(), Quat::Euler(0.0f, 0.0f, -35.0f)), 0.01f);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testing_support::Harness h(k.frameTime);
        FieldOptions o;
        // The gem lies far beyond where these short flights get, so it counts only in the case
        // that touches it by hand.
        o.gemsAtZ = {500.0f};
        Field a = BuildField(h, o);
        k.run(h, a);
    }
}

// The first index gets the low value, the second the high one, and the channel left over the drawn
// one. Drawing 2 and 2 moves the second index on to 0, so blue is low, red is high and green takes
// the 150.
TEST(GameSixFlight, TheStageColourTakesTwoFixedChannelsAndADrawnOne) {
    // Draws a, b and the free channel: equal indices move b on (0 to 1, 1 to 2, 2 to 0).
    struct Case {
        float a, b;
        engine::Color expected;
    };
    const float lo = 117.0f / 255.0f, hi = 202.0f / 255.0f, mid = 150.0f / 255.0f;
    for (Case k : {Case{2, 2, {hi, mid, lo, 1}}, Case{0, 0, {lo, hi, mid, 1}}, Case{1, 1, {mid, lo, hi, 1}},
                   Case{0, 2, {lo, mid, hi, 1}}}) {
        testing_support::Harness h;
        Field a = BuildField(h);
        h.Step();
        // A score left over from an earlier flight, so that the reset to 0 below can be seen.
        a.pc->Score = 42.0f;
        // Set right before the launch, so that the colour's draws are the first to use the script.
        // The third value is on the 0 to 255 scale and is divided by 255 to make the channel.
        h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{k.a, k.b, 150.0f}));
        a.gc->StartGame();
        const engine::Color c = a.world->color;
        EXPECT_FLOAT_EQ(c.r, k.expected.r) << k.a << " " << k.b;
        EXPECT_FLOAT_EQ(c.g, k.expected.g) << k.a << " " << k.b;
        EXPECT_FLOAT_EQ(c.b, k.expected.b) << k.a << " " << k.b;
        EXPECT_FLOAT_EQ(c.a, 1.0f);
        // No step comes between the launch and these checks: the launch itself must reset both the
        // score and its label.
        EXPECT_EQ(a.pc->Score, 0.0f);
        EXPECT_EQ(a.score->text(), "0");
    }
}

TEST(GameSixFlight, TheLaunchFreezesTheViewAheadInEitherMode) {
    for (int sdk : {1, 0}) {
        testing_support::Harness h;
        FieldOptions o;
        o.sdk = sdk;
        Field a = BuildField(h, o);
        // The fixture creates the head as the rig's first child, and this index relies on that.
        engine::Transform& head = *a.pc->transform().Child(0);
        // Turned well away from straight ahead, so that the identity rotation below can only come
        // from the launch.
        head.SetRotation(Quat::Euler(20.0f, 70.0f, 0.0f));
        a.gc->StartGame();
        EXPECT_TRUE(a.tutorial->IsActive());
        // The fixture builds only the component of the chosen mode and leaves the other pointer
        // null, so each branch may touch only its own.
        if (sdk == 1) EXPECT_FALSE(a.gyro->enabled());
        else EXPECT_FALSE(a.tracker->enabled());
        EXPECT_EQ(head.rotation(), Quat::Identity());
        EXPECT_TRUE(a.craft->IsActive());
        h.Step(2);
        EXPECT_NEAR(a.body->velocity().z, 25.0f, 1e-3f) << "one push of Force: 1250 x 0.02 / 1";
        // With the two steps above this makes 2.04 s, just past the tutorial's time.
        h.StepSeconds(2.0f);
        EXPECT_FALSE(a.tutorial->IsActive()) << "the tutorial goes after 2 s";
        EXPECT_NEAR(a.body->velocity().z, 25.0f, 1e-3f) << "and it flies on at that speed";
    }
}

TEST(GameSixFlight, SteeringSlidesTheCraftEightTenthsOfTheTiltStepEachPhysicsStep) {
    testing_support::Harness h;
    FieldOptions o;
    o.force = 0.0f;  // hold it still along z, to see the sideways move alone
    Field a = BuildField(h, o);
    a.gc->StartGame();
    h.input().SetAcceleration({0.5f, 0.0f, -1.0f});
    // Read after the launch, which moves the rig from the lobby to the starting point.
    const Vec3 from = a.pc->transform().position();
    h.Step();
    const Vec3 to = a.pc->transform().position();
    // The spherical blend of the two position vectors: nearly 0.8 x 0.5 along x.
    EXPECT_NEAR(to.x - from.x, 0.4f, 1e-3f);
    // The blend turns one position vector towards the other about the world's origin. The rig is
    // some 41 units from there and the step is only 0.5, so the arc is almost a straight line.
    Near(to, engine::Slerp(from, from + Vec3{0.5f, 0.0f, 0.0f}, 0.8f), "the blend itself", 1e-4f);
}

TEST(GameSixFlight, ACrashEndsTheFlightStoresTheBestAndGivesTheViewBack) {
    for (int sdk : {1, 0}) {
        // The flight scores about 9, so it beats a stored 0 and leaves a stored 1000 standing.
        for (int storedBest : {0, 1000}) {
            SCOPED_TRACE("sdk " + std::to_string(sdk) + " best " + std::to_string(storedBest));
            testing_support::Harness h;
            h.prefs().SetInt("G6_High_Score", storedBest);
            FieldOptions o;
            o.sdk = sdk;
            // The flight starts at z -40, so this puts the wall 25 ahead.
            o.wallZ = -15.0f;
            Field a = BuildField(h, o);
            h.Step();  // the rig takes its lobby place as the scene starts
            a.gc->StartGame();
            // Half a second covers about 12.5 units, well short of the wall.
            h.StepSeconds(0.5f);
            EXPECT_TRUE(a.pc->GameRunning);
            h.StepSeconds(1.0f);  // 25 ahead at 25 a second: the wall
            EXPECT_FALSE(a.pc->GameRunning);
            EXPECT_EQ(a.body->velocity(), Vec3{});
            EXPECT_FALSE(a.craft->IsActive());
            Near(a.pc->transform().position(), o.lobby, "back in the lobby");
            EXPECT_EQ(a.pc->transform().rotation(), Quat::Identity());
            EXPECT_TRUE(a.gameOver->IsActive());
            EXPECT_TRUE(a.pointer->IsActive());
            const int score = static_cast<int>(a.pc->Score);
            // The hull reaches 1 ahead of the rig and the wall half a unit towards it, so they
            // meet after about 23.5 units, or 0.94 s. That is a score a little above 9.
            EXPECT_GE(score, 9);
            EXPECT_LE(score, 10);
            EXPECT_EQ(a.menuScore->text(), std::to_string(score));
            const int best = std::max(score, storedBest);
            EXPECT_EQ(a.menuBest->text(), std::to_string(best));
            EXPECT_EQ(h.prefs().GetInt("G6_High_Score"), best);
            if (sdk == 1) EXPECT_TRUE(a.gyro->enabled());
            else EXPECT_TRUE(a.tracker->enabled());
            // Later touches of the wall, and the score, are over.
            h.StepSeconds(1.0f);
            // A second more of running score would have added 10.
            EXPECT_EQ(static_cast<int>(a.pc->Score), score);
        }
    }
}

}  // namespace
