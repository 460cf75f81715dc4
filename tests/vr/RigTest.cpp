// The player rig's eye cameras and insets, and the gyroscope's maths against the desktop's
// attitudes.
#include <gtest/gtest.h>

#include "app/frontend/DeviceMapper.h"
#include "engine/input/DeviceMotion.h"
#include "engine/render/Camera.h"
#include "tests/support/Harness.h"
#include "tests/vr/VrFixture.h"
#include "vr/GyroController.h"
#include "vr/LookControl.h"
#include "vr/PLC.h"

namespace {

using namespace engine;
using testing_support::Harness;

// Builds a bare rig with two eye cameras. `store` runs before the rig is created, because its
// stored settings have to be in place when it starts.
struct RigFixture {
    explicit RigFixture(int sdk, const std::function<void(Preferences&)>& store = {}) {
        vr_test::EnterHub(h.rt(), sdk);
        if (store) store(h.prefs());
        h.LoadFixture([&](Runtime& rt) {
            GameObject& o = rt.CreateObject("Player");
            rig = &o.Add<vr::PLC>();
            for (const char* n : {"Left", "Right"}) rig->VrCams.push_back(&rt.CreateObject(n).Add<Camera>());
            // An odd rectangle that no setting produces, so a test can tell whether the rig
            // rewrote the viewport or left it.
            rig->VrCams[0]->SetViewport({0.2f, 0.2f, 0.3f, 0.3f});  // as a scene might leave it
            rig->BackBlack = &rt.CreateObject("BackBlack");
            rig->BackBlack->SetActive(false);
            rig->TurnOnbjects = {&rt.CreateObject("StereoOnly")};
            rig->TurnOffObjects = {&rt.CreateObject("SingleOnly")};
        });
        h.Step();
    }
    Rect left() const { return rig->VrCams[0]->viewport(); }
    Rect right() const { return rig->VrCams[1]->viewport(); }

