// Game launch (the mode question, the background loaders, the covers), the settings panel and
// the language dialog, rate, the back-key component and level reporting.
#include "tests/home/HubTestSupport.h"

#include <optional>
#include <vector>

#include "core/Localize.h"
#include "engine/ui/Image.h"
#include "home/BackEvent.h"
#include "home/LevelReporting.h"

namespace {

using hubtest::Hub;
using hubtest::kPage;
using hubtest::kStart;

const std::string kCards = kPage + "Panels/Games/Cards/";
// Ends with a slash so child names can be appended directly. Where a test needs the dialog object
// itself, it cuts the last character off with substr.
const std::string kMode = kPage + "OpenWithDialog/";

// Card 7 gets a scene for each mode, "7" and "7.1". "8.1" is left out on purpose: the
// missing-scene test below relies on no scene having that name.
void RegisterGameScenes() {
    for (const char* name : {"7", "7.1", "4", "2", "Island1"})
        engine::SceneRegistry::Add(name, [](engine::Runtime& rt) {
            for (int i = 0; i < 80; ++i) rt.CreateObject("Thing" + std::to_string(i));  // a few load slices
        });
}

// Every localized label showing, anywhere, whose text is not the table's in the chosen language.
std::vector<std::string> StaleLabels(Hub& t) {
    // Walks every root with an explicit stack, so order follows the stack and not the screen.
    // Callers compare the result with an empty list, which makes the order irrelevant while a
    // failure still prints each object's name with the wrong text. Labels that are inactive or
    // disabled are passed over, so a text that is stale but hidden does not count.
    std::vector<std::string> stale;
    std::vector<core::LocalizeText*> fills;
    std::vector<engine::GameObject*> open = t.h.rt().Roots();
    while (!open.empty()) {
        engine::GameObject* o = open.back();
        open.pop_back();
        fills.clear();
        o->GetAll(fills);
        for (core::LocalizeText* f : fills)
            if (f->isActiveAndEnabled() && f->TextView->text() != t.master().GetText(f->TextNumber))
                stale.push_back(o->name() + ": " + f->TextView->text());
        for (engine::Transform* child : o->transform().children()) open.push_back(&child->gameObject());
    }
    return stale;
}

// The hub on its home page with no dialog up.
void Ready(Hub& t) {
    // The flags must be stored before the first start. Their names begin with the date the tests
    // run on, 2024/03/07. Without such flags the home page comes up with the daily bonus dialog,
    // which would block the play buttons the tests press.
    auto& p = t.h.prefs();
    p.SetInt("2024/03/07HAouijudbd", 1);
    p.SetInt("2024/03/07HAi67fghjudbd", 1);
    t.Start();
    // The first start of a fresh store ends on the start page; only a return to the hub goes
    // straight to the home page, hence the second call.
    t.Start();
    // The ASSERT macros return from this helper alone, which is why it is void. A failure here is
    // reported, but the calling test still runs on.
    ASSERT_TRUE(t.Active("Canvas/HomePage"));
    ASSERT_FALSE(t.Active(kPage + "DailyBonusDialog"));
}

// The holder is a card, an island or a popular tile, each with a child named Cover. The path must
// exist, since the object is dereferenced unchecked.
engine::Image* CoverOf(Hub& t, const std::string& holder) { return t.Obj(holder + "/Cover")->Get<engine::Image>(); }

// Runs frames until the active scene changes; the real time it happened, or nothing.
std::optional<double> RunUntilSceneChanges(Hub& t, float maxSeconds) {
    // Counts loads instead of comparing scene names, so loading the same scene again would also be
    // noticed.
    const int loads = t.h.rt().sceneLoadCount();
    // The limit is in simulated seconds: each step adds one frame's time, so the wait does not
    // depend on how fast the test machine is.
    for (float s = 0; s < maxSeconds; s += t.h.frameTime()) {
        t.h.Step();
        // Read after the step that made the change, so the time can be up to a frame later than
        // the moment the loader became due.
        if (t.h.rt().sceneLoadCount() != loads) return t.h.rt().time().realTime;
    }
    return std::nullopt;
}

// Follows a launch from the card's play button, through the mode question, to the loaded scene.
// The mode picks both the scene and the SDK value: for card 7, Phone gives "7.1" with SDK 1 and
// Viewer gives "7" with SDK 0.
TEST(HubLaunch, ModeButtonsLoadTheCardsSceneWithTheRightRenderingMode) {
    RegisterGameScenes();
    struct Case {
        const char* button;
        const char* scene;
        int sdk;
    } cases[] = {{"Phone", "7.1", 1}, {"Viewer", "7", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new hub for each case, because a launch leaves the hub scene and changes SDK.
        Hub t;
        Ready(t);
        ASSERT_TRUE(t.Press(kCards + "Card7/Play"));
        // The launch counts as in progress from the play press on, before any mode has been
        // chosen.
        EXPECT_TRUE(t.hub().IsGameLoading());
        EXPECT_EQ(t.hub().Cover(), CoverOf(t, kCards + "Card7"));
        EXPECT_TRUE(t.hub().Cover()->enabled());
        EXPECT_TRUE(t.Active(kMode.substr(0, kMode.size() - 1)));
        // Gives the cover's fill animation time to finish; the fill is compared with a tolerance
        // because it is an animated float.
        t.h.Step(20);
        EXPECT_NEAR(t.hub().Cover()->fillAmount(), 1.0f, 1e-4f) << "the cover closes while the player chooses";

        // Sets the opposite value first, so the check after the press can only pass if the button
        // wrote SDK. For Phone, 1 - 1 = 0 is stored and the press must turn it into 1.
        t.master().SDK = 1 - c.sdk;
        ASSERT_TRUE(t.Press(kMode + "Card/" + c.button));
        const double pressedAt = t.h.rt().time().realTime;
        EXPECT_EQ(t.master().SDK, c.sdk);
        std::optional<double> at = RunUntilSceneChanges(t, 5.0f);
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(t.h.rt().activeSceneName(), c.scene);
        // 0.3 s plus 1.0 s gives the lower bound of 1.3 s, less a hair for rounding in the summed
        // frame times. The upper bound of 2.0 s leaves room for whole frames and for building the
        // scene in slices.
        EXPECT_GE(*at - pressedAt, 1.3 - 1e-6) << "one 300 ms poll and the 1000 ms wait at least";
        EXPECT_LT(*at - pressedAt, 2.0);
        EXPECT_EQ(t.h.rt().screen().orientation(), engine::Orientation::LandscapeLeft);
        // Checked a second time because the value must survive the scene change, where the game
        // reads it.
        EXPECT_EQ(t.master().SDK, c.sdk);
    }
}

// Each dialog is switched on by hand, so the rule is tested for any way the dialog may have come
// up.
TEST(HubLaunch, ADialogOnScreenBlocksEveryPlayButton) {
    for (const char* dialog : {"DailyBonusDialog", "RateDialog", "OpenWithDialog", "ExitDialog"}) {
        SCOPED_TRACE(dialog);
        Hub t;
        Ready(t);
        t.Obj(kPage + dialog)->SetActive(true);
        // The press itself succeeds, since the button is still active and takes it. It is the
        // launch behind it that is refused, which the loading flag and the covers show.
        ASSERT_TRUE(t.Press(kCards + "Card2/Play"));
        ASSERT_TRUE(t.Press(kPage + "Panels/Games/Popular/Popular8"));
        EXPECT_FALSE(t.hub().IsGameLoading());
        EXPECT_FALSE(CoverOf(t, kCards + "Card2")->enabled());
        EXPECT_FALSE(CoverOf(t, kPage + "Panels/Games/Popular/Popular8")->enabled());
        // OpenWithDialog is left out because the test opened it itself, so its being active would
        // say nothing about the press.
        if (std::string(dialog) != "OpenWithDialog") {
            EXPECT_FALSE(t.Active(kMode.substr(0, kMode.size() - 1)));
        }
    }
}

// Cards 4 and 5 open the mode question without the gem hint, cards 1 and 10 with it. A popular
// tile opens the same dialog but does not set the hint, so what it shows depends on the card
// launched before.
TEST(HubLaunch, GemHintPerCardAndPopularKeepsIt) {
    struct Case {
        const char* card;
        bool hint;
    } cases[] = {{"Card4", false}, {"Card5", false}, {"Card1", true}, {"Card10", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        Hub t;
        Ready(t);
        t.Press(kCards + c.card + "/Play");
        EXPECT_EQ(t.Active(kMode + "Card/GemHint"), c.hint);
        // Closing the question must end the launch and turn the cover off. It also has to come
        // before the popular press, because a launch still in progress would make that press be
        // ignored.
        ASSERT_TRUE(t.Press(kMode + "Card/Close"));
        EXPECT_FALSE(t.hub().IsGameLoading());
        EXPECT_FALSE(CoverOf(t, kCards + c.card)->enabled());
        ASSERT_TRUE(t.Press(kPage + "Panels/Games/Popular/Popular2"));
        // The scene name is already known while the mode question is open; it has no ".1" at this
        // point, as no mode has been picked.
        EXPECT_EQ(t.hub().SceneName(), "2");
        EXPECT_EQ(t.hub().Cover(), CoverOf(t, kPage + "Panels/Games/Popular/Popular2"));
        EXPECT_EQ(t.Active(kMode + "Card/GemHint"), c.hint) << "left as the last card launch left it";
    }
}

// Islands skip the mode question: one press sets SDK to 0 and starts loading. The rest of the test
// checks that a launch under way cannot be replaced by another.
TEST(HubLaunch, IslandLoadsAtOnceInViewerModeAndASecondPressOnlyDimsItsOwnCover) {
    RegisterGameScenes();
    Hub t;
    Ready(t);
    t.hub().OnNavigation(1);
    // Starts from phone mode, so the 0 expected after the press must have been written by the
    // island launch.
    t.master().SDK = 1;
    const std::string island = kPage + "Panels/Islands/List/Tarvo1";
    ASSERT_TRUE(t.Press(island + "/Play"));
    EXPECT_EQ(t.master().SDK, 0);
    EXPECT_TRUE(t.hub().IsGameLoading());
    EXPECT_EQ(t.hub().SceneName(), "Island1");
    // Kept for the comparison after the second press, which must leave the hub pointing at this
    // same cover.
    engine::Image* islandCover = t.hub().Cover();

    // A card pressed while the island loads: its own cover goes off, the launch goes on.
    t.hub().OnNavigation(0);
    // Turned on by hand because this cover is off at this point. Without it, the check that the
    // press switches the cover off would pass even if the press did nothing.
    CoverOf(t, kCards + "Card7")->SetEnabled(true);
    ASSERT_TRUE(t.Press(kCards + "Card7/Play"));
    EXPECT_FALSE(CoverOf(t, kCards + "Card7")->enabled());
    EXPECT_EQ(t.hub().Cover(), islandCover);
    EXPECT_EQ(t.hub().SceneName(), "Island1");
    EXPECT_FALSE(t.Active(kMode.substr(0, kMode.size() - 1)));

    // Proves that the refused press did not stop the first loader: the island still arrives within
    // the limit.
    ASSERT_TRUE(RunUntilSceneChanges(t, 5.0f).has_value());
    EXPECT_EQ(t.h.rt().activeSceneName(), "Island1");
}

// Scenes are not registered here, and choosing Phone for card 8 asks for "8.1". The failure is
// logged during the press itself, yet the loading flag stays set, so further launches are refused
// until the hub starts anew.
TEST(HubLaunch, AMissingSceneKeepsTheLaunchInProgressUntilTheHubLoadsAgain) {
    Hub t;
    Ready(t);
    ASSERT_TRUE(t.Press(kCards + "Card8/Play"));
    ASSERT_TRUE(t.Press(kMode + "Card/Phone"));
    EXPECT_TRUE(t.h.log().Contains("Scene '8.1' cannot be loaded: there is no scene of that name"));
    EXPECT_EQ(t.master().SDK, 1);
    // Three seconds is well past the two within which a launch that works has changed scene, so
    // nothing can still be on its way.
    EXPECT_FALSE(RunUntilSceneChanges(t, 3.0f).has_value());
    EXPECT_TRUE(t.hub().IsGameLoading());
    t.Start();
    EXPECT_FALSE(t.hub().IsGameLoading());
}

// The two switches are stored inverted: 0 means on and 1 means off. A key that was never written
// reads as 0, which is why both switches show as on in a fresh store.
TEST(HubSettings, PanelShowsStoredSwitchesAndStoresChanges) {
    Hub t;
    Ready(t);
    const std::string s = kPage + "Panels/Settings/Sections/";
    t.Press(kPage + "BottomBar/Tabs/Tab3");
    EXPECT_TRUE(t.Obj(s + "Sound/SoundSwitch")->Get<engine::Toggle>()->isOn());
    EXPECT_TRUE(t.Obj(s + "Settings/VrModeSwitch")->Get<engine::Toggle>()->isOn());
    EXPECT_TRUE(t.Obj(s + "Language/Language0")->Get<engine::Toggle>()->isOn());
    EXPECT_FALSE(t.h.prefs().HasKey("sound_settings")) << "showing the panel writes nothing";

    struct Case {
        const char* path;
        const char* key;
        // Stored values, not switch states: the first press turns the switch off and stores 1, the
        // second turns it on and stores 0.
        int off, on;
    } cases[] = {{"Sound/SoundSwitch", "sound_settings", 1, 0}, {"Settings/VrModeSwitch", "VR_MODE", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int saves = t.h.prefs().SaveCount();
        ASSERT_TRUE(t.Press(s + c.path));
        EXPECT_EQ(t.h.prefs().GetInt(c.key), c.off);
        // Exactly one save for each press. Setting the toggle from the store must not count as a
        // change by the player, or extra saves would show up here.
        EXPECT_EQ(t.h.prefs().SaveCount(), saves + 1);
        ASSERT_TRUE(t.Press(s + c.path));
        EXPECT_EQ(t.h.prefs().GetInt(c.key), c.on);
    }

    // Shown again later: the switches follow the store.
    t.h.prefs().SetInt("sound_settings", 1);
    t.Press(kPage + "BottomBar/Tabs/Tab0");
    t.Press(kPage + "BottomBar/Tabs/Tab3");
    EXPECT_FALSE(t.Obj(s + "Sound/SoundSwitch")->Get<engine::Toggle>()->isOn());
}

TEST(HubSettings, FirstLanguagePickIsTheShowingsEchoThenPicksRefreshEveryText) {
    Hub t;
    // Has to be stored before the hub starts, so that both the texts and the panel come up in
    // language 2.
    t.h.prefs().SetInt("language_index", 2);
    Ready(t);
    const std::string s = kPage + "Panels/Settings/Sections/";
    t.Press(kPage + "BottomBar/Tabs/Tab3");
    EXPECT_TRUE(t.Obj(s + "Language/Language2")->Get<engine::Toggle>()->isOn());
    EXPECT_FALSE(t.Obj(s + "Language/Language0")->Get<engine::Toggle>()->isOn());
    EXPECT_EQ(t.Text(s + "Sound/Caption"), "声音");

    ASSERT_TRUE(t.Press(s + "Language/Language4"));
    EXPECT_EQ(t.h.prefs().GetInt("language_index"), 4);
    // The pick reaches both the stored index and the live one. Labels take their text from the
    // live table, so a mismatch would show only after a restart.
    EXPECT_EQ(t.master().Language, 4);
    EXPECT_FALSE(t.Obj(s + "Language/Language2")->Get<engine::Toggle>()->isOn()) << "one language at a time";
    EXPECT_EQ(t.Text(s + "Sound/Caption"), "Ton");
    EXPECT_EQ(t.Text(s + "Rate/RateButton/Caption"), "Bewerten");
    EXPECT_EQ(t.Text(kPage + "Header/Title"), "VR-Spiele") << "the header switches with the panel";
    // The captions above are samples; this covers every other label now showing, on all open
    // pages.
    EXPECT_EQ(StaleLabels(t), std::vector<std::string>{});

    // Pressing the chosen language again keeps it chosen.
    ASSERT_TRUE(t.Press(s + "Language/Language4"));
    EXPECT_TRUE(t.Obj(s + "Language/Language4")->Get<engine::Toggle>()->isOn());
    EXPECT_EQ(t.h.prefs().GetInt("language_index"), 4);
}

// Uses one plain start instead of Ready, because the dialog belongs to the start page of a first
// open.
TEST(HubSettings, FirstOpenLanguageDialogSwitchesTheStartPageAtOnce) {
    Hub t;
    t.Start();
    // The dialog comes up a short while after the start and not with it; a quarter of a second is
    // enough for it to appear.
    t.h.StepSeconds(0.25f);
    ASSERT_TRUE(t.Active(kStart + "LanguageDialog"));
    ASSERT_TRUE(t.Press(kStart + "LanguageDialog/Card/Language5"));
    EXPECT_EQ(t.h.prefs().GetInt("language_index"), 5);
    EXPECT_EQ(t.Text(kStart + "ButtonContinue/Caption"), "Continuer");
    EXPECT_EQ(t.Text(kStart + "Title/Headline"), "Jeux VR");
    EXPECT_FALSE(t.Obj(kStart + "LanguageDialog/Card/Language0")->Get<engine::Toggle>()->isOn());
    EXPECT_EQ(StaleLabels(t), std::vector<std::string>{}) << "the dialog's own title and button too";
    ASSERT_TRUE(t.Press(kStart + "LanguageDialog/Card/Ok"));
    EXPECT_FALSE(t.Active(kStart + "LanguageDialog"));
}

TEST(HubRate, OpensTheStoreAppThenTheWebPageAndRemembersWithoutAFlush) {
    Hub t;
    Ready(t);
    std::vector<std::string> asked;
    // Captured by reference, so flipping it later changes what the installed opener answers
    // without setting a new one.
    bool storeAppWorks = false;
    t.h.rt().application().SetAddressOpener([&](std::string_view a) {
        asked.emplace_back(a);
        // Tells the hub whether the address could be opened. Searching backwards from position 0
        // is a prefix test, so web addresses always work and the store app's works only when the
        // flag is on.
        return storeAppWorks || a.rfind("https://", 0) == 0;
    });
    const int saves = t.h.prefs().SaveCount();
    t.hub().RateButton();
    const std::string id = t.h.rt().application().packageIdentifier();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "market://details?id=" + id);
    EXPECT_EQ(asked[1], std::string(home::HomeController::kStoreWebHost) + "/store/apps/details?id=" + id);
    EXPECT_EQ(t.h.prefs().GetInt("kjasbvd8"), 420);
    // The rating is in the preferences but no save was asked for, so it waits for the next flush
    // by other code.
    EXPECT_EQ(t.h.prefs().SaveCount(), saves);

    asked.clear();
    storeAppWorks = true;
    t.hub().RateButton();
    EXPECT_EQ(asked.size(), 1u) << "no fallback when the store app opened";

    // An identifier with odd characters cannot add to the address.
    asked.clear();
    storeAppWorks = false;
    // The identifier is escaped before it joins the query: "&" becomes %26, "=" becomes %3D and
    // the space %20, while dots pass unchanged. Unescaped, "&y=1" would be read as a second
    // parameter.
    t.h.rt().application().SetPackageIdentifier("com.x&y=1 z");
    t.hub().RateButton();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "market://details?id=com.x%26y%3D1%20z");
}

// Counts the calls that the back-key component makes through the GoesHome interface. It sits on
// the same object as that component, as a real game controller would.
class FakeGameController : public engine::Behaviour, public home::GoesHome {
public:
    int calls = 0;
    void GoHomeScene() override { ++calls; }
};

TEST(HubBackEvent, GoesHomeOnTheBackKeyInPhoneModeOnly) {
    Hub t;
    t.Start();
    FakeGameController* game = nullptr;
    t.h.LoadFixture([&](engine::Runtime& rt) {
        engine::GameObject& o = rt.CreateObject("GameController");
        // The runtime owns the component; this pointer is good only while the fixture scene stays
        // loaded.
        game = &o.Add<FakeGameController>();
        o.Add<home::BackEvent>();
    });
    for (int sdk : {0, 1}) {
        t.master().SDK = sdk;
        game->calls = 0;
        t.h.Step();
        t.h.input().SetKey(engine::Key::Escape, true);
        // Three held frames give three calls in phone mode and none in viewer mode. The step after
        // the release adds nothing, so the total stays 3.
        t.h.Step(3);
        t.h.input().SetKey(engine::Key::Escape, false);
        t.h.Step();
        EXPECT_EQ(game->calls, sdk == 1 ? 3 : 0) << "SDK " << sdk << ": every frame the key is held";
    }
}

TEST(HubLevelReporting, OneStartAndOneEndEventPerGameScene) {
    Hub t;
    t.Start();
    auto build = [](engine::Runtime& rt) {
        // The title is set while the scene is being built, before the first frame runs, so the
        // start event can already carry it.
        rt.CreateObject("GameTwoReport").Add<home::LevelReporting>().gg = home::GameTitle::GameTwo;
    };
    engine::SceneRegistry::Add("ReportedGame", build);
    ASSERT_TRUE(t.h.Load("ReportedGame"));
    // Several frames pass to show that the start event is tied to the scene and is not repeated
    // for each frame.
    t.h.Step(5);
    EXPECT_EQ(t.analytics->Count("level_start"), 1);
    EXPECT_EQ(t.analytics->events.back().Param("level_name"), "GameTwo");
    EXPECT_EQ(t.analytics->Count("level_end"), 0);
    // Leaving the game scene for the hub is what raises the end event; the hub scene itself adds
    // no start event.
    t.Start();
    EXPECT_EQ(t.analytics->Count("level_start"), 1);
    ASSERT_EQ(t.analytics->Count("level_end"), 1);
    // The two events name the level differently: the start uses the title from gg, "GameTwo", and
    // the end uses the object's name, "GameTwoReport".
    EXPECT_EQ(t.analytics->events.back().Param("level_name"), "GameTwoReport");
}

}  // namespace
