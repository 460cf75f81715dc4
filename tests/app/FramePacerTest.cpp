// The window's pacing against a clock the test moves: frames at the refresh rate, one sleep a
// frame and no spinning, and the game told how long each frame really was.
#include <gtest/gtest.h>

#include <vector>

#include "app/frontend/FramePacer.h"

namespace {

class FakeClock : public frontend::FramePacer::Clock {
public:
    double now = 100.0;
    int reads = 0;
    std::vector<double> sleeps;
    double Now() override {
        ++reads;
        return now;
    }
    void Sleep(double seconds) override {
        sleeps.push_back(seconds);
        now += seconds;
    }
};

TEST(FramePacer, QuickFramesSleepToTheRefreshRateWithOneSleepAndNoSpinning) {
    FakeClock clock;
    frontend::FramePacer pacer(60.0, &clock);
    std::vector<double> lengths;
    for (int f = 0; f < 120; ++f) {
        lengths.push_back(pacer.BeginFrame());
        clock.now += 0.004;  // the frame's work
        pacer.EndFrame();
    }
    EXPECT_EQ(clock.sleeps.size(), 120u) << "one sleep a frame";
    EXPECT_LE(clock.reads, 2 * 120) << "the clock is read twice a frame, never polled";
    for (double s : clock.sleeps) EXPECT_NEAR(s, 1.0 / 60.0 - 0.004, 1e-9);
    for (double l : lengths) EXPECT_NEAR(l, 1.0 / 60.0, 1e-9) << "the game hears the frame's real length";
}

TEST(FramePacer, SlowFramesAreNotHeldBackAndTheirRealLengthIsPassedOn) {
    struct Case {
        double hz, work, expectedLength;
        bool sleeps;
    } cases[] = {
        {60.0, 0.030, 0.030, false},   // slower than the display: no sleep at all
        {90.0, 0.005, 1.0 / 90.0, true},
        {0.0, 0.002, 1.0 / 60.0, true},  // a display that does not say: 60 Hz
        {-5.0, 0.002, 1.0 / 60.0, true},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        frontend::FramePacer pacer(c.hz, &clock);
        double length = 0.0;
        for (int f = 0; f < 10; ++f) {
            length = pacer.BeginFrame();
            clock.now += c.work;
            pacer.EndFrame();
        }
        EXPECT_NEAR(length, c.expectedLength, 1e-9) << c.hz << " Hz, " << c.work << " s of work";
        EXPECT_EQ(clock.sleeps.empty(), !c.sleeps) << c.hz << " Hz, " << c.work << " s of work";
    }
}

TEST(FramePacer, TheFirstFrameAndTheFirstAfterAPauseLastOnePeriod) {
    FakeClock clock;
    frontend::FramePacer pacer(60.0, &clock);
    EXPECT_NEAR(pacer.BeginFrame(), 1.0 / 60.0, 1e-9);
    pacer.EndFrame();
    clock.now += 30.0;  // hidden for half a minute
    pacer.Restart();
    EXPECT_NEAR(pacer.BeginFrame(), 1.0 / 60.0, 1e-9) << "the time away is no frame";
    pacer.EndFrame();
    EXPECT_NEAR(pacer.BeginFrame(), 1.0 / 60.0, 1e-9);
}

}  // namespace
