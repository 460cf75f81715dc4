// Timed calls, sequences, tasks and the physics-step clock.
#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace {

using testing_support::Harness;

// rangAt stays at -1 until the first ring, so a bell that never rang cannot pass for one that rang
// at time zero.
struct Bell : engine::Behaviour {
    int rings = 0;
    double rangAt = -1.0;
    void Ring() {
        ++rings;
        rangAt = time().time;
    }
};

TEST(TimedCalls, RunOnceAtTheirTimeAndSurviveDeactivation) {
    Harness h(0.02f);
    Bell* bell = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) { bell = &rt.CreateObject("Bell").Add<Bell>(); });
    bell->CallLater(&Bell::Ring, 1.0f);
    bell->gameObject().SetActive(false);
    // 49 frames of 0.02 s put the clock at 0.98, one frame short of the call; the fiftieth brings
    // it to 1.0. The object has been inactive since before the first of these frames, and the call
    // still runs.
    h.StepSeconds(0.98f);
    EXPECT_EQ(bell->rings, 0);
    h.StepSeconds(0.02f);
    EXPECT_EQ(bell->rings, 1);
    EXPECT_NEAR(bell->rangAt, 1.0, 1e-4);
    h.StepSeconds(2.0f);
    EXPECT_EQ(bell->rings, 1);
}

TEST(TimedCalls, AreDroppedWhenTheObjectIsRemovedAndCountScaledTime) {
    Harness h(0.02f);
    Bell *gone = nullptr, *slow = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        gone = &rt.CreateObject("Gone").Add<Bell>();
        slow = &rt.CreateObject("Slow").Add<Bell>();
    });
    gone->CallLater(&Bell::Ring, 0.1f);
    // gone is not read after its object is removed; the count of pending calls at the end covers
    // both bells. By then 1.1 s at half speed has made 0.55 s of game time.
    h.rt().Remove(gone->gameObject());
    h.rt().SetTimeScale(0.5f);
    slow->CallLater(&Bell::Ring, 0.5f);
    h.StepSeconds(0.9f);
    EXPECT_EQ(slow->rings, 0) << "half speed: 0.9 s of real time is 0.45 s of game time";
    h.StepSeconds(0.2f);
    EXPECT_EQ(slow->rings, 1);
    EXPECT_EQ(h.rt().pendingTimedCalls(), 0u);
}

// Each wait is followed by a new entry in steps, so the last entry tells which wait ended. The
// Until condition reads open through this, so the behaviour has to outlive the wait.
struct Blinker : engine::Behaviour {
    std::vector<std::string> steps;
    engine::Sequence Run() {
        steps.push_back("begin");
        co_await engine::NextFrame{};
        steps.push_back("next frame");
        co_await engine::Seconds{0.5f};
        steps.push_back("half second");
        co_await engine::Until{[this] { return open; }};
        steps.push_back("open");
    }
    bool open = false;
};

TEST(Sequences, RunTheirFirstStepAtOnceThenResumeAsTheirWaitsEnd) {
    Harness h(0.1f);
    Blinker* b = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) { b = &rt.CreateObject("B").Add<Blinker>(); });
    b->StartSequence(b->Run());
    EXPECT_EQ(b->steps, (std::vector<std::string>{"begin"}));
    h.Step();
    EXPECT_EQ(b->steps.back(), "next frame");
    // The half second starts at 0.1 s, when the next-frame wait ended, so it is due at 0.6 s.
    // These four frames reach only 0.5; the one after ends the wait.
    h.Step(4);
    EXPECT_EQ(b->steps.size(), 2u);
    h.Step();
    EXPECT_EQ(b->steps.back(), "half second");
    h.Step(3);
    EXPECT_EQ(b->steps.size(), 3u);
    b->open = true;
    h.Step();
    EXPECT_EQ(b->steps.back(), "open");
    EXPECT_EQ(h.rt().runningSequences(), 0u);
}