    Harness h;
    vr::PLC* rig = nullptr;
};

// The inset only narrows an eye sideways, so y and height are fixed at the full screen. x and
// width get a small tolerance because they come out of float arithmetic.
void ExpectRect(Rect r, float x, float w) {
    EXPECT_NEAR(r.x, x, 1e-6f);
    EXPECT_FLOAT_EQ(r.y, 0.0f);
    EXPECT_NEAR(r.width, w, 1e-6f);
    EXPECT_FLOAT_EQ(r.height, 1.0f);
}

TEST(Rig, StoredViewSettingsGiveTheEyeViewports) {
    {
        // With nothing stored, the inset is 0 and each eye has half of the width.
        RigFixture f(1);
        ExpectRect(f.left(), 0.0f, 0.5f);
        ExpectRect(f.right(), 0.5f, 0.5f);
        EXPECT_TRUE(f.rig->VrCams[1]->enabled());
        EXPECT_TRUE(f.h.rt().Find("StereoOnly")->IsActive());
        EXPECT_FALSE(f.h.rt().Find("SingleOnly")->IsActive());
    }
    {
        // The inset comes off the outer edges and the middle seam stays at 0.5: the left eye
        // covers 0.1 to 0.5, the right 0.5 to 0.9.
        RigFixture f(1, [](Preferences& p) { p.SetFloat("VR_CAM", 0.1f); });
        ExpectRect(f.left(), 0.1f, 0.4f);
        ExpectRect(f.right(), 0.5f, 0.4f);
    }
    {
        // Mode 1 is the single view: the second camera is off, the first fills the screen, and the
        // two object lists swap.
        RigFixture f(1, [](Preferences& p) { p.SetInt("VR_MODE", 1); });
        EXPECT_FALSE(f.rig->VrCams[1]->enabled());
        ExpectRect(f.left(), 0.0f, 1.0f);
        EXPECT_FALSE(f.h.rt().Find("StereoOnly")->IsActive());
        EXPECT_TRUE(f.h.rt().Find("SingleOnly")->IsActive());
    }
    {
        // An inset is stored here too, so the untouched rectangle shows that it is ignored and not
        // merely absent.
        RigFixture f(0, [](Preferences& p) { p.SetFloat("VR_CAM", 0.1f); });
        EXPECT_FLOAT_EQ(f.left().x, 0.2f) << "viewer mode leaves the scene's cameras alone";
        EXPECT_FLOAT_EQ(f.left().width, 0.3f);
    }
}

TEST(Rig, InsetStepsWrapAboveSixteenHundredthsAndAreStored) {
    // Each press adds 0.05 and goes back to 0 when the sum is above 0.16. From 0.1 the first press
    // gives 0.15, which is kept, and the next would give 0.2, so it wraps.
    struct Case {
        float stored;
        std::vector<float> presses;  // stored after each press
    } cases[] = {
        {0.1f, {0.15f, 0.0f}},
        {0.12f, {0.0f}},  // 0.17 is above 0.16
        {0.0f, {0.05f, 0.1f, 0.15f, 0.0f}},
    };
    for (const Case& c : cases) {
        RigFixture f(1, [&](Preferences& p) { p.SetFloat("VR_CAM", c.stored); });
        for (float want : c.presses) {
            // No frame is stepped between the press and the check, so the new value must be stored
            // at once.
            f.rig->VrCamSetUp();
            EXPECT_NEAR(f.h.prefs().GetFloat("VR_CAM"), want, 1e-6f) << "from " << c.stored;
        }
    }
}

TEST(Rig, AChangeIsCoveredUntilItIsAppliedATenthOfASecondLater) {
    RigFixture f(1);
    f.rig->TempVrCamSetUp();
    EXPECT_TRUE(f.rig->BackBlack->IsActive());
    // The old viewports must still be in place while the cover is up, so the jump is not seen.
    ExpectRect(f.left(), 0.0f, 0.5f);
    f.h.Step(4);  // 0.08 s
    EXPECT_TRUE(f.rig->BackBlack->IsActive());
    // Six frames of 0.02 s make 0.12 s, just past the tenth of a second.
    f.h.Step(2);
    EXPECT_FALSE(f.rig->BackBlack->IsActive());
    ExpectRect(f.left(), 0.05f, 0.45f);
    EXPECT_FLOAT_EQ(f.h.prefs().GetFloat("VR_CAM"), 0.0f) << "the temporary step is not stored";

    // Unlike the temporary step, the mode is stored immediately. Only its effect on the cameras
    // waits for the delay.
    f.rig->VrModeSetup();
    EXPECT_EQ(f.h.prefs().GetInt("VR_MODE"), 1);
    f.h.Step(6);
    EXPECT_FALSE(f.rig->VrCams[1]->enabled());
}

// The stored value is inverted: 1 means off, and a missing value counts as on.
TEST(Rig, SoundSettingIsOnUnlessStoredAsOne) {
    RigFixture f(1);
    EXPECT_TRUE(f.rig->GetSoundSetting());
    f.h.prefs().SetInt("sound_settings", 1);
    EXPECT_FALSE(f.rig->GetSoundSetting());
}

// --- Gyroscope -------------------------------------------------------------------------------

struct GyroFixture {
    // The attitude and the starting rotation are both set before the component is added, so its
    // first frame already sees them.
    explicit GyroFixture(Quat attitude, Quat start = Quat::Identity()) {
        h.input().SetAttitude(attitude);
        h.LoadFixture([&](Runtime& rt) {
            GameObject& o = rt.CreateObject("Head");
            o.transform().SetRotation(start);
            gyro = &o.Add<vr::GyroController>();
        });
        h.Step();
    }
    Vec3 forward() { return gyro->transform().forward(); }
    Harness h;
    vr::GyroController* gyro = nullptr;
};

// Heading in degrees from the forward axis, positive to the right: (0, 0, 1) gives 0 and (1, 0, 0)
// gives 90. Height is ignored.
float HeadingOf(Vec3 f) { return std::atan2(f.x, f.z) * kRad2Deg; }

TEST(Gyro, AFlatPhoneAndAnUprightStartGiveIdentityRatherThanNonsense) {
    // A phone lying flat looks along the vertical, so it has no heading to calibrate from.
    GyroFixture flat(Quat::Identity());  // lying on its back, screen up
    flat.gyro->ResetGyro();
    EXPECT_EQ(flat.gyro->calibrationRotation(), Quat::Identity());

    // The same gap on the rig's side: a start pitched by 90 degrees leaves no horizontal direction
    // to take a base from.
    GyroFixture up(vr::AttitudeForLook(0, 0), Quat::Euler(-90.0f, 0.0f, 0.0f));
    EXPECT_EQ(up.gyro->cameraBaseRotation(), Quat::Identity());
}

TEST(Gyro, TheViewClosesHalfTheGapEachFrameAndResettingTwiceChangesNothing) {
    GyroFixture f(vr::AttitudeForLook(0, 0));
    f.h.input().SetAttitude(vr::AttitudeForLook(60.0f, 0.0f));
    // The attitude stays fixed from here on, so one target serves every frame.
    const Quat target = f.gyro->TargetFor(f.h.input().gyroAttitude());
    float gap = Angle(f.gyro->transform().localRotation(), target);
    // A gap of 60 degrees would shrink to 30, 15, 7.5, 3.75 and 1.875. Comparing ratios keeps the
    // check independent of where the gap began.
    for (int i = 0; i < 5; ++i) {
        f.h.Step();
        const float next = Angle(f.gyro->transform().localRotation(), target);
        EXPECT_NEAR(next / gap, 0.5f, 0.05f) << "frame " << i;
        gap = next;
    }
    f.gyro->ResetGyro();
    const Quat once = f.gyro->referenceRotation();
    // The second reset sees the same attitude, so a reference that built on the previous one would
    // drift here.
    f.gyro->ResetGyro();
    EXPECT_EQ(f.gyro->referenceRotation(), once);
}

TEST(Gyro, DraggingRightTurnsTheViewRightAndDraggingUpLooksUp) {
    frontend::DeviceMapper mapper;
    Input feed;
    // The device starts at heading 30 and the rig at 10. They differ so that the recentring has an
    // offset of 20 degrees to remove.
    mapper.SetView(30.0f, 0.0f);
    mapper.Update(0.0f, feed);
    GyroFixture f(feed.gyroAttitude(), Quat::Euler(0.0f, 10.0f, 0.0f));
    f.gyro->ResetGyro();  // the countdown's recentring
    // Thirty halvings leave practically nothing of the gap, so the view has settled before it is
    // measured.
    f.h.Step(30);
    EXPECT_NEAR(HeadingOf(f.forward()), 10.0f, 0.1f) << "recentred on the rig's starting heading";

    // The front end's mouse: right and up by 80 pixels.
    mapper.ButtonDown(frontend::MouseButton::Right, {100, 100}, false);
    // 80 pixels turn the view by 20 degrees, a quarter of a degree each. The device goes from 30
    // to 50, and the recentred view from 10 to 30.
    mapper.PointerMoved({180, 180});
    mapper.Update(0.0f, feed);
    EXPECT_EQ(feed.gyroAttitude(), vr::AttitudeForLook(mapper.heading(), mapper.pitch()));
    f.h.input().SetAttitude(feed.gyroAttitude());
    f.h.Step(30);
    EXPECT_NEAR(HeadingOf(f.forward()), 30.0f, 0.1f) << "20 degrees to the right";
    EXPECT_NEAR(std::asin(f.forward().y) * kRad2Deg, 20.0f, 0.1f) << "and 20 up";
}

}  // namespace
