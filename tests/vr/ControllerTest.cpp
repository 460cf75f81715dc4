// The game controller base: the countdown rows, the loading pass, the lobby's skip, the gems,
// and the viewer runtime's start, stop, failure and retry with their log lines.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/text/Labels.h"
#include "services/viewer/LocalViewerRuntime.h"
#include "tests/support/Harness.h"
#include "tests/vr/VrFixture.h"
#include "vr/GMC.h"

namespace {

using namespace engine;
using testing_support::Harness;
using vr_test::EnterHub;
using vr_test::LogInOrder;

// Counts the starts of the game in place of running one, so a test can see that the countdown
// ended and how often.
class CountingController : public vr::GMC {
public:
    bool skipLoad = true;
    int started = 0;
    // The base sets up the level first and the skip then ends its loading pass. Without the skip
    // the countdown runs once for loading and once more for the start.
    void StartLevel(int level) override {
        GMC::StartLevel(level);
        if (skipLoad) SkipLoad();
    }
    void StartGame() override { ++started; }
};

// A controller with every countdown object, in the mode asked for.
struct Countdown {
    explicit Countdown(float dt, int sdk = 1, bool skipLoad = true) : h(dt) {
        // The hub is entered before the controller's scene is loaded, so the mode is settled when
        // the controller starts up: 1 is phone mode, 0 is viewer mode.
        EnterHub(h.rt(), sdk);
        h.LoadFixture([&](Runtime& rt) {
            auto make = [&](const char* name) { return &rt.CreateObject(name); };
            GameObject& o = rt.CreateObject("GameController");
            gc = &o.Add<CountingController>();
            gc->skipLoad = skipLoad;
            gc->Level = 3;
            gc->WaitingScreen = make("WaitingScreen");
            gc->Mask = make("Mask");
            // The mask, the cover and the menu begin hidden, so finding one active later means the
            // controller showed it.
            gc->Mask->SetActive(false);
            gc->BlackCover = make("BlackCover");
            gc->BlackCover->SetActive(false);
            gc->MainMenu = make("MainMenu");
            gc->MainMenu->SetActive(false);
            gc->MessageViewer = &make("Message")->Add<WorldTextLabel>();
            gc->StartTimerView = &make("Timer")->Add<DistanceFieldLabel>();
            gc->GemViewer = &make("Gems")->Add<DistanceFieldLabel>();
            gc->fps = &make("Fps")->Add<DistanceFieldLabel>();
            gc->_mainCamera = &make("Camera")->Add<Camera>();
        });
    }
    Harness h;
    CountingController* gc = nullptr;
};

TEST(Countdown, EachFrameShowsTheFirstRowWhoseStrictBoundTheTimeStillBeats) {
    // The time is reduced first and then compared: 5.0 - 0.25 = 4.75 is above 4 and shows "5",
    // while 4.25 - 0.25 is exactly 4 and falls through to "4". Quarters are exact in binary, so
    // those cases land right on the bounds with no rounding. The last gives -0.29, still above
    // -0.3, where the "0" row ends.
    struct Case {
        float timer, dt;
        const char* digit;
    } cases[] = {
        {5.0f, 0.25f, "5"},    {4.005f, 0.016f, "4"}, {4.25f, 0.25f, "4"},   // exactly 4.0 is no longer "5"
        {2.5f, 0.25f, "3"},    {1.25f, 0.25f, "1"},   {0.25f, 0.25f, "0"},   // exactly 0 is "0"
        {-0.04f, 0.25f, "0"},  // -0.29
    };
    for (const Case& c : cases) {
        Countdown f(c.dt);
        f.h.Step();  // start-up and the first frame
        // Set after the first step, so that start-up cannot replace the value under test.
        f.gc->StartTimer = c.timer;
        f.h.Step();
        EXPECT_EQ(f.gc->StartTimerView->text(), c.digit) << "from " << c.timer << " by " << c.dt;
        EXPECT_EQ(f.gc->MessageViewer->text(), std::string("LEVEL 3\n") + c.digit);
        EXPECT_TRUE(f.gc->ShowStartTimer);
        EXPECT_EQ(f.gc->started, 0);
    }
}

TEST(Countdown, TheLastSecondShowsTheCoverAndZeroUncoversWithTheMaskInPhoneMode) {
    Countdown f(0.25f);
    f.h.Step();
    EXPECT_FALSE(f.gc->MessageViewer->gameObject().IsActive()) << "SkipLoad hides the LEVEL line";
    // One frame brings it to 0.75, inside the last second: the cover comes up while the waiting
    // screen is still there.
    f.gc->StartTimer = 1.0f;
    f.h.Step();
    EXPECT_TRUE(f.gc->BlackCover->IsActive());
    EXPECT_TRUE(f.gc->WaitingScreen->IsActive());
    f.h.Step(3);  // 0.5, 0.25, 0
    EXPECT_EQ(f.gc->StartTimerView->text(), "0");
    EXPECT_FALSE(f.gc->WaitingScreen->IsActive());
    EXPECT_TRUE(f.gc->Mask->IsActive());
    EXPECT_TRUE(f.gc->BlackCover->IsActive()) << "never hidden again";
    EXPECT_FALSE(f.h.log().Contains("Initializing XR...")) << "phone mode never starts the viewer";
}

TEST(Countdown, MinusPointThreeEndsItAndStartsTheGameOnce) {
    Countdown f(0.25f);
    f.h.Step();
    // The bound is strict, so reaching -0.3 is enough to leave the "0" row and end the countdown.
    f.gc->StartTimer = -0.05f;  // -0.3 after this frame
    f.h.Step();
    EXPECT_FALSE(f.gc->ShowStartTimer);
    EXPECT_EQ(f.gc->started, 1);
    // Ten more frames take in 2.5 seconds, in which a countdown that had not been switched off
    // would start the game again.
    f.h.Step(10);
    EXPECT_EQ(f.gc->started, 1);
}

TEST(Countdown, WithoutSkipLoadTheLoadingPassRunsItTwice) {
    Countdown f(0.02f, 1, false);
    // A countdown takes 5.3 seconds, from 5 down to -0.3. The first 5.4 seconds therefore finish
    // the loading pass, which clears IsLoading and begins again without starting the game; the
    // second run ends at about 10.6 of the 10.8 seconds.
    f.h.StepSeconds(5.4f);
    EXPECT_EQ(f.gc->started, 0);
    EXPECT_TRUE(f.gc->ShowStartTimer);
    EXPECT_FALSE(f.gc->IsLoading);
    EXPECT_TRUE(f.gc->MessageViewer->gameObject().IsActive());
    f.h.StepSeconds(5.4f);
    EXPECT_EQ(f.gc->started, 1);
    EXPECT_FALSE(f.gc->MessageViewer->gameObject().IsActive());
}

TEST(Countdown, TheLobbysSkipFlagStartsTheGameOnTheFirstFrameAndShowsTheMainMenu) {
    Countdown f(0.02f);
    (*core::AllMaster::master)->SkipLoadingScreen = true;
    // The flag is set before this first frame because start-up acts on it. One frame then does
    // what otherwise takes the whole countdown.
    f.h.Step();
    EXPECT_EQ(f.gc->started, 1);
    EXPECT_TRUE(f.gc->MainMenu->IsActive());
    EXPECT_FALSE(f.gc->WaitingScreen->IsActive());
    EXPECT_TRUE(f.gc->Mask->IsActive());
    EXPECT_FALSE(f.gc->ShowStartTimer);
}

TEST(Gems, AnEmptyStoreStartsAtZeroAndChangesAreStoredAtOnce) {
    Countdown fresh(0.02f);
    fresh.h.Step();
    // The stored number is 420 more than the gems shown, so an empty store is filled with 420 and
    // shows "0".
    EXPECT_EQ(fresh.h.prefs().GetInt("G_2_GMS"), 420);
    EXPECT_EQ(fresh.gc->GemViewer->text(), "0");

    Countdown f(0.02f);
    // Set before the first frame, so start-up finds a store in use: 430 stands for 10 gems.
    f.h.prefs().SetInt("G_2_GMS", 430);
    f.h.Step();
    f.gc->AddGem(5);
    EXPECT_EQ(f.h.prefs().GetInt("G_2_GMS"), 435);
    // 435 - 420 = 15. The next two calls together take away 9, which leaves 6 shown and 426
    // stored.
    EXPECT_EQ(f.gc->GemViewer->text(), "15");
    f.gc->CutGem(10);
    f.gc->UpdateGem();
    EXPECT_EQ(f.gc->GetGem(), 6);
    EXPECT_EQ(f.h.prefs().GetInt("G_2_GMS"), 426);
}

TEST(FrameCounter, ShowsTheFramesOfEachSecond) {
    Countdown f(0.25f);
    f.h.Step(3);
    // Three frames make 0.75 seconds, so no full second has been counted and the label is still
    // blank. The fourth completes it.
    EXPECT_EQ(f.gc->fps->text(), "");
    f.h.Step();
    EXPECT_EQ(f.gc->fps->text(), "4");
}

// --- The viewer runtime in viewer mode ------------------------------------------------------

const std::vector<std::string> kStartLines{"Initializing XR...", "XR initialized.", "Starting XR...", "XR started."};
// The reverse of the start: the subsystems stop before the loader under them goes.
const std::vector<std::string> kStopLines{"Stopping XR...", "XR stopped.", "Deinitializing XR...", "XR deinitialized."};

TEST(ViewerMode, StartsAtZeroStopsOnCloseWithTheFullViewBackAndATapRestartsIt) {
    Countdown f(0.02f, 0);
    auto& viewer = services::ViewerRuntime::Of(f.h.rt());
    // Leaves a tenth of a second on the countdown. The next 0.2 seconds pass zero and also cover
    // the frames that initialising needs.
    f.h.StepSeconds(4.9f);
    EXPECT_FALSE(f.h.log().Contains("Initializing XR...")) << "not before 0";
    f.h.StepSeconds(0.2f);
    EXPECT_TRUE(LogInOrder(f.h.log(), kStartLines));
    EXPECT_TRUE(viewer.subsystemsRunning());
    EXPECT_TRUE(f.gc->_isVrModeEnabled());
    EXPECT_FALSE(f.gc->Mask->IsActive()) << "the mask is phone mode's";
    f.h.StepSeconds(0.5f);

    // Moved away from the normal view on purpose, so that 60 degrees and a free aspect after the
    // close show a real reset.
    f.gc->_mainCamera->SetFieldOfView(90.0f);
    f.gc->_mainCamera->SetAspect(2.0f);
    // The length of the log so far. Searching from here keeps the lines of the first start from
    // passing for those of a restart.
    const std::size_t mark = f.h.log().Lines().size();
    const int w = f.h.rt().screen().width(), hh = f.h.rt().screen().height();
    f.h.input().SetFingerDown(Renderer::CloseButtonRect(w, hh).Center());
    f.h.Step();
    EXPECT_TRUE(LogInOrder(f.h.log(), kStopLines, mark));
    EXPECT_FALSE(viewer.isInitialized());
    EXPECT_FLOAT_EQ(f.gc->_mainCamera->fieldOfView(), 60.0f);
    EXPECT_FALSE(f.gc->_mainCamera->aspectFixed());
    // The finger that pressed close stays down for a while and then lifts, which must not be taken
    // for the tap that starts the viewer again.
    f.h.Step(5);
    f.h.input().SetFingerUp();
    f.h.Step(2);
    EXPECT_FALSE(f.h.log().Contains("Initializing XR...", mark)) << "the same finger, let go, does not restart it";

    // A tap: a short touch, let go.
    f.h.input().SetFingerDown({270.0f, 480.0f});
    f.h.Step(2);
    f.h.input().SetFingerUp();
    // The frames after the release have to cover both noticing the tap and the later frame on
    // which initialising finishes.
    f.h.Step(4);
    EXPECT_TRUE(LogInOrder(f.h.log(), kStartLines, mark));
    EXPECT_TRUE(viewer.subsystemsRunning());
}

TEST(ViewerMode, AFailedStartIsLoggedAndATapTriesAgain) {
    Countdown f(0.02f, 0);
    auto& viewer = static_cast<services::LocalViewerRuntime&>(services::ViewerRuntime::Of(f.h.rt()));
    viewer.settings().failInitialization = true;
    while (!f.h.log().Contains("Initializing XR...")) f.h.Step();
    // Few enough frames that the countdown is still in its "0" row, which the check on
    // ShowStartTimer confirms, so the failure was logged at once and not when the row ended.
    f.h.Step(3);
    EXPECT_TRUE(LogInOrder(f.h.log(), {"Initializing XR...", "Initializing XR Failed."}))
        << "each try ends when its own initialisation fails, not when the retries of the \"0\" second stop";
    EXPECT_TRUE(f.gc->ShowStartTimer);
    // 20 frames, more than the 0.3 seconds the row lasts, so the countdown ends with no viewer
    // running.
    f.h.StepSeconds(0.4f);
    EXPECT_FALSE(f.h.log().Contains("XR initialized."));
    EXPECT_EQ(f.gc->started, 1) << "the game goes on without the viewer";

    // Allows the next try to succeed; the tap then goes through the same start as a first one,
    // with the same four lines.
    viewer.settings().failInitialization = false;
    const std::size_t mark = f.h.log().Lines().size();
    f.h.input().SetFingerDown({270.0f, 480.0f});
    f.h.Step(2);
    f.h.input().SetFingerUp();
    f.h.Step(4);
    EXPECT_TRUE(LogInOrder(f.h.log(), kStartLines, mark));
}

TEST(ViewerMode, TheBackKeyStopsTheViewerTurnsToPortraitAndGoesHome) {
    Countdown f(0.02f, 0);
    // Past the 5.3 seconds of the countdown, so the game has begun and the viewer is running when
    // the key is pressed.
    f.h.StepSeconds(5.6f);
    ASSERT_TRUE(services::ViewerRuntime::Of(f.h.rt()).subsystemsRunning());
    // Turned away from portrait first, or the check below would pass without the controller doing
    // anything.
    f.h.rt().screen().SetOrientation(Orientation::LandscapeLeft);
    f.h.input().SetKey(Key::Escape, true);
    // A single frame has to stop the viewer, turn the screen and load the home scene.
    f.h.Step();
    EXPECT_TRUE(LogInOrder(f.h.log(), kStopLines));
    EXPECT_EQ(f.h.rt().screen().orientation(), Orientation::Portrait);
    EXPECT_EQ(f.h.rt().activeSceneName(), "Home");
}

TEST(PhoneMode, TheBackKeyGoesHomeWithoutTouchingTheViewer) {
    Countdown f(0.02f, 1);
    // Waits out the whole countdown, so the missing start lines show that phone mode passed zero
    // without starting the viewer.
    f.h.StepSeconds(6.0f);
    f.h.input().SetKey(Key::Escape, true);
    f.h.Step();
    EXPECT_EQ(f.h.rt().activeSceneName(), "Home");
    EXPECT_FALSE(f.h.log().Contains("Stopping XR..."));
    EXPECT_FALSE(f.h.log().Contains("Initializing XR..."));
}

}  // namespace
