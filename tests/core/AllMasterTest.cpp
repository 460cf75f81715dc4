// The app-wide object across hub starts, and the look-ups of the localization table.
#include <gtest/gtest.h>

#include "core/AllMaster.h"
#include "core/Localize.h"
#include "engine/platform/Assets.h"
#include "tests/support/Harness.h"

namespace {

using core::AllMaster;

const core::GameSettings& Table() { return core::GameSettings::Default(); }

// A stand-in for the hub: the master object and a localized label.
void BuildHub(engine::Runtime& rt) {
    // Each load of a hub scene runs this again and adds another AllMaster, set to SDK 0 and no
    // skipping. The tests check that only the first instance is left afterwards.
    auto& m = rt.CreateObject("AllMaster");
    auto& master = m.Add<AllMaster>();
    master.GS = &Table();
    master.SDK = 0;
    master.SkipLoadingScreen = false;
    auto& label = rt.CreateObject("Title");
    label.Add<engine::Label>();
    label.Add<core::LocalizeText>().TextNumber = Table().NumberOf("continue");
}

// Languages run from 0 to 6. The number 7, the first past the end, must give a null pointer and
// not another language's text.
TEST(Localization, EveryTextHasAllSevenLanguages) {
    const auto& t = Table();
    ASSERT_GT(t.Text.size(), 5u);
    for (std::size_t n = 0; n < t.Text.size(); ++n)
        for (int lang = 0; lang < 7; ++lang) {
            const core::data* d = t.Text[n].ForLanguage(lang);
            EXPECT_FALSE(d->text.empty()) << t.keys[n] << " in language " << lang;
            EXPECT_FALSE(d->fontAsset.empty()) << t.keys[n] << " in language " << lang;
        }
    EXPECT_EQ(t.Text[0].ForLanguage(7), nullptr);
}

TEST(AllMasterRuns, OneInstanceAcrossHubStartsRefreshedEachTime) {
    testing_support::Harness h;
    engine::SceneRegistry::Add("TestHub", BuildHub);
    engine::SceneRegistry::Add("TestGame", [](engine::Runtime& rt) { rt.CreateObject("Player"); });
    h.prefs().SetInt(core::LANGUAGE, 3);
    h.Load("TestHub");
    AllMaster* first = *AllMaster::master;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Language, 3);
    EXPECT_EQ(first->GetText(Table().NumberOf("continue")), "続ける");
    EXPECT_EQ(first->GetFontAsset(Table().NumberOf("continue")), "cjk");
    *AllMaster::MasterLoaded = true;  // the hub's start-up does this

    // Both values differ from what BuildHub sets, so finding 0 and false after the return to the
    // hub shows that the surviving instance was refreshed.
    first->SDK = 1;
    first->SkipLoadingScreen = true;  // as the lobby leaves it
    h.Load("TestGame");
    EXPECT_EQ(*AllMaster::master, first);
    // The stored language changes from 3 to 6 outside the hub; the next hub load has to pick it
    // up.
    h.prefs().SetInt(core::LANGUAGE, 6);
    h.Load("TestHub");
    // One frame runs before the check, and by then the second AllMaster must be gone from the
    // roots.
    h.Step();
    EXPECT_EQ(*AllMaster::master, first) << "the first instance stays";
    EXPECT_EQ(first->Language, 6);
    EXPECT_EQ(first->SDK, 0);
    EXPECT_FALSE(first->SkipLoadingScreen);
    int masters = 0;
    for (engine::GameObject* r : h.rt().Roots()) masters += r->name() == "AllMaster";
    EXPECT_EQ(masters, 1);
}

// The hub replaced before its start-up marked the run (a load on its very first frame): the
// live instance still stays the only one.
TEST(AllMasterRuns, HubLoadedAgainBeforeItsStartUpKeepsOneInstance) {
    testing_support::Harness h;
    engine::SceneRegistry::Add("TestHub3", BuildHub);
    h.Load("TestHub3");
    AllMaster* first = *AllMaster::master;
    ASSERT_NE(first, nullptr);
    // This is the state under test: unlike the test above, nothing has set MasterLoaded when the
    // hub loads again.
    ASSERT_FALSE(*AllMaster::MasterLoaded);
    h.Load("TestHub3");
    h.Step();
    EXPECT_EQ(*AllMaster::master, first);
    int masters = 0;
    for (engine::GameObject* r : h.rt().Roots()) masters += r->name() == "AllMaster";
    EXPECT_EQ(masters, 1);
}

// SetLanguage stores the choice and saves it once, but a label that is already showing keeps its
// text. Language 4 appears as "Weiter" only after the label's object has been switched off and on.
TEST(AllMasterRuns, LanguageChangesReachWidgetsOnlyWhenSwitchedOnAgain) {
    testing_support::Harness h;
    engine::SceneRegistry::Add("TestHub2", BuildHub);
    h.Load("TestHub2");
    auto* label = h.rt().Find("Title")->Get<engine::Label>();
    EXPECT_EQ(label->text(), "Continue") << "nothing stored: English";
    AllMaster* m = *AllMaster::master;
    m->SetLanguage(4);
    EXPECT_EQ(h.prefs().GetInt(core::LANGUAGE), 4);
    EXPECT_EQ(h.prefs().SaveCount(), 1);
    EXPECT_EQ(label->text(), "Continue");
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
    EXPECT_EQ(label->text(), "Weiter");

    // 9 is outside 0 to 6, so the look-ups must answer with an empty text and no font.
    m->SetLanguage(9);
    EXPECT_EQ(m->GetText(0), "");
    EXPECT_FALSE(m->GetFont(0).has_value());
    EXPECT_FALSE(m->GetFontAsset(0).has_value());
}

}  // namespace
