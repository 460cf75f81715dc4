// The desktop stand-ins for the phone's sensors and touch screen.
#include <gtest/gtest.h>

#include <cmath>

#include "app/frontend/DeviceMapper.h"
#include "engine/input/DeviceMotion.h"

using namespace engine;
using frontend::DeviceMapper;
using frontend::MouseButton;

namespace {

// Where the view the attitude stands for looks, in our frame.
Vec3 LookOf(Quat attitude) { return ViewForDeviceAttitude(attitude) * Vec3::Forward(); }

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST(DeviceMapper, HeadingAndPitchMakeTheSensorAttitude) {
    // Upright in landscape, at the horizon, heading 0: the sensor's base attitude.
    EXPECT_EQ(DeviceMapper::AttitudeFor(0, 0), DeviceAttitudeForView(Quat::Identity()));
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        float heading, pitch;
        Vec3 look;
    };
    const Case cases[] = {
        {"straight ahead", 0, 0, {0, 0, 1}},
        {"turned right", 90, 0, {1, 0, 0}},
        {"turned left", -90, 0, {-1, 0, 0}},
        {"looking up", 0, 45, {0, s, s}},
        {"right and down", 90, -45, {s, -s, 0}},
    };
    for (const Case& c : cases) ExpectNear(LookOf(DeviceMapper::AttitudeFor(c.heading, c.pitch)), c.look, c.what);
}

TEST(DeviceMapper, MouseDragsAndArrowKeysTurnTheView) {
    Input input;
    DeviceMapper m;
    // Right button: any drag turns; moving right and up looks right and up.
    m.ButtonDown(MouseButton::Right, {100, 100}, true);
    m.PointerMoved({140, 120});
    m.ButtonUp(MouseButton::Right, {140, 120});
    EXPECT_FLOAT_EQ(m.heading(), 40 * m.degreesPerPixel);
    EXPECT_FLOAT_EQ(m.pitch(), 20 * m.degreesPerPixel);

    // Left button: a drag over UI is a touch, not a turn; elsewhere it turns once past the
    // wobble a click may have.
    m.SetView(0, 0);
    m.ButtonDown(MouseButton::Left, {100, 100}, true);
    m.PointerMoved({160, 100});
    m.ButtonUp(MouseButton::Left, {160, 100});
    EXPECT_FLOAT_EQ(m.heading(), 0);
    m.ButtonDown(MouseButton::Left, {100, 100}, false);
    m.PointerMoved({102, 100});
    EXPECT_FLOAT_EQ(m.heading(), 0) << "a wobbly click";
    m.PointerMoved({140, 100});
    EXPECT_GT(m.heading(), 0);
    m.ButtonUp(MouseButton::Left, {140, 100});

    // Keys: 90 degrees a second; pitch stops short of straight up.
    m.SetView(0, 0);
    m.KeyChanged(Key::Left, true);
    m.KeyChanged(Key::Up, true);
    m.Update(0.5f, input);
    EXPECT_FLOAT_EQ(m.heading(), 315);
    EXPECT_FLOAT_EQ(m.pitch(), 45);
    m.Update(1.0f, input);
    EXPECT_FLOAT_EQ(m.pitch(), m.maxPitch);
    EXPECT_EQ(input.gyroAttitude(), DeviceMapper::AttitudeFor(m.heading(), m.pitch()));
}

TEST(DeviceMapper, TiltFollowsADSmoothly) {
    Input input;
    DeviceMapper m;
    m.KeyChanged(Key::D, true);
    m.Update(0.1f, input);
    EXPECT_NEAR(m.tilt(), 0.1f * m.tiltPerSecond, 1e-5f);
    m.Update(1.0f, input);
    EXPECT_FLOAT_EQ(input.acceleration().x, 1.0f);
    m.KeyChanged(Key::D, false);
    m.KeyChanged(Key::A, true);
    m.Update(0.25f, input);
    EXPECT_NEAR(m.tilt(), 0.0f, 1e-5f);
    m.Update(0.1f, input);
    EXPECT_LT(input.acceleration().x, 0.0f);
    EXPECT_NEAR(input.acceleration().Length(), 1.0f, 1e-5f) << "gravity keeps its size";
}

TEST(DeviceMapper, ClickIsATouchEvenWhenQuickerThanAFrame) {
    Input input;
    DeviceMapper m;
    m.ButtonDown(MouseButton::Left, {30, 40}, false);
    m.Update(0.016f, input);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(30, 40));
    m.ButtonUp(MouseButton::Left, {30, 40});
    m.Update(0.016f, input);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    // Down and up between two frames: the game still sees the touch begin, then end.
    input.BeginFrame();
    m.ButtonDown(MouseButton::Left, {5, 6}, false);
    m.ButtonUp(MouseButton::Left, {5, 6});
    m.Update(0.016f, input);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    m.Update(0.016f, input);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST(DeviceMapper, LeavesAScriptsTouchTiltAndAttitudeAloneWhileThePlayerIsIdle) {
    DeviceMapper m;
    Input input;
    m.Update(0.02f, input);  // the first frame sets the phone's resting state
    const Quat scripted = Quat::Euler(10, 20, 0);
    input.SetAttitude(scripted);
    input.SetAcceleration({0.5f, 0.0f, -0.8f});
    input.SetFingerDown({30, 40});
    m.Update(0.02f, input);
    input.BeginFrame();
    EXPECT_EQ(input.gyroAttitude(), scripted);
    EXPECT_FLOAT_EQ(input.acceleration().x, 0.5f);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{30, 40}));

    m.KeyChanged(Key::Right, true);  // the player turns: the desktop takes over again
    m.Update(0.1f, input);
    EXPECT_FALSE(input.gyroAttitude() == scripted);
}

#include "app/frontend/AddressOpener.h"

TEST(WebAddresses, OnlyPlainWebAddressesAreHandedToTheDesktop) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://store.example/store/apps/details?id=com.vrcollection.games", true},
        {"http://example.org/", true},
        {"market://details?id=com.vrcollection.games", false},
        {"file:///etc/passwd", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(frontend::IsOpenableWebAddress(c.address), c.openable) << c.address;
}
