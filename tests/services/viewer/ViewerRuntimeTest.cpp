// The local viewer runtime: its asynchronous loader, stereo through the renderer, the viewer's
// buttons and trigger, head tracking, and the profile picker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input/DeviceMotion.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Controls.h"
#include "services/viewer/HeadPose.h"
#include "services/viewer/LocalViewerRuntime.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using services::LocalViewerRuntime;
using testing_support::Harness;

// The attitude a device reports when its wearer looks that way: heading in degrees to the right,
// pitch in degrees upwards. The pitch is negated because a positive turn about x in Quat::Euler
// looks down.
Quat Looking(float heading, float pitch) { return DeviceAttitudeForView(Quat::Euler(-pitch, heading, 0.0f)); }

class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadFixture([](Runtime& rt) { rt.CreateObject("Eye").Add<Camera>(); });
        // The cast is not checked at run time: it holds as long as the runtime's default viewer is
        // the local one. The tests need the local type for its settings, profiles and picker, and
        // the viewer stays with the runtime that hands it out.
        viewer = &static_cast<LocalViewerRuntime&>(services::ViewerRuntime::Of(h.rt()));
    }
    // Counts over the whole log of the runtime, so a test that expects a second warning compares
    // with 2 and not with 1.
    std::size_t Warnings() {
        std::size_t n = 0;
        for (const LogLine& l : h.rt().log().Lines()) n += l.level == LogLevel::Warning;
        return n;
    }
    // Starts the viewer without waiting frames. A failed ASSERT here leaves this helper but not
    // the test that called it, so the test's own checks still run afterwards.
    void Start() {
        ASSERT_TRUE(viewer->InitializeLoaderAtOnce());
        viewer->StartSubsystems();
    }

    Harness h;
    LocalViewerRuntime* viewer = nullptr;
};

TEST_F(Viewer, InitialisingFinishesOnALaterFrameAndASecondRequestOnlyWarns) {
    viewer->InitializeLoader();
    EXPECT_TRUE(viewer->initializing());
    EXPECT_FALSE(viewer->isInitialized());
    // The repeated request must not start the count again: the first one still finishes on the
    // second step below.
    viewer->InitializeLoader();
    EXPECT_EQ(Warnings(), 1u);
    h.Step();
    EXPECT_TRUE(viewer->initializing()) << "two frames by default";
    h.Step();
    EXPECT_FALSE(viewer->initializing());
    EXPECT_TRUE(viewer->isInitialized());
    // This request is refused for another reason, the loader being there already, and it must
    // leave that loader in place.
    viewer->InitializeLoader();
    EXPECT_EQ(Warnings(), 2u) << "an active loader ignores a new request";
    EXPECT_TRUE(viewer->isInitialized());
}

TEST_F(Viewer, AFailingDeviceEndsWithoutALoaderAndCanTryAgain) {
    // Read again for each try, so clearing it later is enough and no new runtime is needed.
    viewer->settings().failInitialization = true;
    viewer->InitializeLoader();
    h.Step(2);
    // A failure has to clear the busy state too, or the retry below would be turned away as a
    // second request.
    EXPECT_FALSE(viewer->initializing());
    EXPECT_FALSE(viewer->hasActiveLoader());
    viewer->StartSubsystems();
    EXPECT_FALSE(viewer->subsystemsRunning()) << "nothing starts without a loader";
    viewer->settings().failInitialization = false;
    viewer->InitializeLoader();
    h.Step(2);
    EXPECT_TRUE(viewer->hasActiveLoader());
}

TEST_F(Viewer, SubsystemsDrawStereoUntilStoppedAndDeinitialisingStopsThem) {
    Start();
    Renderer* r = h.rt().FindSubsystem<Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->stereoActive());
    viewer->StartSubsystems();  // again: nothing changes
    EXPECT_TRUE(r->stereoActive());
    // Stopping ends the stereo picture but leaves the loader, which is why StartSubsystems works
    // again below without a new initialisation.
    viewer->StopSubsystems();
    EXPECT_FALSE(r->stereoActive());
    EXPECT_TRUE(viewer->isInitialized()) << "stopping keeps the loader";
    viewer->StartSubsystems();
    // Called while the subsystems are running, so it has to stop them itself before it drops the
    // loader. Otherwise the renderer would go on drawing stereo with no viewer behind it.
    viewer->DeinitializeLoader();
    EXPECT_FALSE(r->stereoActive());
    EXPECT_FALSE(viewer->subsystemsRunning());
    EXPECT_FALSE(viewer->isInitialized());
}

