// Game Five as built for the app: the countdown and how it differs from the base's, the lobby's
// skip, the viewer's start, and the walk from viewpoint to viewpoint with its pauses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/AllMaster.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/five/GFiveGameController.h"
#include "games/five/GFivePlayerController.h"
#include "games/five/Scenes.h"
#include "home/Scenes.h"
#include "tests/support/Harness.h"

namespace {

using namespace games::five;
using engine::Vec3;

// Enters Game Five the way the app does and steps it frame by frame through the countdown, the
// walk and the way home. A Walk first loads a small scene that leaves an AllMaster with the mode
// and the lobby's skip flag, then loads the game scene, whose controllers read the result. Tests
// of the walk itself enter from the lobby, so walking begins on the first step; Draws or a changed
// Points list must therefore come before that step. WalkUntilArrived and ViewTime then carry a
// test from one viewpoint to the next.
struct Walk {
    testing_support::Harness h;
    GFiveGameController* gc = nullptr;
    GFivePlayerController* pc = nullptr;

    // The scene entered as the hub (or the lobby) leaves the app-wide object.
    explicit Walk(bool phone, bool fromLobby = false, float frameTime = 0.02f) : h(frameTime) {
        // A static initialiser runs once per process, so the scenes are registered a single time
        // however many Walks the tests build.
        static const bool registered = [] {
            RegisterGameFiveScenes();
            home::RegisterHomeScenes();
            return true;
        }();
        (void)registered;
        // Added again for each Walk, because the lambda captures this Walk's mode and lobby flag.
        engine::SceneRegistry::Add("HubStandIn", [phone, fromLobby](engine::Runtime& rt) {
            auto& m = rt.CreateObject("AllMaster").Add<core::AllMaster>();
            m.SDK = phone ? 1 : 0;
            m.SkipLoadingScreen = fromLobby;
        });
        h.Load("HubStandIn");
        EXPECT_TRUE(h.Load(phone ? "5.1" : "5"));
        // The handles are taken only after the second load, since they point into the scene just
        // opened.
        gc = h.rt().Find("GameController")->Get<GFiveGameController>();
        pc = gc->PC;
    }

    // The agent holds its transform baseOffset above the ground, while viewpoints lie on it;
    // without the subtraction no arrival would measure as 0.
    Vec3 Feet() { return pc->transform().position() - Vec3{0.0f, pc->agent->baseOffset(), 0.0f}; }
    Vec3 Point(const std::string& name) { return h.rt().Find("Viewpoints/" + name)->transform().position(); }
    // The viewpoints drawn in turn, by their place in the list.
    void Draws(std::vector<float> indices) {
        // Each value is an index into Points: 0 is the fountain, 1 the bench, 2 the lookout, 3 the
        // statue, 4 the gate and 5 the ruins.
        h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::move(indices)));
    }
    // Steps until the walker stands on a viewpoint; the seconds it took, or -1.
    float WalkUntilArrived(float maxSeconds) {
        // Counts frames rather than adding up time, so no rounding error builds up; at 0.02 s a
        // frame, 60 s is about 3000 steps.
        for (int i = 1; i * h.frameTime() <= maxSeconds; ++i) {
            h.Step();
            // A remaining distance of 0 counts as an arrival only while the agent has a path. A
            // walker still pausing on its last viewpoint also passes this check, so callers must
            // let the pause end first.
            if (pc->agent->hasPath() && pc->agent->remainingDistance() == 0.0f) return i * h.frameTime();
        }
        // Negative, so that a caller's check for a time above 0 fails on a timeout.
        return -1.0f;
    }
};

