/*
 * Checks the store's ordinary behaviour, first in memory and then through a file. The in-memory
 * tests fix what the getters answer for absent or differently typed keys and when a write counts
 * as unsaved. The file tests write, save and open the same path again, so values pass through the
 * JSON text and back; some also read that text directly. A value reaches the disk only through
 * Save(), which hands it to a writer, so a test that looks at the file while its store is open
 * first calls WaitUntilWritten().
 */
#include "engine/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "PrefsTestFolder.h"

namespace engine::test {
namespace {

TEST(PreferencesValues, AbsentKeysReadAsDefaults) {
    auto prefs = Preferences::InMemory();
    EXPECT_EQ(prefs->GetInt("G_2_GMS"), 0);
    EXPECT_EQ(prefs->GetFloat("VR_CAM"), 0.0f);
    EXPECT_EQ(prefs->GetString("wesdfrD$43"), "");
    // Asked after the reads, so it also shows that reading an absent key does not create it.
    EXPECT_FALSE(prefs->HasKey("G_2_GMS"));
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    EXPECT_EQ(prefs->SaveCount(), 0);
}

// All steps write the same key of one store in turn, so each starts from the type the previous one
// left. Nothing is converted: after the string "7" the int reads as 0.
TEST(PreferencesValues, EachWriteReplacesTheTypeAndOtherTypesReadAsDefaults) {
    struct Step {
        const char* what;
        std::function<void(Preferences&)> write;
        int32_t asInt;
        float asFloat;
        std::string asString;
    };
    const Step steps[] = {
        {"int", [](Preferences& p) { p.SetInt("k", 7); }, 7, 0.0f, ""},
        {"string over int", [](Preferences& p) { p.SetString("k", "7"); }, 0, 0.0f, "7"},
        {"float over string", [](Preferences& p) { p.SetFloat("k", 7.5f); }, 0, 7.5f, ""},
        {"int over float", [](Preferences& p) { p.SetInt("k", -3); }, -3, 0.0f, ""},
        {"empty string over int", [](Preferences& p) { p.SetString("k", ""); }, 0, 0.0f, ""},
    };
    auto prefs = Preferences::InMemory();
    prefs->SetInt("K", 99);  // keys are case-sensitive
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.write(*prefs);
        // After the last step every getter returns its default, and only HasKey tells the stored
        // empty string from an absent key.
        EXPECT_TRUE(prefs->HasKey("k"));
        EXPECT_EQ(prefs->GetInt("k"), step.asInt);
        EXPECT_EQ(prefs->GetFloat("k"), step.asFloat);
        EXPECT_EQ(prefs->GetString("k"), step.asString);
    }
    EXPECT_EQ(prefs->GetInt("K"), 99);
}

TEST(PreferencesValues, SaveCountsEveryCallAndClearsPendingWrites) {
    auto prefs = Preferences::InMemory();
    // Writing 0 to an absent key is a change, although the key already read as 0.
    prefs->SetFloat("VR_CAM", 0.0f);
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    prefs->Save();
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    // Nothing is pending here, yet the call still counts, which makes two.
    prefs->Save();
    EXPECT_EQ(prefs->SaveCount(), 2);

    prefs->SetFloat("VR_CAM", 0.0f);  // same value: nothing to save
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    prefs->SetFloat("VR_CAM", -0.0f);  // compares equal, but is a different value
    EXPECT_TRUE(prefs->HasUnsavedChanges());
}

using PreferencesFile = PrefsFolder;

TEST_F(PreferencesFile, OddKeysAndValuesRoundTrip) {
    // Keys and values full of quotes, backslashes, braces and control characters would break the
    // JSON if they were not escaped. The texts with a zero byte are given with their lengths, 10
    // and 3, because a plain literal would end at that byte.
    const std::pair<std::string, std::string> strings[] = {
        {"wesdfrD$43", "2024/03/07"},
        {"2024/03/07HAouijudbd", "x"},
        {"3/7/2024_chest", "opened"},
        {"quote\"d", "say \"hi\""},
        {"back\\slash\\", "C:\\games\\"},
        {"{\"values\": {}}", "}]"},
        {"new\nline\ttab", "\r\n"},
        {"ünïcødé 鍵 🎮", "ключ"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"", "empty key"},
        {"Case", "upper"},
        {"case", "lower"},
    };
    {
        auto prefs = Open();
        for (const auto& [key, value] : strings) prefs->SetString(key, value);
        prefs->SetInt("G_2_GMS", 445);
        prefs->SetInt("min", std::numeric_limits<int32_t>::min());
        prefs->SetInt("max", std::numeric_limits<int32_t>::max());
        // Not waited for: the store closes at the end of the block, and the values must be there
        // for the next one.
        prefs->Save();
    }
    auto prefs = Open();
    for (const auto& [key, value] : strings) EXPECT_EQ(prefs->GetString(key), value) << key;
    EXPECT_EQ(prefs->GetInt("G_2_GMS"), 445);
    EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(CountLines(log_, LogLevel::Warning) + CountLines(log_, LogLevel::Error), 0);

    // A person can open the file and find the gems.
    const auto doc = nlohmann::json::parse(ReadText(File()));
    // Pins the layout itself: a format number, then each value under its key with its type as the
    // tag.
    EXPECT_EQ(doc["format"], 1);
    EXPECT_EQ(doc["values"]["G_2_GMS"]["int"], 445);
    EXPECT_EQ(doc["values"]["quote\"d"]["string"], "say \"hi\"");
}

TEST_F(PreferencesFile, FloatsReadBackBitExactAndShort) {
    // The edges of the type: both zeros, the smallest normal and subnormal values, the largest,
    // and the infinities, which JSON numbers cannot express. 16777217 is 2^24 + 1, which a float
    // cannot hold, so it is already rounded to 16777216 here.
    const float table[] = {0.1f,
                           1.0f / 3.0f,
                           -2.5f,
                           0.0f,
                           -0.0f,
                           16777217.0f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    // Plus a spread of arbitrary bit patterns, where a double-rounding slip would show.
    std::vector<float> sweep;
    // A fixed seed, so a failing value turns up again in the next run.
    std::mt19937 random(20240307);
    // Patterns for infinity and NaN are skipped, about 1 in 256, and drawn again until there are
    // 4000 finite values.
    while (sweep.size() < 4000) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(f)) sweep.push_back(f);
    }
    {
        auto prefs = Open();
        // The prefixes t and s keep the two sets of numbered keys apart.
        for (std::size_t i = 0; i < std::size(table); ++i) prefs->SetFloat("t" + std::to_string(i), table[i]);
        for (std::size_t i = 0; i < sweep.size(); ++i) prefs->SetFloat("s" + std::to_string(i), sweep[i]);
        prefs->SetFloat("VR_CAM", 0.1f);
        prefs->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs->Save();
    }
    auto prefs = Open();
    // Bits are compared instead of values, since 0.0 == -0.0 would hide a lost sign.
    for (std::size_t i = 0; i < std::size(table); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(prefs->GetFloat("t" + std::to_string(i))), std::bit_cast<uint32_t>(table[i]))
            << table[i];
    // Counted first and checked once, so a general fault gives one failure and not thousands.
    int wrong = 0;
    for (std::size_t i = 0; i < sweep.size(); ++i)
        wrong += std::bit_cast<uint32_t>(prefs->GetFloat("s" + std::to_string(i))) != std::bit_cast<uint32_t>(sweep[i]);
    EXPECT_EQ(wrong, 0);
    // Only that it is still NaN matters; its bits are not compared.
    EXPECT_TRUE(std::isnan(prefs->GetFloat("nan")));