TEST(Sequences, StopWhenTheObjectIsSwitchedOffButNotWhenOnlyTheBehaviourIs) {
    Harness h(0.1f);
    Blinker *a = nullptr, *b = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        a = &rt.CreateObject("A").Add<Blinker>();
        b = &rt.CreateObject("B").Add<Blinker>();
    });
    a->StartSequence(a->Run());
    b->StartSequence(b->Run());
    a->gameObject().SetActive(false);
    b->SetEnabled(false);
    h.Step();
    a->gameObject().SetActive(true);
    // Eleven frames make 1.1 s, enough for both timed waits. The sequence of a ended when its
    // object went inactive and is not taken up again; that of b stands at its Until, since open
    // stays false, and so still counts as running.
    h.Step(10);
    EXPECT_EQ(a->steps, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(b->steps.back(), "half second");
    EXPECT_EQ(b->runningSequences(), 1);
}

TEST(Sequences, AnObjectSwitchingItselfOffInsideItsSequenceIsSafe) {
    Harness h(0.1f);
    struct SelfOff : engine::Behaviour {
        int after = 0;
        engine::Sequence Run() {
            co_await engine::NextFrame{};
            gameObject().SetActive(false);
            ++after;  // the rest of this step still runs; the sequence ends at its next wait
            co_await engine::NextFrame{};
            ++after;
        }
    };
    SelfOff* s = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) { s = &rt.CreateObject("S").Add<SelfOff>(); });
    s->StartSequence(s->Run());
    h.Step(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(h.rt().runningSequences(), 0u);
}

TEST(Tasks, WaitInRealTimeAndOutliveTheirScene) {
    Harness h(0.1f);
    h.LoadFixture([](engine::Runtime&) {});
    std::vector<double> resumedAt;
    // The runtime and the list come in as arguments because a coroutine keeps its parameters,
    // references included, in its own frame, while a lambda's captures stay in the lambda object.
    auto task = [](engine::Runtime& rt, std::vector<double>& out) -> engine::Task {
        co_await engine::RealSeconds{0.3};
        out.push_back(rt.time().realTime);
        co_await engine::RealSeconds{1.0};
        out.push_back(rt.time().realTime);
    };
    h.rt().StartTask(task(h.rt(), resumedAt));
    h.rt().SetTimeScale(0.0f);  // a paused game does not hold the task back
    h.Step(3);
    ASSERT_EQ(resumedAt.size(), 1u);
    EXPECT_NEAR(resumedAt[0], 0.3, 1e-4);
    h.LoadFixture([](engine::Runtime&) {});
    // The second wait began at 0.3 s, so ten frames of 0.1 s end it at 1.3, with the scene
    // replaced in between.
    h.Step(10);
    ASSERT_EQ(resumedAt.size(), 2u);
    EXPECT_NEAR(resumedAt[1], 1.3, 1e-4);
}

TEST(PhysicsSteps, FixedStepsFollowScaledTimeAndCatchUpIsCapped) {
    struct Stepper : engine::Behaviour {
        int steps = 0;
        float seenDelta = 0.0f;
        void OnPhysicsStep() override {
            ++steps;
            seenDelta = time().deltaTime;
        }
    };
    Harness h(0.05f);
    Stepper* s = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) { s = &rt.CreateObject("S").Add<Stepper>(); });
    h.Step(4);  // 0.2 s
    EXPECT_EQ(s->steps, 10);
    EXPECT_FLOAT_EQ(s->seenDelta, 0.02f) << "inside a step the frame time is the step";
    EXPECT_FLOAT_EQ(h.rt().time().deltaTime, 0.05f);

    s->steps = 0;
    h.rt().Frame(5.0f);  // a stall: the game does not try to replay five seconds
    // Uncapped, 5 s would take 250 steps of 0.02 s. Sixteen or seventeen steps are only 0.32 to
    // 0.34 s of game time.
    EXPECT_LE(s->steps, 17);
    EXPECT_GE(s->steps, 16);
}

}  // namespace
