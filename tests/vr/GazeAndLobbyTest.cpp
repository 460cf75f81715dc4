// Gaze buttons, the real gaze pointer of the rig, and the lobby's way between games.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"
#include "tests/vr/VrFixture.h"
#include "vr/LookControl.h"
#include "engine/render/Renderer.h"
#include "services/viewer/ViewerRuntime.h"
#include "vr/Lobby.h"
#include "vr/VrUiElement.h"

namespace {

using namespace engine;
using testing_support::Harness;

// Fixture for timing by hand: frames last 0.25 s, so twelve steps make the three-second hold, and
// the tests call the trigger methods directly. The callback captures `this`, so a Button must stay
// where it was built.
struct Button {
    Button() : h(0.25f) {
        h.LoadFixture([&](Runtime& rt) {
            GameObject& o = rt.CreateObject("Button");
            button = &o.Add<vr::VrUiElement>();
            bar = &rt.CreateObject("Bar", &o.transform());
            bar->SetActive(false);
            button->ProgressBar = bar;
            button->Progress = &bar->Add<SpriteRenderer>();
            button->Progress->size = {0.7f, 0.05f};
            button->ProgressLength = 2.0f;
            button->OnSelectSuccess.Add([this] {
                ++fired;
                barShownWhenFired = bar->IsActive();
            });
            a = &rt.CreateObject("A").Add<SphereCollider>();
            b = &rt.CreateObject("B").Add<SphereCollider>();
        });
        // One frame passes before a test enters the button, so it is not part of the count.
        h.Step();
    }
    Harness h;
    vr::VrUiElement* button = nullptr;
    GameObject* bar = nullptr;
    SphereCollider *a = nullptr, *b = nullptr;
    int fired = 0;
    // Starts true so that the check for a hidden bar fails if the callback never runs.
    bool barShownWhenFired = true;
};

TEST(GazeButton, FiresOnTheFirstFrameAtThreeSecondsWithTheBarAlreadyHidden) {
    Button f;
    f.button->OnTriggerEntered(*f.a);
    EXPECT_TRUE(f.bar->IsActive());
    EXPECT_FLOAT_EQ(f.button->Progress->size.x, 0.0f);
    EXPECT_FLOAT_EQ(f.button->Progress->size.y, 0.05f);
    // Six frames are 1.5 s of the 3 s hold, so the bar has 1.5 / 3 of its length of 2.0, which is
    // 1.0.
    f.h.Step(6);
    EXPECT_FLOAT_EQ(f.button->Progress->size.x, 1.0f) << "half the length at half the time";
    EXPECT_FLOAT_EQ(f.button->Progress->size.y, 0.05f) << "the height is left alone";
    f.h.Step(5);
    EXPECT_EQ(f.fired, 0) << "2.75 s";
    f.h.Step();
    EXPECT_EQ(f.fired, 1);
    EXPECT_FALSE(f.barShownWhenFired);
    // Five more seconds with the collider still inside are enough for a second hold, so this
    // catches a count that restarts by itself.
    f.h.Step(20);
    EXPECT_EQ(f.fired, 1) << "once per entry";
}

TEST(GazeButton, LookingAwayEarlyStartsOverAndEitherOfTwoCollidersLeavingCancels) {
    Button f;
    f.button->OnTriggerEntered(*f.a);
    // Eleven frames are 2.75 s, one short of firing. The two stays add up to 5.5 s, so a count
    // that survived the leaving would fire during the second.
    f.h.Step(11);
    f.button->OnTriggerLeft(*f.a);
    EXPECT_FALSE(f.bar->IsActive());
    f.button->OnTriggerEntered(*f.a);
    f.h.Step(11);
    EXPECT_EQ(f.fired, 0) << "the count began again";
    f.h.Step();
    EXPECT_EQ(f.fired, 1);

    f.button->OnTriggerEntered(*f.a);
    f.button->OnTriggerEntered(*f.b);
    f.h.Step(2);
    // The first collider is still inside when the second leaves. The selection ends all the same,
    // and the 5 s that follow do not bring it back.
    f.button->OnTriggerLeft(*f.b);
    EXPECT_FALSE(f.button->isSelecting());
    f.h.Step(20);
    EXPECT_EQ(f.fired, 1);
}

TEST(GazeButton, SelfOffHidesTheButtonWhenItFires) {
    Button f;
    f.button->SelfOff = true;
    f.button->OnTriggerEntered(*f.a);
    // Twelve frames of 0.25 s land exactly on the three seconds, so the button must fire and hide
    // itself in the same frame.
    f.h.Step(12);
    EXPECT_EQ(f.fired, 1);
    EXPECT_FALSE(f.button->gameObject().IsActive());
}

// --- The rig's own pointer against the stand-in game's menu ----------------------------------

TEST(GazePointer, LookingAtAMenuButtonInPhoneModeFillsItsBarAndPressesIt) {
    Harness h(0.02f);
    core::AllMaster& hub = vr_test::EnterHub(h.rt(), 1);
    (void)hub;
    // The head looks straight ahead while the scene starts, so the turn to the button comes later
    // and the hold begins from there.
    h.input().SetAttitude(vr::AttitudeForLook(0.0f, 0.0f));
    ASSERT_TRUE(h.Load("Demo.1"));
    // The countdown falls from 5 to below -0.3 before the game starts, about 5.3 s, so 5.6 s
    // leaves a little to spare.
    h.StepSeconds(5.6f);
    ASSERT_TRUE(h.rt().Find("Player/MainMenu")->IsActive());

    float yaw = 0.0f, pitch = 0.0f;
    // Fills yaw and pitch with the look that points at the button. The assertion stops the test
    // here if no such look is found.
    ASSERT_EQ(vr::LookAtObject(h.rt(), "Player/MainMenu/Gem", yaw, pitch), "");
    EXPECT_LT(yaw, 0.0f) << "the gem button is left of centre";
    h.input().SetAttitude(vr::AttitudeForLook(yaw, pitch));
    // Half the hold: the bar must be filling while the stored count is unchanged. The 1.6 s
    // further on bring the total to 3.1 s, which leaves a few frames for the view to swing round
    // to the button.
    h.StepSeconds(1.5f);
    GameObject* bar = h.rt().Find("Player/MainMenu/Gem/ProgressBar");
    ASSERT_TRUE(bar->IsActive());
    EXPECT_GT(bar->Find("Fill")->Get<SpriteRenderer>()->size.x, 0.3f);
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 420);
    h.StepSeconds(1.6f);
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), 421);
    EXPECT_FALSE(bar->IsActive());
}