TEST_F(Viewer, CloseAndSettingsButtonsCountOnTheFrameATouchLandsOnThemAndSpaceIsTheTrigger) {
    Start();
    const int w = h.rt().screen().width(), hh = h.rt().screen().height();
    // The renderer works out where the buttons are from the screen size, so the touches follow its
    // layout and no positions are repeated here.
    const Rect close = Renderer::CloseButtonRect(w, hh), gear = Renderer::SettingsButtonRect(w, hh);
    h.input().SetFingerDown(close.Center());
    h.Step();
    EXPECT_TRUE(viewer->closeButtonPressed());
    EXPECT_FALSE(viewer->settingsButtonPressed());
    h.Step();
    EXPECT_FALSE(viewer->closeButtonPressed()) << "a held finger presses once";
    // A frame with the finger up is needed in between, as a press counts when a touch lands and
    // not when a held finger slides onto a button.
    h.input().SetFingerUp();
    h.Step();
    h.input().SetFingerDown(gear.Center());
    h.Step();
    EXPECT_TRUE(viewer->settingsButtonPressed());
    h.input().SetFingerUp();

    EXPECT_FALSE(viewer->triggerHeld());
    h.input().SetKey(Key::Space, true);
    h.Step();
    // The trigger is a held state, unlike the two buttons above, which are true for a single
    // frame.
    EXPECT_TRUE(viewer->triggerHeld());
}

TEST_F(Viewer, TheHeadFollowsTheAttitudeFromTheHeadingItWasRecentredOn) {
    // Set before the start, because starting takes the heading of that moment as straight ahead.
    h.input().SetAttitude(Looking(40.0f, 0.0f));
    Start();
    EXPECT_NEAR(Angle(viewer->headRotation(), Quat::Identity()), 0.0f, 0.01f) << "starting recentres";
    // 70 less the 40 it started on gives 30 to the right. The pitch is not recentred, so all 20
    // degrees of it remain.
    h.input().SetAttitude(Looking(70.0f, 20.0f));
    h.Step();
    const Vec3 f = viewer->headRotation() * Vec3::Forward();
    EXPECT_GT(f.x, 0.0f) << "30 degrees right of where it started";
    // With z forward and x to the right, atan2(x, z) is the heading, and asin(y) of a unit vector
    // is the height above the horizon.
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRad2Deg, 30.0f, 0.05f);
    EXPECT_NEAR(std::asin(f.y) * kRad2Deg, 20.0f, 0.05f) << "and looking up";
    // The heading of 70 becomes the new zero at once, with no frame in between. This check is in
    // radians, so 0.001 is about 0.06 degrees.
    viewer->Recenter();
    EXPECT_NEAR(std::atan2((viewer->headRotation() * Vec3::Forward()).x, (viewer->headRotation() * Vec3::Forward()).z),
                0.0f, 1e-3f);

    // The head-pose component turns its object with it.
    GameObject& head = h.rt().CreateObject("Head");
    head.Add<services::HeadPoseTracker>();
    // The component copies the rotation during a frame, so the object has not turned before this
    // step.
    h.Step();
    EXPECT_NEAR(Angle(head.transform().rotation(), viewer->headRotation()), 0.0f, 0.01f);
}

TEST_F(Viewer, ScanOpensAPickerWhoseChoiceIsReloadedIntoTheStereoView) {
    // The test picks the second profile, so with fewer the index 1 used below would be out of
    // range.
    ASSERT_GE(viewer->profiles().size(), 2u) << "the profiles in assets/viewers";
    Start();
    viewer->ScanViewerProfile();
    EXPECT_TRUE(viewer->pickerOpen());
    h.Step();
    ASSERT_NE(h.rt().Find("ViewerPicker/Panel/Profile2"), nullptr);
    // The button names count from one, so Profile2 stands for profiles()[1].
    ASSERT_TRUE(h.rt().Find("ViewerPicker/Panel/Profile2")->Get<Button>()->Press());
    // A choice is merely pending at this point; the current profile changes when it is reloaded.
    EXPECT_TRUE(viewer->hasNewViewerProfile());
    // Adds 0.001 to the pending copy. The listed profile must stay as it was, since the checks use
    // it as the starting value.
    ASSERT_TRUE(h.rt().Find("ViewerPicker/Panel/Wider")->Get<Button>()->Press());
    EXPECT_NEAR(viewer->pendingProfile().profile.eyeSeparation, viewer->profiles()[1].profile.eyeSeparation + 0.001f,
                1e-5f);

    // Moves the pending profile into use in one go: it becomes the current one, the renderer gets
    // its numbers and its name goes into the preferences. The widened eye separation has to come
    // along, which is why it is compared with the current profile and not with the list.
    viewer->ReloadViewerProfile();
    EXPECT_FALSE(viewer->hasNewViewerProfile());
    EXPECT_EQ(viewer->currentProfile().name, viewer->profiles()[1].name);
    const Renderer& r = *h.rt().FindSubsystem<Renderer>();
    EXPECT_FLOAT_EQ(r.viewerProfile().fieldOfView, viewer->profiles()[1].profile.fieldOfView);
    EXPECT_FLOAT_EQ(r.viewerProfile().eyeSeparation, viewer->currentProfile().profile.eyeSeparation);
    EXPECT_EQ(h.prefs().GetString(LocalViewerRuntime::kProfileKey), viewer->profiles()[1].name);

    ASSERT_TRUE(h.rt().Find("ViewerPicker/Panel/Done")->Get<Button>()->Press());
    EXPECT_FALSE(viewer->pickerOpen());
    // The object is looked up a frame later, when a removal would have taken effect, to show that
    // closing hides the picker and does not destroy it.
    h.Step();
    ASSERT_NE(h.rt().Find("ViewerPicker"), nullptr);
    EXPECT_FALSE(h.rt().Find("ViewerPicker")->IsActive()) << "hidden, kept for the next scan";
    viewer->ScanViewerProfile();
    EXPECT_TRUE(viewer->pickerOpen()) << "the same picker opens again";
}

