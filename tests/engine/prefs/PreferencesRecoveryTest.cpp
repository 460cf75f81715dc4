// A damaged file must never crash the game, never be overwritten unseen, and should cost the
// player as little as possible: the last good copy is used when there is one.
#include <gtest/gtest.h>

#include <string>

#include "PrefsTestFolder.h"
#include "engine/prefs/Preferences.h"

namespace engine::test {
namespace {

// An int and a float, so a restore is checked for both kinds.
const std::string kGoodFile = R"({"format": 1, "values": {"G_2_GMS": {"int": 445}, "VR_CAM": {"float": 0.1}}})";

using PreferencesRecovery = PrefsFolder;

TEST_F(PreferencesRecovery, DamagedFileIsSetAsideAndTheBackupUsedWhenGood) {
    // The texts run from no JSON at all to well-formed JSON of the wrong shape; a single bad value
    // condemns the whole file. 2147483648 is one more than a 32-bit int holds, and 1e39 is beyond
    // the largest float, about 3.4e38.
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"empty", ""},
        {"zero bytes", std::string(512, '\0')},
        {"truncated", kGoodFile.substr(0, kGoodFile.size() / 2)},
        {"not JSON", "G_2_GMS=445\n"},
        {"not an object", "[1, 2]"},
        {"no values", R"({"format": 1})"},
        {"unknown format", R"({"format": 2, "values": {}})"},
        {"value not tagged", R"({"format": 1, "values": {"G_2_GMS": 445}})"},
        {"unknown tag", R"({"format": 1, "values": {"G_2_GMS": {"bool": true}}})"},
        {"two tags", R"({"format": 1, "values": {"G_2_GMS": {"int": 1, "float": 2}}})"},
        {"int as text", R"({"format": 1, "values": {"G_2_GMS": {"int": "445"}}})"},
        {"int with fraction", R"({"format": 1, "values": {"G_2_GMS": {"int": 4.5}}})"},
        {"int over 32 bits", R"({"format": 1, "values": {"G_2_GMS": {"int": 2147483648}}})"},
        {"float over 32 bits", R"({"format": 1, "values": {"VR_CAM": {"float": 1e39}}})"},
        {"string as number", R"({"format": 1, "values": {"wesdfrD$43": {"string": 7}}})"},
    };
    int folder = 0;
    for (const auto& c : damaged) {
        for (const bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withBackup ? ", good backup" : ", no backup"));
            // Fifteen texts, each with and without a backup, use 30 folders, so no set-aside copy
            // is counted twice.
            const fs::path file = dir_ / std::to_string(folder++) / "prefs.json";
            const fs::path backup = Preferences::BackupFileFor(file);
            WriteText(file, c.text);
            if (withBackup) WriteText(backup, kGoodFile);

            Log log;
            log.SetEcho(false);
            auto prefs = Preferences::OpenFile(file, log);

            // Opening alone moves the damaged file away, before any save could write over it.
            EXPECT_FALSE(fs::exists(file));
            const auto aside = SetAside(file);
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(ReadText(aside[0]), c.text);
            // One warning for the damaged file, and one more when the backup steps in.
            ASSERT_EQ(CountLines(log, LogLevel::Warning), withBackup ? 2 : 1);
            // The damage has to be the first thing logged, ahead of the restore.
            const std::string warning(log.Lines().front().text);
            // The space after the path keeps a longer path that merely begins the same from
            // matching.
            EXPECT_NE(warning.find(file.string() + " "), std::string::npos) << warning;
            EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;
            if (withBackup) {
                EXPECT_TRUE(log.Contains("Preferences restored from backup " + backup.string()));
                EXPECT_EQ(prefs->GetInt("G_2_GMS"), 445);
                // Exact on purpose: the text 0.1 must give the same float as the literal.
                EXPECT_EQ(prefs->GetFloat("VR_CAM"), 0.1f);
            } else {
                EXPECT_FALSE(prefs->HasKey("G_2_GMS"));
            }

            // Saving anew must put a good file in place and leave the set-aside copy as it was.
            prefs->SetInt("G_2_GMS", 1);
            prefs->Save();
            EXPECT_TRUE(prefs->WaitUntilWritten());
            EXPECT_EQ(ReadText(aside[0]), c.text);
            EXPECT_EQ(Preferences::OpenFile(file, log)->GetInt("G_2_GMS"), 1);
        }
    }
}

TEST_F(PreferencesRecovery, DamagedBackupIsSetAsideToo) {
    const fs::path backup = Preferences::BackupFileFor(File());
    // The two broken texts differ, so a copy set aside under the wrong name would be noticed.
    WriteText(File(), "{");
    WriteText(backup, "}");
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("G_2_GMS"));
    EXPECT_EQ(SetAside(File()).size(), 1u);
    ASSERT_EQ(SetAside(backup).size(), 1u);
    EXPECT_EQ(ReadText(SetAside(backup)[0]), "}");
    // One warning for each damaged file; the store then starts empty.
    EXPECT_EQ(CountLines(log_, LogLevel::Warning), 2);
}

TEST_F(PreferencesRecovery, RecoveredValuesSurviveAStartWithoutSave) {
    WriteText(File(), "garbage");
    WriteText(Preferences::BackupFileFor(File()), kGoodFile);
    // The store is a temporary that closes at the end of the statement without a save, so the
    // recovered values are still only in the backup.
    EXPECT_EQ(Open()->GetInt("G_2_GMS"), 445);
    // The damaged file is gone now; the next start must still find the gems in the backup.
    EXPECT_EQ(Open()->GetInt("G_2_GMS"), 445);
}

TEST_F(PreferencesRecovery, DamagedTwiceInOneSecondKeepsBothCopies) {
    WriteText(File(), "first");
    // The store is dropped at once; the call is there only to have the damaged file set aside.
    Open();
    WriteText(File(), "second");
    Open();
    const auto aside = SetAside(File());
    // Both copies are made within moments, so a name built from the time alone would let the
    // second replace the first.
    ASSERT_EQ(aside.size(), 2u);
    // Comparing the texts with each other works in whatever order the copies are listed.
    EXPECT_NE(ReadText(aside[0]), ReadText(aside[1]));
}

TEST_F(PreferencesRecovery, MissingFileIsAQuietEmptyStore) {
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("G_2_GMS"));
    EXPECT_LE(log_.Lines().size(), 1u);
    // If the Debug lines are as many as all lines, the store logged nothing at a higher level.
    EXPECT_EQ(CountLines(log_, LogLevel::Debug), static_cast<int>(log_.Lines().size()));
}

}  // namespace
}  // namespace engine::test