// --- The lobby -------------------------------------------------------------------------------

bool CountdownShowing(Runtime& rt) {
    // A scene without this object counts as showing no countdown. The check covers the parents
    // too, since an active screen under a hidden parent is not seen.
    GameObject* w = rt.Find("Player/Head/WaitingScreen");
    return w && w->IsActiveInTree();
}

TEST(Lobby, GamesEnteredFromTheLobbySkipTheCountdownUntilTheNextReturnToTheHub) {
    Harness h(0.02f);
    // The reference is still read after several scene changes, so the test relies on the app-wide
    // object outliving the scene that made it.
    core::AllMaster& hub = vr_test::EnterHub(h.rt(), 0);
    h.rt().LoadScene("Demo");
    h.Step(2);
    EXPECT_TRUE(CountdownShowing(h.rt())) << "launched from the hub";
    // Runs past zero, where viewer mode starts the viewer. Without this there would be nothing
    // running for the lobby to keep.
    h.StepSeconds(5.6f);

    // This way out only loads the lobby and does not stop the viewer, unlike GoHomeScene further
    // down.
    h.rt().Find("GameController")->Get<vr::DemoController>()->GoHomeButton();
    h.Step(2);
    ASSERT_EQ(h.rt().activeSceneName(), "LobbyCB");
    EXPECT_TRUE(services::ViewerRuntime::Of(h.rt()).subsystemsRunning()) << "the viewer keeps running";
    EXPECT_TRUE(hub.SkipLoadingScreen);
    EXPECT_EQ(h.rt().Find("Lobby")->Get<vr::Lobby>()->SceneName, "");

    h.rt().Find("Lobby")->Get<vr::Lobby>()->LoadScene("Demo");
    h.Step(2);
    ASSERT_EQ(h.rt().activeSceneName(), "Demo");
    EXPECT_FALSE(CountdownShowing(h.rt()));
    EXPECT_TRUE(h.rt().Find("Player/MainMenu")->IsActive());
    // The skipped countdown starts the game in its first frame and clears its own flag, so a
    // second frame must not start it again.
    EXPECT_EQ(h.rt().Find("GameController")->Get<vr::DemoController>()->startGameCalls(), 1);

    // Returning to the hub stops the viewer and must also clear the skip flag, or the next launch
    // would have no countdown.
    h.rt().Find("GameController")->Get<vr::DemoController>()->GoHomeScene();
    h.Step(2);
    ASSERT_EQ(h.rt().activeSceneName(), "Home");
    EXPECT_FALSE(hub.SkipLoadingScreen);
    EXPECT_FALSE(services::ViewerRuntime::Of(h.rt()).isInitialized());
    h.rt().LoadScene("Demo");
    h.Step(2);
    EXPECT_TRUE(CountdownShowing(h.rt())) << "a launch from the hub shows the countdown again";
}

