// The hub's start-up: first open, the island rotation, the rate prompt, the pages, the tabs, the
// back key, and the app-wide objects across returns to the hub.
#include "tests/home/HubTestSupport.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "home/AdManager.h"

namespace {

using hubtest::Day;
using hubtest::Hub;
using hubtest::kPage;
using hubtest::kStart;

const std::string kList = kPage + "Panels/Islands/List/";

// No preference is written beforehand, so every value read here was stored by the start-up itself.
// The key "wesdfrD$43" holds the date of the first open, from which the island rotation counts.
TEST(HubStartUp, FreshInstallInitialisesTheStoreAndShowsTheStartPage) {
    Hub t;
    t.Start();
    auto& p = t.h.prefs();
    EXPECT_EQ(p.GetInt("First_Open"), 420);
    EXPECT_EQ(p.GetInt("G_2_GMS"), 420);
    EXPECT_FLOAT_EQ(p.GetFloat("VR_CAM"), 0.1f);
    EXPECT_EQ(p.GetString("wesdfrD$43"), "2024/03/07");
    // Keys of this kind begin with the date, so a new day finds no entry and counts as not yet
    // visited.
    EXPECT_EQ(p.GetInt("2024/03/07todays_first"), 420);
    EXPECT_FALSE(p.HasUnsavedChanges()) << "start-up ends with a flush";

    EXPECT_TRUE(t.Active("Canvas/StartPage"));
    EXPECT_FALSE(t.Active("Canvas/HomePage"));
    EXPECT_FALSE(t.Active(kPage + "RateDialog"));
    EXPECT_TRUE(t.Active(kPage + "BottomBar/Tabs/Tab1/TarvoIndicator"));
    EXPECT_EQ(t.Text(kPage + "Header/Gems/GemViewer"), "0");

    // Islands 0 and 1 around the tomorrow caption; tomorrow's play control hidden.
    EXPECT_EQ(t.Obj(kList + "Tarvo1")->transform().siblingIndex(), 0);
    EXPECT_EQ(t.Obj(kList + "TomorrowText")->transform().siblingIndex(), 1);
    EXPECT_EQ(t.Obj(kList + "Tarvo2")->transform().siblingIndex(), 2);
    EXPECT_TRUE(t.Active(kList + "Tarvo1/Play"));
    EXPECT_FALSE(t.Active(kList + "Tarvo2/Play"));
    EXPECT_FALSE(t.Active(kList + "Tarvo3"));

    // Checked right after the start and again 0.2 s later, because the dialog is opened with a
    // delay.
    EXPECT_FALSE(t.Active(kStart + "LanguageDialog"));
    t.h.StepSeconds(0.2f);
    EXPECT_TRUE(t.Active(kStart + "LanguageDialog"));
    EXPECT_TRUE(t.Obj(kStart + "LanguageDialog/Card/Language0")->Get<engine::Toggle>()->isOn());
}

TEST(HubStartUp, ContinueLeadsToTheHomePageAndTheBonusDialogAfterOneSecond) {
    Hub t;
    t.Start();
    ASSERT_TRUE(t.Press(kStart + "ButtonContinue"));
    EXPECT_FALSE(t.Active(kStart + "ButtonContinue"));
    EXPECT_FALSE(t.Active(kStart + "Title/PrivacyPolicy"));
    EXPECT_TRUE(t.Active(kStart + "Loading"));
    // The two steps enclose the one-second wait: at 0.9 s the start page must still be up, at 1.05
    // s it must be gone.
    t.h.StepSeconds(0.9f);
    EXPECT_TRUE(t.Active("Canvas/StartPage"));
    t.h.StepSeconds(0.15f);
    EXPECT_FALSE(t.Active("Canvas/StartPage"));
    EXPECT_TRUE(t.Active("Canvas/HomePage"));
    // Nothing was stored for this day's bonus, so the dialog comes up together with the home page.
    EXPECT_TRUE(t.Active(kPage + "DailyBonusDialog"));
}

// Today's and tomorrow's island for first opens some days back (or ahead, on a device whose
// date was set back).
TEST(HubStartUp, IslandsRotateWithTheDaysSinceTheFirstOpen) {
    struct Case {
        const char* firstOpen;
        int today, tomorrow;
    } cases[] = {
        {"2024/02/26", 2, 3},  // 10 days
        {"2024/02/21", 7, 0},  // 15 days
        {"2024/03/07", 0, 1},  // the same day
        {"2024/03/10", 5, 6},  // 3 days in the future: a floored modulo
        {"2024/03/08", 7, 0},  // 1 day in the future
        {"not a date", 7, 0},  // counts as 1 January of year 1: 738,951 days
        {"2147483647/12/31", 7, 0},  // a year off the calendar is no date either
        {"0/01/01", 7, 0},
    };
    for (const Case& c : cases) {
        Hub t;
        // Marks the store as already opened. Otherwise the start would take this for a first open
        // and write today's date over the one under test.
        t.h.prefs().SetInt("First_Open", 420);
        t.h.prefs().SetString("wesdfrD$43", c.firstOpen);
        t.Start();
        SCOPED_TRACE(c.firstOpen);
        EXPECT_EQ(t.hub().todayIsland(), c.today);
        EXPECT_EQ(t.hub().tomorrowIsland(), c.tomorrow);
        const std::string today = kList + "Tarvo" + std::to_string(c.today + 1);
        const std::string tomorrow = kList + "Tarvo" + std::to_string(c.tomorrow + 1);
        EXPECT_TRUE(t.Active(today));
        EXPECT_TRUE(t.Active(tomorrow));
        // The chosen pair has to be moved to the front whatever its place in the list. Island 7
        // followed by island 0 is the telling case, since there tomorrow's island normally stands
        // before today's.
        EXPECT_EQ(t.Obj(today)->transform().siblingIndex(), 0);
        EXPECT_EQ(t.Obj(kList + "TomorrowText")->transform().siblingIndex(), 1);
        EXPECT_EQ(t.Obj(tomorrow)->transform().siblingIndex(), 2);
        EXPECT_FALSE(t.Active(tomorrow + "/Play"));
        // A key that was never written reads as 0, so this shows that the first-open branch was
        // not taken.
        EXPECT_EQ(t.h.prefs().GetInt("G_2_GMS"), 0) << "no first-open initialisation";
        EXPECT_FALSE(t.Active(kStart + "LanguageDialog"));
    }
}

// The rate prompt needs all four: not the first-open day, never rated (exactly 420), not yet
// prompted today, and a return to the hub.
TEST(HubStartUp, RatePromptOnlyWhenAllFourConditionsHold) {
    struct Case {
        const char* name;
        const char* firstOpen;
        int rated;
        int promptedToday;
        bool returning;
        bool shown;
    } cases[] = {
        {"all hold", "2024/03/01", 0, 0, true, true},
        {"rated with 1 is not rated", "2024/03/01", 1, 0, true, true},
        {"first-open day", "2024/03/07", 0, 0, true, false},
        {"rated", "2024/03/01", 420, 0, true, false},
        {"prompted today", "2024/03/01", 0, 420, true, false},
        {"first hub start of the run", "2024/03/01", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hub t;
        auto& p = t.h.prefs();
        p.SetInt("First_Open", 420);
        p.SetString("wesdfrD$43", c.firstOpen);
        p.SetInt("kjasbvd8", c.rated);
        // The same key as the rating with the date in front: the plain key is remembered for good,
        // the dated one for that day.
        p.SetInt("2024/03/07kjasbvd8", c.promptedToday);
        // A return needs an earlier hub start in the same run, so this adds one. Even with the
        // other conditions met, that first start must not prompt.
        if (c.returning) {
            t.Start();
            EXPECT_FALSE(t.Active(kPage + "RateDialog")) << "never on the first hub start";
        }
        t.Start();
        EXPECT_EQ(t.Active(kPage + "RateDialog"), c.shown);
        if (c.shown) {
            // Showing the prompt is enough to mark the day as done; the player does not have to
            // answer it.
            EXPECT_EQ(p.GetInt("2024/03/07kjasbvd8"), 420);
        }
    }
}

// The date moves while the app keeps running, so each start must read the clock afresh instead of
// keeping the day it began with.
TEST(HubStartUp, ReturnOnALaterDayShowsHomePageSupportAndRatePromptOnce) {
    Hub t(Day(2024, 3, 7));
    t.Start();
    EXPECT_FALSE(t.Active(kPage + "SupportDialog"));
    t.SetDate(Day(2024, 3, 9));
    // Two days after the first open and a return to the hub: the conditions for the prompt now
    // hold, and the day's other dialogs come up beside it.
    t.Start();
    EXPECT_TRUE(t.Active("Canvas/HomePage"));
    EXPECT_FALSE(t.Active("Canvas/StartPage"));
    EXPECT_TRUE(t.Active(kPage + "SupportDialog"));
    EXPECT_TRUE(t.Active(kPage + "RateDialog"));
    EXPECT_TRUE(t.Active(kPage + "DailyBonusDialog"));
    EXPECT_TRUE(t.Active(kPage + "BottomBar/Tabs/Tab1/TarvoIndicator")) << "first hub start of the day";
    t.Start();
    EXPECT_FALSE(t.Active(kPage + "RateDialog")) << "once a day";
    EXPECT_FALSE(t.Active(kPage + "BottomBar/Tabs/Tab1/TarvoIndicator"));

    // Rated: never again, even on a later day.
    t.hub().RateButton();
    // A new day with no prompt recorded, on a return, so only the stored rating can keep the
    // dialog away.
    t.SetDate(Day(2024, 3, 12));
    t.Start();
    EXPECT_FALSE(t.Active(kPage + "RateDialog"));
}

// The hub scene brings its own copies of the app-wide objects each time it loads. The first copies
// must survive and later ones must go, or settings and ad state would be split between two.
TEST(HubStartUp, AppWideObjectsStayOneAcrossReturnsToTheHub) {
    Hub t;
    engine::SceneRegistry::Add("HubTestGame", [](engine::Runtime& rt) { rt.CreateObject("Player"); });
    t.Start();
    core::AllMaster* first = *core::AllMaster::master;
    home::AdManager* ad = *home::AdManager::live;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(ad, nullptr);
    // Two rounds, because one return alone would not show whether the objects pile up with each
    // visit.
    for (int round = 0; round < 2; ++round) {
        // Both values are changed from what the hub expects, so the checks after the return prove
        // that the hub start resets them on the surviving object.
        first->SDK = 1;
        first->SkipLoadingScreen = true;
        ASSERT_TRUE(t.h.Load("HubTestGame"));
        t.h.Step();
        EXPECT_EQ(*core::AllMaster::master, first);
        t.Start();
        t.h.Step();
        EXPECT_EQ(*core::AllMaster::master, first);
        EXPECT_EQ(*home::AdManager::live, ad);
        EXPECT_EQ(first->SDK, 0);
        EXPECT_FALSE(first->SkipLoadingScreen);
        int masters = 0, wrappers = 0;
        for (engine::GameObject* r : t.h.rt().Roots()) {
            // Each comparison adds 0 or 1, so the sums count root objects of that name; duplicates
            // would show here even if the pointers above were right.
            masters += r->name() == "AllMaster";
            wrappers += r->name() == "AdManager";
        }
        EXPECT_EQ(masters, 1);
        EXPECT_EQ(wrappers, 1);
        EXPECT_EQ(t.hub().adManager, ad) << "the hub reaches the live wrapper";
    }
    // The hub has started three times by now, once before the loop and once in each round, yet the
    // ad service was initialised only by the first.
    EXPECT_EQ(t.ads->initialiseCalls, 1);
}

TEST(HubNavigation, TabsSwitchPanelsAndAnimateTheChosenTab) {
    Hub t;
    t.Start();
    t.Start();  // a return: the home page
    home::HomeController& hub = t.hub();
    EXPECT_EQ(hub.NavigationIndex(), 0);
    EXPECT_TRUE(t.Active(kPage + "Panels/Games"));
    EXPECT_FALSE(t.Active(kPage + "Panels/Islands"));
    // Scaling is animated over several frames, so the sizes are read after it has had time to
    // settle and compared with a tolerance.
    t.h.Step(30);
    const engine::Vec3 grown = hub.BottomNavigations[0]->transform().localScale();
    EXPECT_NEAR(grown.x, 1.5f, 0.01f) << "the first selection grows tab 0";
    // The tab's first child grows as well as the tab itself, so both have to be checked.
    EXPECT_NEAR(hub.BottomNavigations[0]->transform().Child(0)->localScale().y, 1.5f, 0.01f);

    ASSERT_TRUE(t.Press(kPage + "BottomBar/Tabs/Tab1"));
    EXPECT_FALSE(t.Active(kPage + "Panels/Games"));
    EXPECT_TRUE(t.Active(kPage + "Panels/Islands"));
    // Opening the Islands tab clears the indicator that marks the day's new island.
    EXPECT_FALSE(t.Active(kPage + "BottomBar/Tabs/Tab1/TarvoIndicator"));
    t.h.Step(30);
    EXPECT_NEAR(hub.BottomNavigations[1]->transform().localScale().x, 1.5f, 0.01f);
    // Choosing a tab must also send the one chosen before back to its normal size.
    EXPECT_NEAR(hub.BottomNavigations[0]->transform().localScale().x, 1.0f, 0.01f);

    // The selected tab again: nothing changes, not even the targets.
    const engine::Vec3 before = hub.BottomNavigations[1]->transform().localScale();
    hub.OnNavigation(1);
    t.h.Step(30);
    EXPECT_NEAR(hub.BottomNavigations[1]->transform().localScale().x, before.x, 0.01f);
}

TEST(HubNavigation, BackKeyShowsExitOnHomePageAndHidesPolicyOnStartPage) {
    Hub t;
    t.Start();
    // Waits for the delayed language dialog so that it can be closed first; the back key is then
    // tested with the policy dialog alone on the page.
    t.h.StepSeconds(0.3f);
    t.Press(kStart + "LanguageDialog/Card/Ok");
    t.Press(kStart + "Title/PrivacyPolicy/Read");
    EXPECT_TRUE(t.Active(kStart + "PolicyDialog"));
    t.h.input().SetKey(engine::Key::Escape, true);
    t.h.Step();
    // Released after one frame, so the key does not act again during the steps and starts that
    // follow.
    t.h.input().SetKey(engine::Key::Escape, false);
    EXPECT_FALSE(t.Active(kStart + "PolicyDialog"));
    // On the start page the back key only closes the policy and never asks about leaving.
    EXPECT_FALSE(t.Active(kPage + "ExitDialog"));

    t.Start();  // a return: the home page
    t.h.input().SetKey(engine::Key::Escape, true);
    t.h.Step();
    t.h.input().SetKey(engine::Key::Escape, false);
    EXPECT_TRUE(t.Active(kPage + "ExitDialog"));
    ASSERT_TRUE(t.Press(kPage + "ExitDialog/Card/Quit"));
    EXPECT_TRUE(t.h.rt().application().quitRequested());
}

// The token is a secret, so the log may say that one arrived but must not hold its text. A
// message's sender may be logged.
TEST(HubMessaging, HandlersLogTheFactOfATokenAndTheSenderOfAMessage) {
    Hub t;
    t.Start();
    t.messaging->SendToken("tok-12345-secret");
    t.messaging->SendMessage({"news-desk", {{"body", "hello"}}});
    EXPECT_TRUE(t.h.log().Contains("Received Registration Token: "));
    EXPECT_TRUE(t.h.log().Contains("Received a new message from: news-desk"));
    // Looks through every line, and for only the first part of the token, so a shortened copy in
    // the log is caught too.
    for (const auto& line : t.h.log().Lines()) EXPECT_EQ(line.text.find("tok-12345"), std::string::npos);
    // Registered once per run, not on every hub start.
    t.Start();
    // Counts the handlers after a second hub start; a second registration would log every token
    // twice.
    EXPECT_EQ(t.messaging->tokenReceived.size(), 1u);
}

}  // namespace
