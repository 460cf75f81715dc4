// The bonuses (daily, extra after five minutes of app time, support from a closed ad) and the
// ad wrapper's life.
#include "tests/home/HubTestSupport.h"

#include "home/AdManager.h"

namespace {

using hubtest::Hub;
using hubtest::kPage;

// Ends in a slash so child names can be added; tests that need the dialog itself cut the last
// character off.
const std::string kDialog = kPage + "DailyBonusDialog/";
const std::string kDialogCard = kDialog + "Card/";
const std::string kStore = kPage + "Panels/Store/";

TEST(HubBonus, FormattedTimeIsMinutesAndSecondsWithoutLeadingZeros) {
    // Neither part is padded: 239 is 3 * 60 + 59 and gives 3:59, while 300 leaves 0 seconds and
    // gives 5:0.
    struct Case {
        int secs;
        const char* text;
    } cases[] = {{300, "5:0"}, {239, "3:59"}, {5, "0:5"}, {60, "1:0"}, {0, "0:0"}};
    for (const Case& c : cases) EXPECT_EQ(home::HomeController::GetFormattedTime(c.secs), c.text) << c.secs;
}

// The bonus view on a return to the hub, for each state of the day's two records and the app
// time.
TEST(HubBonus, BonusViewFollowsTheDaysRecordsAndTheAppTime) {
    // daily and extra are the stored records, 1 for claimed; the flags after appTime are what
    // should be visible. The extra bonus shows exactly one of claim button, timer or collected
    // mark, and the dialog opens while either bonus is unclaimed.
    struct Case {
        const char* name;
        int daily, extra;
        double appTime;
        bool dialog, dailyClaim, extraClaim, extraTimer, extraCollected;
    } cases[] = {
        {"nothing claimed, early", 0, 0, 10.0, true, true, false, true, false},
        {"nothing claimed, after five minutes", 0, 0, 400.0, true, true, true, false, false},
        {"extra claimed first", 0, 1, 10.0, true, true, false, false, true},
        {"daily claimed, early", 1, 0, 10.0, true, false, false, true, false},
        {"both claimed", 1, 1, 10.0, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hub t;
        // The records and app time are set between the two starts, so the second one builds its
        // view from them.
        t.Start();  // the first hub start of the run
        auto& p = t.h.prefs();
        // Both keys begin with the day that Hub fixes by default. With another default day these
        // records would belong to a different day and the cases would see nothing claimed.
        p.SetInt("2024/03/07HAouijudbd", c.daily);
        p.SetInt("2024/03/07HAi67fghjudbd", c.extra);
        t.h.rt().mutableTime().time = c.appTime;
        t.Start();  // a return from a game
        EXPECT_EQ(t.Active(kDialog.substr(0, kDialog.size() - 1)), c.dialog);
        EXPECT_EQ(t.Active(kStore + "Daily/DailyClaimButtonStore"), c.dailyClaim);
        EXPECT_EQ(t.Active(kStore + "Daily/DailyCollectedStore"), !c.dailyClaim);
        EXPECT_EQ(t.Active(kStore + "Extra/ExtraClaimButtonStore"), c.extraClaim);
        EXPECT_EQ(t.Active(kStore + "Extra/ExtraTimerOnStore"), c.extraTimer);
        EXPECT_EQ(t.Active(kStore + "Extra/ExtraCollectedStore"), c.extraCollected);
        if (c.dialog) {
            EXPECT_EQ(t.Active(kDialogCard + "Daily/DailyClaimButton"), c.dailyClaim);
            EXPECT_EQ(t.Active(kDialogCard + "Extra/ExtraClaimButton"), c.extraClaim);
            EXPECT_EQ(t.Active(kDialogCard + "Extra/ExtraTimerOnDialog"), c.extraTimer);
            EXPECT_EQ(t.Active(kDialogCard + "Extra/ExtraBonusHint"), c.extraTimer);
            EXPECT_EQ(t.Active(kDialogCard + "Extra/ExtraCollected"), c.extraCollected);
        }
        if (c.extraTimer) {
            // The extra bonus is due at 300 seconds of app time; at 10 there are 290 left, which
            // is 4:50.
            EXPECT_EQ(t.Text(kStore + "Extra/ExtraTimerOnStore"), "4:50");
        }
    }
}

TEST(HubBonus, TimerCountsDownAndReopensTheDialogWhenTheExtraBonusIsDue) {
    Hub t;
    t.Start();
    // 300 - 230 leaves 70 seconds, shown as 1:10. Eleven seconds later 59 remain, which also
    // checks the step below a full minute.
    t.h.rt().mutableTime().time = 230.0;
    t.Start();
    EXPECT_EQ(t.Text(kDialogCard + "Extra/ExtraTimerOnDialog"), "1:10");
    t.h.StepSeconds(11.0f);
    EXPECT_EQ(t.Text(kDialogCard + "Extra/ExtraTimerOnDialog"), "0:59");
    t.Press(kDialogCard + "Close");
    // Just short of 300, so the next few frames cross the mark. The dialog was closed first, so
    // finding it active shows that the timer opened it.
    t.h.rt().mutableTime().time = 299.9;
    t.h.Step(10);
    EXPECT_TRUE(t.Active(kDialog.substr(0, kDialog.size() - 1))) << "opens by itself";
    EXPECT_TRUE(t.Active(kDialogCard + "Extra/ExtraClaimButton"));
    EXPECT_FALSE(t.Active(kDialogCard + "Extra/ExtraTimerOnDialog"));
    EXPECT_TRUE(t.Active(kStore + "Extra/ExtraClaimButtonStore"));
}

TEST(HubBonus, ClaimsAddTwentyFiveStoreTheDaysFlagAndFlush) {
    Hub t;
    t.Start();
    auto& p = t.h.prefs();
    t.h.rt().mutableTime().time = 400.0;
    t.Start();
    // Counted after start-up, so that only the claim's own save is measured.
    const int saves = p.SaveCount();
    ASSERT_TRUE(t.Press(kDialogCard + "Daily/DailyClaimButton"));
    // The stored balance carries 420 on top of what the player sees: 420 + 25 is stored as 445 and
    // shown as 25.
    EXPECT_EQ(p.GetInt("G_2_GMS"), 445);
    EXPECT_EQ(p.GetInt("2024/03/07HAouijudbd"), 1);
    EXPECT_EQ(p.SaveCount(), saves + 1);
    EXPECT_EQ(t.Text(kPage + "Header/Gems/GemViewer"), "25");
    EXPECT_FALSE(t.Active(kDialogCard + "Daily/DailyClaimButton"));
    EXPECT_TRUE(t.Active(kDialogCard + "Daily/DailyCollected"));
    EXPECT_TRUE(t.Active(kStore + "Daily/DailyCollectedStore"));

    ASSERT_TRUE(t.Press(kDialogCard + "Extra/ExtraClaimButton"));
    EXPECT_EQ(p.GetInt("G_2_GMS"), 470);
    EXPECT_EQ(p.GetInt("2024/03/07HAi67fghjudbd"), 1);
    EXPECT_FALSE(p.HasUnsavedChanges());
    EXPECT_EQ(t.Text(kPage + "Header/Gems/GemViewer"), "50");

    // Next day: both can be claimed again.
    t.SetDate(hubtest::Day(2024, 3, 8));
    // The app time is still past 300, so on the new day the extra bonus can be claimed at once,
    // with no new wait.
    t.Start();
    EXPECT_TRUE(t.Active(kDialogCard + "Daily/DailyClaimButton"));
    EXPECT_TRUE(t.Active(kDialogCard + "Extra/ExtraClaimButton"));
}

TEST(HubAds, ClosingAnAdPaysFiftyOnceAndLoadsTheNext) {
    Hub t;
    // Set before the first start, which is when the ad is requested. Hold keeps that load pending,
    // so ShowAd can be tried with no ad ready.
    t.ads->outcome = services::FakeAdService::LoadOutcome::Hold;
    t.Start();
    t.Start();  // a return: the home page
    EXPECT_EQ(t.ads->lastUnitId, home::AdManager::kDefaultUnitId);
    // Still one load after two starts: a return to the hub keeps the pending request and does not
    // add another.
    EXPECT_EQ(t.ads->loadCalls, 1);
    t.hub().ShowAd();
    EXPECT_EQ(t.ads->showCalls, 0) << "no ad loaded yet: nothing happens";

    t.ads->FinishHeldLoads(true);
    t.ads->outcome = services::FakeAdService::LoadOutcome::Succeed;
    t.hub().OnNavigation(2);
    ASSERT_TRUE(t.Press(kPage + "Panels/Store/Video/WatchAd"));
    ASSERT_EQ(t.ads->showCalls, 1);
    // The handle is kept because the ad is destroyed on closing, and the test closes the same one
    // again at the end.
    const services::AdHandle shown = t.ads->shownAd();
    t.ads->RaiseImpression(shown);
    t.ads->RaiseClicked(shown);
    t.ads->GrantReward(shown);
    EXPECT_EQ(t.h.prefs().GetInt("G_2_GMS"), 420) << "the reward comes with the close";
    // The close pays 50, destroys the shown ad and asks for the next one.
    t.ads->CloseAd(shown);
    EXPECT_EQ(t.h.prefs().GetInt("G_2_GMS"), 470);
    EXPECT_EQ(t.Text(kPage + "Header/Gems/GemViewer"), "50");
    EXPECT_EQ(t.ads->loadCalls, 2);
    EXPECT_EQ(t.ads->destroyCalls, 1);
    EXPECT_TRUE(t.h.log().Contains("Rewarded ad recorded an impression."));
    EXPECT_TRUE(t.h.log().Contains("Rewarded ad was clicked."));
    t.ads->CloseAd(shown);
    EXPECT_EQ(t.h.prefs().GetInt("G_2_GMS"), 470) << "one close, one payment";
}

// A launch with no mode question (an island, the viewer set-up) leaves the hub usable while the
// next scene loads: an ad started then may close after the hub has gone.
TEST(HubAds, AnAdClosedAfterTheHubWasReplacedStillPaysAndSaves) {
    Hub t;
    t.Start();
    t.hub().ShowAd();
    ASSERT_EQ(t.ads->showCalls, 1);
    const services::AdHandle shown = t.ads->shownAd();
    // An empty scene takes the hub's place while the ad is still open, so paying must not depend
    // on a live HomeController; the null check below confirms that it is gone.
    t.h.LoadFixture([](engine::Runtime&) {});
    t.h.Step();
    ASSERT_EQ(*home::HomeController::homeController, nullptr);
    auto& p = t.h.prefs();
    const int saves = p.SaveCount();
    t.ads->CloseAd(shown);
    EXPECT_EQ(p.GetInt("G_2_GMS"), 470);
    // There is no hub left to save later, so the payment must write the balance by itself, in one
    // save.
    EXPECT_EQ(p.SaveCount(), saves + 1);
    EXPECT_FALSE(p.HasUnsavedChanges()) << "paid and saved at once";
    EXPECT_EQ(t.ads->loadCalls, 2) << "the next ad is loaded as after any close";
    t.Start();
    EXPECT_EQ(t.Text(kPage + "Header/Gems/GemViewer"), "50");
}

TEST(HubAds, AFailedLoadLeavesTheAdsIdleUntilRestart) {
    Hub t;
    // Must come before the first start, since that start makes the only request.
    t.ads->outcome = services::FakeAdService::LoadOutcome::Fail;
    t.Start();
    t.h.Step(100);
    EXPECT_EQ(t.ads->loadCalls, 1) << "no retry";
    t.hub().ShowAd();
    EXPECT_EQ(t.ads->showCalls, 0);
    t.Start();
    EXPECT_EQ(t.ads->loadCalls, 1) << "a return to the hub does not ask again";
}

TEST(HubAds, AFailedShowLoadsAgain) {
    Hub t;
    t.Start();
    t.hub().ShowAd();
    ASSERT_EQ(t.ads->showCalls, 1);
    // Nothing was watched, so the balance stays at 420, which is zero gems to the player, but a
    // new ad is still requested.
    t.ads->RaiseFailedToShow(t.ads->shownAd(), "broken");
    EXPECT_EQ(t.ads->loadCalls, 2);
    EXPECT_EQ(t.h.prefs().GetInt("G_2_GMS"), 420);
}

}  // namespace
