// What the player sees of a damaged store, and of saves that do not reach the disk.
#include <optional>
#include <string>

#include "core/SaveNotice.h"
#include "engine/prefs/Preferences.h"
#include "tests/engine/prefs/PrefsTestFolder.h"
#include "tests/home/HubTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using hubtest::Hub;
using hubtest::kPage;

// Wraps a comma-separated list of values, each a key with its type and content, in the store's
// JSON. The type label matters: a number under "string" is damage where an int is expected.
std::string Store(const std::string& values) { return R"({"format": 1, "values": {)" + values + "}}"; }
// Put last in a list, after a comma, to make the store that of a returning player.
const std::string kReturning = R"("First_Open": {"int": 420}, "wesdfrD$43": {"string": "2024/03/01"})";
const std::string kGemViewer = kPage + "Header/Gems/GemViewer";
const std::string kNotice = "AllMaster/SaveNotice/Panel";

// The hub's view of the test folder's store, after an orderly exit.
std::unique_ptr<Preferences> Reopen(const fs::path& file) {
    // Static, so the log is still there for as long as the returned store is used.
    static engine::Log quiet;
    quiet.SetEcho(false);
    return Preferences::OpenFile(file, quiet, core::kKeyTable);
}

using HubStore = engine::test::PrefsFolder;

TEST_F(HubStore, ADamagedValueNeverCostsTheBalance) {
    // storedAfter is the balance on disk after the exit, with nullopt when the key must be gone.
    // damaged tells whether the original file must have been set aside.
    const struct Case {
        const char* what;
        std::string text;
        bool claimDaily;
        const char* shown;
        std::optional<int32_t> storedAfter;
        bool damaged = true;
    } cases[] = {
        {"first-open flag as text",
         Store(R"("G_2_GMS": {"int": 1420}, "First_Open": {"string": "420"}, "wesdfrD$43": {"string": "2024/03/01"})"),
         false, "1000", 1420},
        {"balance as text", Store(R"("G_2_GMS": {"string": "1420"}, )" + kReturning), false, "0", std::nullopt},
        {"balance below zero", Store(R"("G_2_GMS": {"int": -7}, )" + kReturning), false, "0", std::nullopt},
        {"largest balance, then a bonus", Store(R"("G_2_GMS": {"int": 2147483647}, )" + kReturning), true,
         "2147483227", 2147483647, false},
        {"balance beside a NaN inset", Store(R"("G_2_GMS": {"int": 1420}, "VR_CAM": {"float": "nan"}, )" + kReturning),
         false, "1000", 1420},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so one case's set-aside copy is not counted in the next.
        const fs::path folder = dir_ / std::to_string(n++);
        WriteText(folder / "preferences.json", c.text);
        {
            Hub t(folder);
            t.Start();
            if (c.claimDaily) t.hub().ClaimDailyBonus();
            // The viewer takes 420 off the stored balance, so 1420 shows 1000. A dropped balance
            // shows 0, not -420. The largest int stays where it is when 25 is added instead of
            // wrapping below zero, and shows 2147483227.
            EXPECT_EQ(t.Text(kGemViewer), c.shown);
            EXPECT_FALSE(t.Active(kNotice));
            // Shutdown makes the exit save, so it has to come before the file is opened again.
            t.h.rt().Shutdown();
            EXPECT_TRUE(t.h.log().Contains("Preferences saved on exit"));
        }
        auto after = Reopen(folder / "preferences.json");
        EXPECT_EQ(after->HasKey(core::GEMS), c.storedAfter.has_value());
        if (c.storedAfter) {
            EXPECT_EQ(after->GetInt(core::GEMS), *c.storedAfter);
        }
        EXPECT_EQ(after->GetInt(core::OPEN), 420) << "still a returning player";
        EXPECT_FALSE(after->HasKey(core::VrCamState)) << "the inset falls back to the full-width eye";
        const auto aside = SetAside(folder / "preferences.json");
        ASSERT_EQ(aside.size(), c.damaged ? 1u : 0u);
        if (c.damaged) {
            // The set-aside file holds the damaged text unchanged, byte for byte as it was
            // written.
            EXPECT_EQ(ReadText(aside[0]), c.text);
        }
    }
}

TEST_F(HubStore, ASaveThatFailsIsShownInHubAndGamesAndSaidAtExit) {
    const std::string text = Store(R"("G_2_GMS": {"int": 1420}, "language_index": {"int": 1}, )" + kReturning);
    WriteText(dir_ / "preferences.json", text);
    // Without write permission on the folder no new store file can be put there, while the
    // existing one can still be read.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    RunAsPlayer([&] {
        Hub t(dir_);
        t.Start();
        // Waits for the write to end and returns false when it failed; the notice appears on the
        // next frame.
        EXPECT_FALSE(t.h.prefs().WaitUntilWritten()) << "start-up's save";
        t.h.Step();
        EXPECT_TRUE(t.Active(kNotice));
        EXPECT_EQ(t.Text(kNotice + "/Message"), "No se pudo guardar el progreso: el almacenamiento es de solo lectura");
        t.h.StepSeconds(core::SaveNotice::kShownSeconds + 0.1f);
        EXPECT_FALSE(t.Active(kNotice)) << "a short notice";

        // The bonus is shown, and tried again with every later save.
        t.hub().ClaimDailyBonus();
        // 1420 + 25 - 420: the claim counts in memory although it has not reached the disk.
        EXPECT_EQ(t.Text(kGemViewer), "1025");
        t.h.prefs().WaitUntilWritten();
        t.h.Step();
        EXPECT_TRUE(t.Active(kNotice));

        // A game's save says so too: the notice is kept across scenes.
        engine::SceneRegistry::Add("StoreTestGame", [](engine::Runtime& rt) { rt.CreateObject("Player"); });
        ASSERT_TRUE(t.h.Load("StoreTestGame"));
        // Lets the earlier notice run out first, so that the one seen below must come from the
        // game's own save.
        t.h.StepSeconds(core::SaveNotice::kShownSeconds + 0.1f);
        EXPECT_FALSE(t.Active(kNotice));
        t.h.prefs().SetInt(core::G1_MAX_KILL, 3);
        t.h.prefs().Save();
        t.h.prefs().WaitUntilWritten();
        t.h.Step();
        EXPECT_TRUE(t.Active(kNotice));

        t.h.rt().Shutdown();
        EXPECT_FALSE(t.h.log().Contains("Preferences saved on exit"));
        EXPECT_TRUE(Mentions(t.h.log(), "Preferences not saved on exit: "));
    });
    // None of the failed saves touched the old file, so the last good progress is kept.
    EXPECT_EQ(ReadText(dir_ / "preferences.json"), text);
}

}  // namespace