TEST(Lobby, InPhoneModeTheViewerIsLeftAloneAndMissingGamesAreGreyed) {
    Harness h(0.02f);
    vr_test::EnterHub(h.rt(), 1);
    ASSERT_TRUE(h.Load("Lobby"));
    // A touch held for five frames would be enough to start the viewer in the other mode, so it
    // shows that phone mode ignores it.
    h.input().SetFingerDown({270.0f, 480.0f});
    h.Step(5);
    EXPECT_FALSE(h.log().Contains("Initializing XR..."));
    EXPECT_FALSE(services::ViewerRuntime::Of(h.rt()).isInitialized());

    auto* demo = h.rt().Find("Player/SlotDemo/GameDemo")->Get<vr::VrUiElement>();
    auto* missing = h.rt().Find("Player/Slot3/Game3")->Get<vr::VrUiElement>();
    EXPECT_TRUE(demo->enabled());
    EXPECT_FALSE(missing->enabled()) << "no scene 3.1 in this build";
    // Disabling the element is not enough for this test: its collider must be gone as well.
    EXPECT_EQ(h.rt().Find("Player/Slot3/Game3")->Get<BoxCollider>(), nullptr);
}

TEST(ViewerSetup, StartsTheViewerAtOnceAndShutsItDownOnCloseOrBack) {
    for (bool useClose : {true, false}) {
        Harness h(0.02f);
        vr_test::EnterHub(h.rt(), 0);
        ASSERT_TRUE(h.Load(vr::kViewerSetupScene));
        h.Step();
        auto& viewer = services::ViewerRuntime::Of(h.rt());
        // One frame after loading and with no touch, so the scene itself has to start the viewer.
        ASSERT_TRUE(viewer.subsystemsRunning());
        EXPECT_EQ(h.rt().screen().sleepTimeout(), Screen::kNeverSleep);
        if (useClose)
            h.input().SetFingerDown(Renderer::CloseButtonRect(h.rt().screen().width(), h.rt().screen().height()).Center());
        else
            h.input().SetKey(Key::Escape, true);
        // The touch or key is still down during these frames, so closing must not wait for its
        // release.
        h.Step(2);
        EXPECT_FALSE(viewer.isInitialized());
        EXPECT_FALSE(viewer.subsystemsRunning());
        EXPECT_EQ(h.rt().activeSceneName(), "Home");
        EXPECT_EQ(h.rt().screen().orientation(), Orientation::Portrait);
    }
}

}  // namespace