// Uses 0.1 s frames, so that the countdown's 5.3 s take about 53 frames and a row can name its
// frame.
TEST(GameFiveCountdown, CountsDownWithTheBlackCoverInTheZeroThenWalksInPhoneMode) {
    Walk w(true, false, 0.1f);
    struct Row {
        int frame;
        const char* digit;
        bool cover;
    };
    // The rows must stay in rising order of frame: the loop below only steps forward and cannot
    // return to an earlier one.
    for (Row r : {Row{1, "5", false}, Row{12, "4", false}, Row{22, "3", false}, Row{32, "2", false},
                  Row{45, "1", false}, Row{51, "0", true}, Row{52, "0", true}}) {
        while (w.h.rt().time().frameCount < r.frame) w.h.Step();
        EXPECT_EQ(w.gc->StartTimerLeft->text(), r.digit) << "frame " << r.frame;
        EXPECT_EQ(w.gc->BlackCover->IsActive(), r.cover) << "frame " << r.frame;
        EXPECT_TRUE(w.gc->WaitingPage->IsActive()) << "frame " << r.frame;
        EXPECT_FALSE(w.gc->MaskPage->IsActive()) << "frame " << r.frame;
        EXPECT_FALSE(w.pc->GameRunning);
    }
    while (w.gc->ShowStartTimer && w.h.rt().time().frameCount < 60) w.h.Step();
    // One frame of slack, because a timer changed by 0.1 at a time may meet -0.3 a frame early or
    // late through rounding. The limit of 60 in the loop above ends it even if the countdown never
    // does.
    EXPECT_NEAR(static_cast<double>(w.h.rt().time().frameCount), 53.0, 1.0);
    EXPECT_LE(w.gc->StartTimer, -0.3f);
    EXPECT_TRUE(w.pc->GameRunning) << "the walk starts on the countdown's last frame";
    EXPECT_TRUE(w.pc->agent->hasPath());
    EXPECT_FALSE(w.gc->WaitingPage->IsActive());
    EXPECT_TRUE(w.gc->MaskPage->IsActive());
    EXPECT_FALSE(w.h.log().Contains("Initializing XR..."));
    EXPECT_EQ(w.h.rt().Find("Player/Menu"), nullptr) << "no menu";
}

TEST(GameFiveCountdown, InViewerModeTheViewerStartsOnTheSameFrameAsTheWalk) {
    Walk w(false, false, 0.1f);
    bool started = false;
    while (!started && w.h.rt().time().frameCount < 60) {
        w.h.Step();
        started = w.h.log().Contains("Initializing XR...");
        // Compared after each step, so a walk that starts even one frame before or after the
        // viewer fails here.
        EXPECT_EQ(w.pc->GameRunning, started) << "at " << w.gc->StartTimer;
        if (!started) {
            EXPECT_GT(w.gc->StartTimer, -0.3f);
        }
    }
    ASSERT_TRUE(started);
    EXPECT_LE(w.gc->StartTimer, -0.3f);
    // A frame takes 0.1 s off the timer, so the first value at or below -0.3 must still be above
    // -0.4.
    EXPECT_GT(w.gc->StartTimer, -0.4f) << "the first frame at or below -0.3 s";
    EXPECT_FALSE(w.gc->MaskPage->IsActive()) << "no phone frame in viewer mode";
    // The start goes on over later frames, so its closing log line is looked for only after a few
    // more steps.
    w.h.Step(5);
    EXPECT_TRUE(w.h.log().Contains("XR started."));
}

TEST(GameFiveCountdown, FromTheLobbyTheWalkStartsOnTheFirstFrame) {
    for (bool phone : {true, false}) {
        Walk w(phone, true);
        w.h.Step();
        EXPECT_TRUE(w.pc->GameRunning) << phone;
        EXPECT_TRUE(w.pc->agent->hasPath()) << phone;
        EXPECT_FALSE(w.gc->ShowStartTimer);
        EXPECT_FALSE(w.gc->WaitingPage->IsActive());
        EXPECT_FALSE(w.gc->BlackCover->IsActive());
        EXPECT_EQ(w.gc->MaskPage->IsActive(), phone);
        EXPECT_FALSE(w.h.log().Contains("Initializing XR...")) << "the lobby's viewer goes on as it is";
    }
}

