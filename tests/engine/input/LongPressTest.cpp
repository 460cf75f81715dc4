// A touch as a tap or a hold: what a player's finger does, frame by frame at 60 a second.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Seen {
    int taps = 0, holds = 0;
    int holdFrame = -1;  // frames after the touch landed
};

// A finger down for `seconds`, moving `wander` pixels along the way, then lifted; frames follow
// until well after.
Seen Press(float seconds, float wander = 0.0f, bool claimed = false) {
    engine::Input in;
    Seen s;
    const int down = static_cast<int>(seconds / kFrame + 0.5f);
    for (int f = 0; f < down + 120; ++f) {
        if (f < down) in.SetFingerDown({100.0f + wander * static_cast<float>(f) / static_cast<float>(down), 200.0f});
        else in.SetFingerUp();
        in.BeginFrame(kFrame);
        if (f == 0 && claimed) in.ClaimTouch();
        if (in.touchPress().tapped()) ++s.taps;
        if (in.touchPress().held()) {
            ++s.holds;
            s.holdFrame = f;
        }
    }
    return s;
}

TEST(LongPress, ShortTouchesAreTapsOnReleaseAndASecondsHoldIsOneHoldAndNoTap) {
    struct Case {
        const char* what;
        float seconds, wander;
        bool claimed;
        int taps, holds;
    } cases[] = {
        {"a click of one frame", kFrame, 0, false, 1, 0},
        {"a 0.2 s touch", 0.2f, 0, false, 1, 0},
        {"just short of a second", 0.95f, 0, false, 1, 0},
        {"a 1.2 s hold", 1.2f, 0, false, 0, 1},
        {"a 5 s hold", 5.0f, 0, false, 0, 1},
        {"a hold with the finger's own wobble", 1.2f, 10.0f, false, 0, 1},
        {"a short drag", 0.2f, 80.0f, false, 0, 0},
        {"a long drag", 1.5f, 80.0f, false, 0, 0},
        {"a tap on a button", 0.2f, 0, true, 0, 0},
        {"a hold on a button", 1.2f, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        const Seen s = Press(c.seconds, c.wander, c.claimed);
        EXPECT_EQ(s.taps, c.taps) << c.what;
        EXPECT_EQ(s.holds, c.holds) << c.what;
    }
}

TEST(LongPress, TheHoldComesAtTheSecondWhileTheFingerIsStillDown) {
    const Seen s = Press(3.0f);
    EXPECT_NEAR(static_cast<float>(s.holdFrame) * kFrame, engine::LongPress::kHoldSeconds, 2 * kFrame);
}

TEST(LongPress, FramesOfNoTimeNeverMakeAHold) {
    // Scripts may stand still (frames of 0 s): however many, the touch stays a tap.
    engine::Input in;
    in.SetFingerDown({10, 10});
    for (int f = 0; f < 500; ++f) {
        in.BeginFrame(0.0f);
        EXPECT_FALSE(in.touchPress().held());
    }
    in.SetFingerUp();
    in.BeginFrame(0.0f);
    EXPECT_TRUE(in.touchPress().tapped());
}

}  // namespace
