// The local rewarded-ad service: initialise, load on its worker, show the sample ad with its
// countdown, and the failing-load setting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "engine/object/Interact.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/FakeAdService.h"
#include "services/ads/LocalAdService.h"
#include "services/common/MainThread.h"
#include "tests/support/Harness.h"

namespace {

using services::AdHandle;
using services::AdLoadResult;
using services::LocalAdService;

// Steps frames until done() holds, at most `bound` of them; false if it never did.
template <class F>
bool StepUntil(testing_support::Harness& h, F done, int bound = 500) {
    // The condition is tested before each step, so nothing runs once it holds. It is asked again
    // at the end to count a change made by the last step, so it should have no side effects.
    for (int i = 0; i < bound && !done(); ++i) h.Step();
    return done();
}

// The two placeholders keep a missing object and an object without text apart from a real empty
// text, which the countdown shows when it has run out.
std::string TextOf(engine::Runtime& rt, const char* path) {
    engine::GameObject* o = rt.Find(path);
    if (!o) return "<missing>";
    // Goes by interface and not by a concrete type, so any component that shows text will do; the
    // first one found answers.
    for (const auto& c : o->components())
        if (auto* t = dynamic_cast<engine::ShowsText*>(c.get())) return t->shownText();
    return "<no text>";
}

// Calls the component directly, without layout or touch, as the headless presenter needs. False
// can mean a missing object, nothing to press, or a press that was refused.
bool PressObject(engine::Runtime& rt, const char* path) {
    engine::GameObject* o = rt.Find(path);
    if (!o) return false;
    for (const auto& c : o->components())
        if (auto* p = dynamic_cast<engine::Pressable*>(c.get())) return p->Press();
    return false;
}

// Loads an ad and waits for the answer. The worker answers once the frames have reached the due
// time; it then needs a moment of wall time, which the test gives it before the delivering frame,
// so the answer always arrives on the first frame after the delay.
AdLoadResult LoadAndWait(testing_support::Harness& h, services::RewardedAdService& ads) {
    std::optional<AdLoadResult> result;
    const double due = h.rt().time().realTime + LocalAdService::kLoadDelay;
    // The callback writes to a local variable, so the answer has to arrive before this function
    // returns.
    ads.Load("sample-unit", ads.DefaultRequest(), [&](const AdLoadResult& r) { result = r; });
    // The small margin absorbs rounding in the summed frame times, so the loop does not take one
    // frame too many and see the answer inside it.
    while (h.rt().time().realTime + 1e-6 < due) {
        h.Step();
        EXPECT_FALSE(result.has_value()) << "answered before the delay";
    }
    // Waits in wall time until the worker has put its answer in the main thread's queue. The step
    // after it delivers that answer; without the wait, the frame could run before the worker was
    // done.
    EXPECT_TRUE(services::MainThread::Of(h.rt()).queue()->WaitUntilPending(std::chrono::seconds(10)));
    h.Step();
    EXPECT_TRUE(result.has_value());
    // With no answer the failure is already recorded, and an empty result lets the caller go on to
    // its own checks.
    return result.value_or(AdLoadResult{});
}

TEST(LocalAds, FullFlowRaisesEachEventOnceInOrderOnTheMainThread) {
    struct Case {
        const char* presenter;
        // A factory and not a presenter, because each service takes ownership of its own.
        std::unique_ptr<services::AdPresenter> (*make)();
        bool taps;  // press through real touches on the laid-out canvas
    };
    for (const Case c : {Case{"canvas", services::MakeCanvasAdPresenter, true},
                         Case{"headless", services::MakeHeadlessAdPresenter, false}}) {
        SCOPED_TRACE(c.presenter);
        testing_support::Harness h;
        h.LoadFixture([](engine::Runtime&) {});
        engine::Runtime& rt = h.rt();
        LocalAdService ads(rt, c.make());
        // Every event passes through note, which compares its thread with this one; a callback run
        // on the worker would set the flag.
        const auto mainId = std::this_thread::get_id();
        std::vector<std::string> events;
        bool offMain = false;
        auto note = [&](std::string what) {
            if (std::this_thread::get_id() != mainId) offMain = true;
            events.push_back(std::move(what));
        };
        auto press = [&](const char* path) {
            if (!c.taps) return PressObject(rt, path);
            // Clicks the middle of the laid-out rectangle, so the canvas case also tests layout
            // and hit testing, which a direct press would skip.
            const engine::Rect r = rt.Find(path)->Get<engine::UiRect>()->rect();
            return engine::UiSystem::Of(rt).Click(rt, {r.x + r.width / 2, r.y + r.height / 2});
        };

        bool initialised = false;
        ads.Initialise([&] { initialised = true; });
        h.Step();
        EXPECT_FALSE(initialised) << "initialising takes a moment";
        ASSERT_TRUE(StepUntil(h, [&] { return initialised; }));
        EXPECT_GE(rt.time().realTime, LocalAdService::kInitialiseDelay);

        const AdLoadResult loaded = LoadAndWait(h, ads);
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const AdHandle ad = loaded.ad;
        EXPECT_TRUE(ads.CanShow(ad));

        services::AdEvents e;
        e.paid = [&](const services::AdValue& v) { note("paid " + v.currencyCode); };
        e.impressionRecorded = [&] { note("impression"); };
        e.clicked = [&] { note("clicked"); };
        e.fullScreenOpened = [&] { note("opened"); };
        e.fullScreenClosed = [&] { note("closed"); };
        e.fullScreenFailed = [&](const std::string& error) { note("failed " + error); };
        // Attached before Show, so that the opened event cannot be missed.
        ads.SetEvents(ad, e);
        ads.Show(ad, [&](const services::RewardItem& item) { note("reward " + std::to_string(item.amount)); });
        EXPECT_FALSE(ads.CanShow(ad));
        // Taken once the card is up, so the later comparison covers only the frames of the
        // countdown. Its digits have to be ready in advance, or a frame would have to render them.
        const std::size_t glyphs = engine::FontLibrary::Shared().glyphCount();  // the card's, baked on showing

        h.Step();
        EXPECT_EQ(TextOf(rt, "RewardedAd/Card/Title"), "Sample reward video");
        EXPECT_EQ(TextOf(rt, "RewardedAd/Card/Countdown"), "5");
        if (c.taps) {
            const engine::Rect close = rt.Find("RewardedAd/Close")->Get<engine::UiRect>()->rect();
            EXPECT_GT(close.x, rt.screen().width() / 2.0f) << "close sits at the top right";
            EXPECT_GT(close.y, rt.screen().height() / 2.0f);
        }
        EXPECT_FALSE(press("RewardedAd/Close")) << "close waits for the countdown";
        EXPECT_TRUE(press("RewardedAd/Card"));
        // Pressed twice on purpose: the list at the end holds a single "clicked", so the second
        // press must not raise another event.
        EXPECT_TRUE(press("RewardedAd/Card"));

        // The overlay stays up across a scene change.
        h.LoadFixture([](engine::Runtime&) {});
        // The countdown starts at 5, so three seconds leave 2. Two more seconds, and one frame to
        // spare, leave the text empty and let the close button work.
        h.StepSeconds(3.0f);
        EXPECT_EQ(TextOf(rt, "RewardedAd/Card/Countdown"), "2");
        h.StepSeconds(2.0f);
        h.Step();
        EXPECT_EQ(TextOf(rt, "RewardedAd/Card/Countdown"), "");
        EXPECT_EQ(engine::FontLibrary::Shared().glyphCount(), glyphs) << "a frame of the ad rendered glyphs";
        ASSERT_TRUE(press("RewardedAd/Close"));
        h.Step(2);
        EXPECT_EQ(rt.Find("RewardedAd"), nullptr);
        EXPECT_FALSE(ads.showing());
        EXPECT_FALSE(ads.CanShow(ad)) << "an ad shows once";
        // Longer than the whole countdown, so an event raised late or twice would still get into
        // the list.
        h.StepSeconds(6.0f);

        // The order is part of what is checked: the reward comes before the closed event, so a
        // listener that acts on closing already knows whether it was earned.
        EXPECT_EQ(events, (std::vector<std::string>{"opened", "clicked", "impression", "paid USD", "reward 1", "closed"}));
        EXPECT_FALSE(offMain);
    }
}

TEST(LocalAds, ShowingAnAdThatCannotShowRaisesFailedAndNothingElse) {
    testing_support::Harness h;
    h.LoadFixture([](engine::Runtime&) {});
    LocalAdService ads(h.rt());
    // Both ads are loaded before either is shown, so the second one's refusal comes from the ad on
    // screen and not from its own state.
    const AdHandle first = LoadAndWait(h, ads).ad;
    const AdHandle second = LoadAndWait(h, ads).ad;
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);

