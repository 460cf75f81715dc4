// Stores damaged by hand, an editor or a bad copy, loaded against the collection's key table:
// what the game reads, what the log says, and what is on the disk after the next save.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Gems.h"
#include "core/Keys.h"
#include "tests/engine/prefs/PrefsTestFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using engine::test::PrefsFolder;

// Puts the entries inside the format-1 envelope. The caller supplies bare members, so a further
// entry has to bring its own leading comma. Store(kGems) gives {"format": 1, "values": {"G_2_GMS":
// {"int": 1420}}}.
std::string Store(const std::string& values) { return R"({"format": 1, "values": {)" + values + "}}"; }
// Also serves as a marker: the test searches each case's text for exactly this spelling to decide
// whether the balance must have survived. Cases that damage the balance spell it differently and
// so skip that check.
const std::string kGems = R"("G_2_GMS": {"int": 1420})";

using DamagedStore = PrefsFolder;

// Each case loads its file twice. The first load meets the damage, changes one unrelated key and
// saves; the second must find a store that gives no more warnings.
TEST_F(DamagedStore, ABrokenValueReadsAsAbsentAndCostsNothingElse) {
    const struct Case {
        const char* what;
        std::string text;
        const char* key;
        std::optional<Preferences::Value> reads;  // nullopt: absent
        // Not simply the opposite of reads: a key written twice still reads as its later value,
        // 1420, yet the file is set aside as well.
        bool keptAside;
    } cases[] = {
        {"flag as text", Store(kGems + R"(, "First_Open": {"string": "420"})"), "First_Open", std::nullopt, true},
        {"balance as text", Store(R"("G_2_GMS": {"string": "1420"})"), "G_2_GMS", std::nullopt, true},
        {"balance as number", Store(R"("G_2_GMS": {"float": 1420})"), "G_2_GMS", std::nullopt, true},
        {"inset as integer", Store(kGems + R"(, "VR_CAM": {"int": 0})"), "VR_CAM", std::nullopt, true},
        {"date as integer", Store(kGems + R"(, "wesdfrD$43": {"int": 20240307})"), "wesdfrD$43", std::nullopt, true},
        {"day-stamped claim as text", Store(kGems + R"(, "2024/03/07HAouijudbd": {"string": "1"})"),
         "2024/03/07HAouijudbd", std::nullopt, true},
        {"day-stamped claim out of range", Store(kGems + R"(, "2024/03/07HAi67fghjudbd": {"int": 7})"),
         "2024/03/07HAi67fghjudbd", std::nullopt, true},
        {"balance below zero", Store(R"("G_2_GMS": {"int": -1})"), "G_2_GMS", std::nullopt, true},
        {"largest balance", Store(R"("G_2_GMS": {"int": 2147483647})"), "G_2_GMS", 2147483647, false},
        {"inset NaN", Store(kGems + R"(, "VR_CAM": {"float": "nan"})"), "VR_CAM", std::nullopt, true},
        {"inset infinite", Store(kGems + R"(, "VR_CAM": {"float": "inf"})"), "VR_CAM", std::nullopt, true},
        {"inset minus infinite", Store(kGems + R"(, "VR_CAM": {"float": "-inf"})"), "VR_CAM", std::nullopt, true},
        {"inset 3e38", Store(kGems + R"(, "VR_CAM": {"float": 3e38})"), "VR_CAM", std::nullopt, true},
        {"inset past the step", Store(kGems + R"(, "VR_CAM": {"float": 0.5})"), "VR_CAM", std::nullopt, true},
        {"largest inset", Store(kGems + R"(, "VR_CAM": {"float": 0.15})"), "VR_CAM", 0.15f, false},
        // A language outside the seven gives empty texts; that is how the hub has always shown it.
        {"language outside the seven", Store(kGems + R"(, "language_index": {"int": 99})"), "language_index", 99,
         false},
        {"level past any path", Store(kGems + R"(, "Wobrel_Level": {"int": 2000000000})"), "Wobrel_Level",
         std::nullopt, true},
        {"key of no rule", Store(kGems + R"(, "mine": {"float": 9e9})"), "mine", 9e9f, false},
        {"byte order mark", "\xEF\xBB\xBF" + Store(kGems), "G_2_GMS", 1420, false},
        {"key written twice", Store(R"("G_2_GMS": {"int": 5}, )" + kGems), "G_2_GMS", 1420, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a numbered folder of its own, so neither its store nor a copy set aside
        // can be mistaken for another case's.
        const fs::path file = dir_ / std::to_string(n++) / "prefs.json";
        WriteText(file, c.text);
        engine::Log log;
        log.SetEcho(false);
        {
            auto prefs = Preferences::OpenFile(file, log, core::kKeyTable);
            const Preferences::Value* v = prefs->Lookup(c.key);
            if (c.reads) {
                ASSERT_NE(v, nullptr);
                EXPECT_TRUE(*v == *c.reads);
            } else {
                EXPECT_EQ(v, nullptr);
                // A null lookup alone cannot tell a damaged value from one that was not stored;
                // this flag and the log line can.
                EXPECT_TRUE(prefs->WasDamaged(c.key));
                EXPECT_TRUE(Mentions(log, "Preferences key \"" + std::string(c.key) + "\" holds "));
            }
            if (c.text.find(kGems) != std::string::npos) {
                EXPECT_EQ(prefs->GetInt(core::GEMS), 1420);
            }
            // An unrelated key gives the save something new to write without touching the value
            // under test.
            prefs->SetInt("touched", 1);
            prefs->Save();
            // The checks below read the disk, so the write has to be complete before they run.
            ASSERT_TRUE(prefs->WaitUntilWritten());
        }
        const auto aside = SetAside(file);
        // Has to be an ASSERT: the next check indexes aside[0], which must exist.
        ASSERT_EQ(aside.size(), c.keptAside ? 1u : 0u);
        if (c.keptAside) {
            EXPECT_EQ(ReadText(aside[0]), c.text) << "byte for byte";
        }

        // The save kept every readable value, and the next start is clean.
        engine::Log again;
        again.SetEcho(false);
        auto reopened = Preferences::OpenFile(file, again, core::kKeyTable);
        if (c.text.find(kGems) != std::string::npos) {
            EXPECT_EQ(reopened->GetInt(core::GEMS), 1420);
        }
        // A damaged value is not carried into the saved file, so its key is gone on the second
        // load, while a readable one is still there.
        EXPECT_EQ(reopened->HasKey(c.key), c.reads.has_value());
        EXPECT_EQ(CountLines(again, engine::LogLevel::Warning), 0);
        // Loading the repaired store must not set a second copy aside.
        EXPECT_EQ(SetAside(file).size(), aside.size());
    }
}

// Sums stop at 0 and at the largest 32-bit int instead of wrapping. 2147483600 + 100 would be 53
// past the top and gives 2147483647; 420 - 5000 gives 0.
TEST(GemSums, HoldAtTheEndsOfTheStoredRange) {
    EXPECT_EQ(core::AddGems(2147483647, 100), 2147483647);
    EXPECT_EQ(core::AddGems(2147483600, 100), 2147483647);
    EXPECT_EQ(core::AddGems(1420, -1000), 420);
    EXPECT_EQ(core::AddGems(420, -5000), 0);
    EXPECT_EQ(core::AddGems(5, -2147483647), 0);
}

}  // namespace