// Three of the four files are profiles by their ending. The broken one and the impossible one give
// an error apiece, while the text file is passed over silently, hence two errors and not three.
TEST(ViewerProfiles, BrokenOrImpossibleFilesAreSkippedWithAReason) {
    const auto dir = std::filesystem::temp_directory_path() / ("viewer-profiles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.json") << R"({"name": "Good", "fieldOfView": 95, "k1": 0.3})";
    std::ofstream(dir / "b.json") << "{ not json";
    std::ofstream(dir / "c.json") << R"({"name": "Flat", "fieldOfView": 0})";
    std::ofstream(dir / "notes.txt") << "ignored";
    std::vector<std::string> errors;
    const auto profiles = services::LoadViewerProfiles(dir.string(), errors);
    // Removed before the checks, because a failed ASSERT returns from the test and would leave the
    // folder behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].name, "Good");
    EXPECT_FLOAT_EQ(profiles[0].profile.fieldOfView, 95.0f);
    // Compared with a default-built profile and not with a number, so a new default does not break
    // the test.
    EXPECT_FLOAT_EQ(profiles[0].profile.k2, ViewerProfile{}.k2) << "missing values keep their defaults";
    EXPECT_EQ(errors.size(), 2u);

    // The list still holds the two errors from above, and the last check needs it empty.
    errors.clear();
    EXPECT_EQ(services::LoadViewerProfiles(AssetPath("viewers").string(), errors).size(), 3u);
    EXPECT_TRUE(errors.empty());
}

// Each number of a profile file must be a finite number in the range a headset can have; the
// error names the field, so whoever wrote the file can mend it.
TEST(ViewerProfiles, ANumberOutOfItsRangeSkipsTheFileNamingTheField) {
    // The values are spliced into a JSON object, and why is the middle of the expected message. An
    // eye separation of 64 is what comes from writing millimetres, where 0.064 would be in range.
    // 1e300 is a sound double but too large for a float, so it has to be checked before it is
    // narrowed, or the message could not show it.
    struct Case {
        const char* values;
        const char* why;
    } cases[] = {
        {R"("fieldOfView": 0)", "fieldOfView is 0, outside 10 to 170"},
        {R"("fieldOfView": 171)", "fieldOfView is 171, outside 10 to 170"},
        {R"("eyeSeparation": 64)", "eyeSeparation is 64, outside 0.04 to 0.09"},
        {R"("k1": -0.5)", "k1 is -0.5, outside 0 to 2"},
        {R"("k2": 1e300)", "k2 is 1e+300, outside 0 to 2"},  // past any float
        {R"("screenWidth": "wide")", "screenWidth is not a number"},
        {R"("screenToLens": null)", "screenToLens is not a number"},
        {R"("lensSeparation": 0.064, "screenHeight": 0)", "screenHeight is 0, outside 0.03 to 0.2"},
    };
    const auto dir = std::filesystem::temp_directory_path() / ("viewer-ranges-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // Emptied for each case, so a file from the case before cannot add its own error.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "x.json") << R"({"name": "X", )" << c.values << "}";
        std::vector<std::string> errors;
        EXPECT_TRUE(services::LoadViewerProfiles(dir.string(), errors).empty()) << c.values;
        // The whole list is compared, so a second message about the same file would fail the case
        // as well. In the last case the first value is good, and the error must name the second.
        EXPECT_EQ(errors, std::vector<std::string>{std::string("Viewer profiles: x.json: ") + c.why +
                                                   "; the file is skipped"});
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
