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

// "Fire1" is released on the frame its last key goes up, not while the other key still holds it.
TEST(Keys, TheFireButtonIsReleasedOnceWhenItsLastKeyGoesUp) {
    engine::Input in;
    in.SetKey(Key::MouseLeft, true);
    in.SetKey(Key::LeftControl, true);
    in.BeginFrame();
    EXPECT_TRUE(in.GetButtonPressed("Fire1"));
    EXPECT_FALSE(in.GetButtonReleased("Fire1"));
    in.SetKey(Key::MouseLeft, false);
    in.BeginFrame();
    EXPECT_FALSE(in.GetButtonReleased("Fire1")) << "left control still holds it";
    in.SetKey(Key::LeftControl, false);
    in.BeginFrame();
    EXPECT_TRUE(in.GetButtonReleased("Fire1"));
    EXPECT_FALSE(in.GetButtonReleased("Jump"));
    in.BeginFrame();
    EXPECT_FALSE(in.GetButtonReleased("Fire1"));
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

// What a phone's browser reports turns the view as the desktop's look does: a phone upright in
// landscape (its top to the left, the screen turned 90 degrees) looking north is look 0 0; the
// same phone turned, tilted, held the other way round or upright in portrait follows.
TEST(DeviceMotion, BrowserOrientationGivesTheAttitudeOfTheSameLook) {
    struct Case {
        float alpha, beta, gamma, screenAngle;
        float heading, pitch;
    } cases[] = {
        {90, 0, -90, 90, 0, 0},     // upright in landscape, looking ahead
        {0, 0, -90, 90, 90, 0},     // turned 90 degrees right
        {180, 0, -90, 90, 270, 0},  // turned left
        {90, 0, -60, 90, 0, -30},   // looking down
        {-90, 0, 90, 270, 0, 0},    // landscape the other way round, looking ahead
        {0, 90, 0, 0, 0, 0},        // upright in portrait, looking north
        {0, 120, 0, 0, 0, 30},      // in portrait, looking up
    };
    for (const Case& c : cases) {
        const engine::Quat attitude = engine::DeviceAttitudeForOrientation(c.alpha, c.beta, c.gamma, c.screenAngle);
        EXPECT_EQ(attitude, engine::DeviceAttitudeForView(engine::Quat::Euler(-c.pitch, c.heading, 0)))
            << c.alpha << " " << c.beta << " " << c.gamma << " screen " << c.screenAngle;
    }
}

}  // namespace