    const auto doc = nlohmann::json::parse(ReadText(File()));
    // The parser reads numbers as doubles, so a float written with needless digits, like
    // 0.10000000149011612, would show them here.
    EXPECT_EQ(doc["values"]["VR_CAM"]["float"].dump(), "0.1");
}

TEST_F(PreferencesFile, WritesReachTheDiskOnlyOnSave) {
    // Neither folder exists yet: opening must cope with that, and the first save has to create
    // both.
    const fs::path file = dir_ / "missing" / "folder" / "prefs.json";
    auto prefs = Preferences::OpenFile(file, log_);
    prefs->SetInt("G_2_GMS", 445);
    EXPECT_FALSE(fs::exists(file));

    prefs->Save();
    EXPECT_TRUE(prefs->WaitUntilWritten());
    EXPECT_FALSE(prefs->HasUnsavedChanges());
    // Made after the save was written, so these two changes live only in this store's memory.
    prefs->SetInt("G_2_GMS", 500);
    prefs->SetString("unsaved", "x");
    EXPECT_TRUE(prefs->HasUnsavedChanges());

    // The first store is still open with its pending changes; the second must see what was saved
    // and not those.
    auto reopened = Preferences::OpenFile(file, log_);
    EXPECT_EQ(reopened->GetInt("G_2_GMS"), 445);
    EXPECT_FALSE(reopened->HasKey("unsaved"));
    EXPECT_FALSE(reopened->HasUnsavedChanges());
}

TEST_F(PreferencesFile, SaveKeepsThePreviousFileAsBackup) {
    auto prefs = Open();
    prefs->SetInt("G_2_GMS", 10);
    prefs->Save();
    prefs->WaitUntilWritten();  // else the writer may only ever see the newer snapshot
    prefs->SetInt("G_2_GMS", 20);
    prefs->Save();
    prefs->WaitUntilWritten();

    EXPECT_EQ(Open()->GetInt("G_2_GMS"), 20);
    // The backup is a complete store in the same format, so it can be opened like any other file.
    // It holds 10, the value from one save earlier.
    EXPECT_EQ(Preferences::OpenFile(Preferences::BackupFileFor(File()), log_)->GetInt("G_2_GMS"), 10);
    // Each save must also have cleared away its temporary file.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PreferencesFile, FailedSaveIsLoggedAndKeepsWritesPending) {
    // A plain file stands where the folder should be, so the folder cannot be made, whatever
    // rights the test runs with.
    WriteText(dir_ / "not-a-folder", "");
    auto prefs = Preferences::OpenFile(dir_ / "not-a-folder" / "prefs.json", log_);
    prefs->SetInt("G_2_GMS", 445);
    prefs->Save();
    EXPECT_FALSE(prefs->WaitUntilWritten());
    // The count is of calls to Save(), not of successes.
    EXPECT_EQ(prefs->SaveCount(), 1);
    // The failed write stays pending, so a later save can still bring it to the disk.
    EXPECT_TRUE(prefs->HasUnsavedChanges());
    EXPECT_EQ(CountLines(log_, LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine::test
