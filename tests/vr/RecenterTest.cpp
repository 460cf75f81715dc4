// Recentring at any time by a second's hold, against the tap, in the lobby and a game scene of
// both modes; and a touch on the viewer's own buttons, which is theirs and no tap.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "services/viewer/ViewerRuntime.h"
#include "tests/support/Harness.h"
#include "tests/vr/VrFixture.h"
#include "vr/LookControl.h"

namespace {

using namespace engine;
using testing_support::Harness;

constexpr float kFrame = 1.0f / 60.0f;
const char* const kRecentred = "View recentred.";
const char* const kViewerStarts = "Initializing XR...";

int Count(const Log& log, const std::string& text, std::size_t from) {
    int n = 0;
    for (std::size_t i = from; i < log.Lines().size(); ++i) n += log.Lines()[i].text == text ? 1 : 0;
    return n;
}

// A touch (or Space, the viewer's trigger on a desktop) held for `seconds`, let go, a second more.
void Hold(Harness& h, float seconds, bool space) {
    if (space) h.input().SetKey(Key::Space, true);
    else h.input().SetFingerDown({300.0f, 200.0f});
    h.StepSeconds(seconds);
    if (space) h.input().SetKey(Key::Space, false);
    else h.input().SetFingerUp();
    h.StepSeconds(1.0f);
}

struct SceneCase {
    const char* scene;
    int sdk;
};
const SceneCase kScenes[] = {{"Lobby", 1}, {"LobbyCB", 0}, {"Demo.1", 1}, {"Demo", 0}};

Vec3 Facing(Harness& h) {
    if (services::ViewerRuntime& v = services::ViewerRuntime::Of(h.rt()); v.headTracking())
        return v.headRotation() * Vec3::Forward();
    return h.rt().Find("Player/Head")->transform().forward();
}

TEST(Recenter, AShortPressNeverRecentresAndATouchOfItIsATap) {
    for (const SceneCase& c : kScenes)
        for (bool space : {false, true}) {
            SCOPED_TRACE(std::string(c.scene) + (space ? ", Space" : ", touch"));
            Harness h(kFrame);
            vr_test::EnterHub(h.rt(), c.sdk);
            ASSERT_TRUE(h.Load(c.scene));
            h.Step(3);
            const std::size_t from = h.log().Lines().size();
            Hold(h, 0.2f, space);
            EXPECT_EQ(Count(h.log(), kRecentred, from), 0);
            // With the viewer not running yet, a tap starts it in viewer mode; Space is no tap.
            EXPECT_EQ(Count(h.log(), kViewerStarts, from), c.sdk == 0 && !space ? 1 : 0);
        }
}

TEST(Recenter, ASecondsHoldRecentresOnceBehindAFadeAndIsNeverAlsoATap) {
    for (const SceneCase& c : kScenes)
        for (bool space : {false, true}) {
            SCOPED_TRACE(std::string(c.scene) + (space ? ", Space" : ", touch"));
            Harness h(kFrame);
            vr_test::EnterHub(h.rt(), c.sdk);
            ASSERT_TRUE(h.Load(c.scene));
            services::ViewerRuntime& viewer = services::ViewerRuntime::Of(h.rt());
            if (c.sdk == 0) {
                // The viewer running, as in play, so the head is tracked.
                services::ViewerRuntimeLoader loader(viewer);
                ASSERT_TRUE(loader.Initialize());
                loader.Start();
            }
            h.Step(3);
            // The player has turned in the chair.
            h.input().SetAttitude(vr::AttitudeForLook(90.0f, 0.0f));
            h.Step(20);
            EXPECT_GT(Facing(h).x, 0.9f);
            const std::size_t from = h.log().Lines().size();
            GameObject* fade = h.rt().Find("Player/Head/Fade");
            ASSERT_NE(fade, nullptr);

            if (space) h.input().SetKey(Key::Space, true);
            else h.input().SetFingerDown({300.0f, 200.0f});
            h.StepSeconds(1.05f);
            EXPECT_TRUE(fade->IsActiveInTree()) << "the fade runs as the hold is reached";
            EXPECT_EQ(Count(h.log(), kRecentred, from), 0) << "the view goes dark before it moves";
            h.StepSeconds(0.15f);
            EXPECT_EQ(Count(h.log(), kRecentred, from), 1);
            h.StepSeconds(2.0f);  // still held: one recentring per hold
            if (space) h.input().SetKey(Key::Space, false);
            else h.input().SetFingerUp();
            h.StepSeconds(1.0f);

            EXPECT_EQ(Count(h.log(), kRecentred, from), 1);
            EXPECT_EQ(Count(h.log(), kViewerStarts, from), 0) << "a hold is no tap";
            EXPECT_FALSE(fade->IsActiveInTree()) << "faded back in";
            const Vec3 f = Facing(h);
            EXPECT_GT(f.z, 0.99f) << "the world is back in front: " << ToString(f);
        }
}

TEST(Recenter, ATouchOnTheViewersCloseButtonClosesItAndIsNoTapThatReopensIt) {
    Harness h(kFrame);
    vr_test::EnterHub(h.rt(), 0);
    ASSERT_TRUE(h.Load("Demo"));
    h.StepSeconds(6.0f);  // the countdown starts the viewer
    services::ViewerRuntime& viewer = services::ViewerRuntime::Of(h.rt());
    ASSERT_TRUE(viewer.subsystemsRunning());
    const std::size_t from = h.log().Lines().size();
    h.input().SetFingerDown(Renderer::CloseButtonRect(h.rt().screen().width(), h.rt().screen().height()).Center());
    h.Step(6);
    h.input().SetFingerUp();
    h.Step(6);
    EXPECT_FALSE(viewer.isInitialized());
    EXPECT_EQ(Count(h.log(), kViewerStarts, from), 0);
    // The next tap starts it again.
    h.input().SetFingerDown({300.0f, 200.0f});
    h.Step(6);
    h.input().SetFingerUp();
    h.Step(6);
    EXPECT_EQ(Count(h.log(), kViewerStarts, from), 1);
}

}  // namespace