    std::vector<std::string> failures;
    int opened = 0;
    services::AdEvents e;
    e.fullScreenOpened = [&] { ++opened; };
    e.fullScreenFailed = [&](const std::string& error) { failures.push_back(error); };
    ads.SetEvents(first, e);
    ads.SetEvents(second, e);

    ads.Show(first, {});
    ads.Show(second, {});  // one at a time
    ads.Show(first, {});   // already up
    h.Step();
    EXPECT_EQ(opened, 1);
    // One message for each refused call, in order: the second ad meets a busy screen, while the
    // first has already been used by its own Show.
    EXPECT_EQ(failures, (std::vector<std::string>{"Another ad is showing", "The ad is not ready to show"}));

    // Destroying the ad on screen takes the overlay down without a closed event.
    ads.Destroy(first);
    h.Step();
    EXPECT_EQ(h.rt().Find("RewardedAd"), nullptr);
    // A refused Show does not use the ad up, so the second can be shown once the screen is free.
    EXPECT_TRUE(ads.CanShow(second));
}

TEST(LocalAds, ALoadWithNoUnitIdFails) {
    testing_support::Harness h;
    h.LoadFixture([](engine::Runtime&) {});
    LocalAdService ads(h.rt());
    std::optional<AdLoadResult> noUnit;
    // Checked before any load begins, so the answer comes on the next frame and the usual delay
    // does not apply.
    ads.Load("", {}, [&](const AdLoadResult& r) { noUnit = r; });
    h.Step();
    ASSERT_TRUE(noUnit.has_value());
    EXPECT_FALSE(noUnit->ok());
    EXPECT_EQ(noUnit->error, "An ad unit id is needed");
}