TEST(GameFiveWalk, WithASingleViewpointItWalksThereWaitsAndStaysThere) {
    Walk w(true, true);
    // Replaced before the first step, when the first viewpoint is drawn; with one entry, each draw
    // gives the same place.
    w.pc->Points = {w.pc->Points[2]};  // the lookout alone
    const Vec3 lookout = w.Point("Lookout");
    const float took = w.WalkUntilArrived(60.0f);
    ASSERT_GT(took, 5.0f) << "a walk, not a jump";
    EXPECT_NEAR(engine::Distance(w.Feet(), lookout), 0.0f, 0.05f);
    const Vec3 there = w.pc->transform().position();
    // Standing: the timer runs, and at ViewTime the same point is drawn again.
    w.h.StepSeconds(w.pc->ViewTime - 0.1f);
    // The wait ended 0.1 s short of ViewTime; the further 0.1 s of slack covers the frame of
    // arrival and rounding.
    EXPECT_GT(w.pc->viewTimer, w.pc->ViewTime - 0.2f);
    EXPECT_EQ(w.pc->transform().position(), there);
    w.h.StepSeconds(0.2f);
    // The two waits add up to ViewTime + 0.1 s, so a timer restarted at ViewTime stands near 0.1,
    // whereas one left running would be far above.
    EXPECT_LT(w.pc->viewTimer, 0.2f) << "sent on";
    EXPECT_TRUE(w.pc->agent->hasPath());
    // Sent to where it stands: it stays, pausing again and again.
    for (int i = 0; i < 3; ++i) {
        w.h.StepSeconds(w.pc->ViewTime);
        EXPECT_EQ(w.pc->transform().position(), there);
        EXPECT_EQ(w.pc->agent->remainingDistance(), 0.0f);
    }
}

TEST(GameFiveWalk, ReachesAViewpointStandsForViewTimeAndWalksOnToTheNext) {
    Walk w(true, true);
    // The test ends on arrival at the gate, so the bench is drawn at most after that pause and is
    // not walked to here.
    w.Draws({0, 4, 1});  // the fountain, then the gate, then the bench
    const float first = w.WalkUntilArrived(30.0f);
    ASSERT_GT(first, 0.0f);
    EXPECT_NEAR(engine::Distance(w.Feet(), w.Point("Fountain")), 0.0f, 0.05f);
    const Vec3 there = w.pc->transform().position();
    // Stops 0.05 s before the pause is over; the 0.5 s that follow end it and leave about 0.45 s
    // of walking, enough to move more than 0.3 m.
    w.h.StepSeconds(w.pc->ViewTime - 0.05f);
    EXPECT_EQ(w.pc->transform().position(), there) << "stands while it looks";
    w.h.StepSeconds(0.5f);
    EXPECT_GT(engine::Distance(w.pc->transform().position(), there), 0.3f) << "walks on";
    EXPECT_GT(w.pc->agent->remainingDistance(), 10.0f);
    const float second = w.WalkUntilArrived(60.0f);
    ASSERT_GT(second, 0.0f);
    EXPECT_NEAR(engine::Distance(w.Feet(), w.Point("Gate")), 0.0f, 0.05f);
    // Round the fountain, not through it: nowhere on the way inside its basin.
    EXPECT_GT(second * w.pc->agent->speed(), engine::Distance(w.Point("Fountain"), w.Point("Gate")));
}

TEST(GameFiveWalk, EverySightIsReachedAlongTheWalksAndStoodOnExactly) {
    Walk w(true, true);
    const char* sights[6] = {"Fountain", "Bench", "Lookout", "Statue", "Gate", "Ruins"};
    ASSERT_EQ(w.pc->Points.size(), 6u);
    // The script follows the order of Points, and the names above are in the same order, so the
    // two must change together.
    w.Draws({0, 1, 2, 3, 4, 5});
    for (const char* sight : sights) {
        ASSERT_GT(w.WalkUntilArrived(60.0f), 0.0f) << sight;
        EXPECT_NEAR(engine::Distance(w.Feet(), w.Point(sight)), 0.0f, 0.05f) << sight;
        // The extra 0.1 s is needed: on a walker still standing, WalkUntilArrived would report the
        // old viewpoint as a new arrival at once.
        w.h.StepSeconds(w.pc->ViewTime + 0.1f);  // on to the next
    }
}

TEST(GameFiveBack, TheBackKeyGoesHomeInEitherMode) {
    for (bool phone : {true, false}) {
        Walk w(phone, true);
        w.h.StepSeconds(1.0f);
        w.h.input().SetKey(engine::Key::Escape, true);
        w.h.Step();
        EXPECT_EQ(w.h.rt().activeSceneName(), "Home") << phone;
        // Only viewer mode has a viewer to stop, and it is stopped on the way home even when it
        // was started before this scene.
        EXPECT_EQ(w.h.log().Contains("Stopping XR..."), !phone);
    }
}

}  // namespace
