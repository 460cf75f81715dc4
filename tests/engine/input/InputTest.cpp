// Key edges, axes and touch phases as the games poll them once a frame.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace {

using engine::Key;
using engine::TouchPhase;

TEST(Keys, PressedAndReleasedLastOneFrameAndAxesFollowHeldKeys) {
    engine::Input in;
    in.SetKey(Key::Escape, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Escape));
    EXPECT_TRUE(in.GetKeyPressed(Key::Escape));
    in.BeginFrame();
    EXPECT_TRUE(in.GetKey(Key::Escape)) << "held until let go";
    EXPECT_FALSE(in.GetKeyPressed(Key::Escape));
    in.SetKey(Key::Escape, false);
    in.SetKey(Key::D, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetKeyReleased(Key::Escape));
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f);
    in.SetKey(Key::Left, true);
    in.BeginFrame();
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.0f) << "left and right together cancel";
    EXPECT_FLOAT_EQ(in.GetAxis("Jump"), 0.0f);
    EXPECT_EQ(engine::KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(engine::KeyFromName("f1"), Key::F1);
    EXPECT_EQ(engine::KeyFromName("q"), Key::Q);
    EXPECT_FALSE(engine::KeyFromName("warp").has_value());
}

TEST(Touches, BeganOnceThenMovedOrStationaryThenEndedThenGone) {
    engine::Input in;
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    in.SetFingerDown({100, 200});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.SetFingerDown({110, 200});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (engine::Vec2{10, 0}));
    in.SetFingerUp();
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace

#include "engine/input/DeviceMotion.h"

namespace {

TEST(DeviceMotion, UprightPhoneAtHeadingZeroIsTheSensorBaseAndViewsRoundTrip) {
    EXPECT_EQ(engine::DeviceAttitudeForView(engine::Quat::Identity()), (engine::Quat{0.7071068f, 0, 0, 0.7071068f}));
    for (engine::Vec3 e : {engine::Vec3{0, 90, 0}, engine::Vec3{-30, 200, 0}, engine::Vec3{10, 45, 5}}) {
        engine::Quat view = engine::Quat::Euler(e);
        EXPECT_EQ(engine::ViewForDeviceAttitude(engine::DeviceAttitudeForView(view)), view) << engine::ToString(e);
    }
}

}  // namespace