// Either the preference or the environment variable is enough to make loads fail. Loading itself
// still takes its normal time, so the answer is awaited in the same way as a successful one.
TEST(LocalAds, TheFailSettingMakesEveryLoadFailAndNothingBecomesShowable) {
    struct Case {
        const char* name;
        bool preference;
        bool environment;
    };
    for (const Case c : {Case{"preference", true, false}, Case{"environment", false, true}}) {
        SCOPED_TRACE(c.name);
        testing_support::Harness h;
        h.LoadFixture([](engine::Runtime&) {});
        if (c.preference) h.prefs().SetInt(LocalAdService::kFailSetting, 1);
        // The environment belongs to the whole process, so it is cleared at the end of the pass;
        // otherwise later tests would see their loads fail.
        if (c.environment) setenv(LocalAdService::kFailVariable, "1", 1);
        LocalAdService ads(h.rt());
        EXPECT_TRUE(ads.LoadsFail());
        for (int attempt = 0; attempt < 2; ++attempt) {
            const AdLoadResult r = LoadAndWait(h, ads);
            EXPECT_FALSE(r.ok());
            EXPECT_EQ(r.error, LocalAdService::kNoFillError);
            EXPECT_FALSE(ads.CanShow(r.ad));
            // Also tries handles made by hand with the values 1 and 2, so an ad kept by the
            // service without being reported would be found.
            EXPECT_FALSE(ads.CanShow(AdHandle{static_cast<uint64_t>(attempt + 1)}));
        }
        unsetenv(LocalAdService::kFailVariable);
    }
    testing_support::Harness h;
    // The key is present but holds 0, which shows that the value decides and not the mere presence
    // of the key.
    h.prefs().SetInt(LocalAdService::kFailSetting, 0);
    EXPECT_FALSE(LocalAdService(h.rt()).LoadsFail());
}

// The fake has no runtime and needs no frames: its callbacks run inside the call that causes them,
// so results can be checked on the next line.
TEST(FakeAds, HeldLoadsEndWhenTheTestSaysAndEventsAreRaisedByHand) {
    services::FakeAdService ads;
    ads.outcome = services::FakeAdService::LoadOutcome::Hold;
    std::vector<AdLoadResult> results;
    ads.Load("unit-a", {}, [&](const AdLoadResult& r) { results.push_back(r); });
    EXPECT_TRUE(results.empty());
    // True ends the held loads with success, which gives the waiting callback a handle that can be
    // shown.
    ads.FinishHeldLoads(true);
    ASSERT_EQ(results.size(), 1u);
    const AdHandle ad = results[0].ad;
    EXPECT_TRUE(ads.CanShow(ad));
    EXPECT_EQ(ads.lastUnitId, "unit-a");

    std::vector<std::string> seen;
    services::AdEvents e;
    e.fullScreenOpened = [&] { seen.push_back("opened"); };
    e.fullScreenClosed = [&] { seen.push_back("closed"); };
    ads.SetEvents(ad, e);
    ads.Show(ad, [&](const services::RewardItem& r) { seen.push_back(r.type); });
    EXPECT_EQ(ads.shownAd(), ad);
    EXPECT_FALSE(ads.CanShow(ad));
    // Reward and close are separate calls, so a test can choose their order or leave the reward
    // out to act as a player who closes early.
    ads.GrantReward(ad, {"gems", 5});
    ads.CloseAd(ad);
    EXPECT_EQ(seen, (std::vector<std::string>{"opened", "gems", "closed"}));

    // With this outcome Load answers at once with an error, and there is nothing held to finish.
    ads.outcome = services::FakeAdService::LoadOutcome::Fail;
    ads.Load("unit-a", {}, [&](const AdLoadResult& r) { results.push_back(r); });
    EXPECT_EQ(results.back().error, "No fill");
}

}  // namespace
