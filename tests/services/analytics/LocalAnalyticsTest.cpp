// Local analytics: one JSON line per event, appended and written through at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/analytics/RecordingAnalytics.h"

namespace {

namespace fs = std::filesystem;
using services::AnalyticsService;
using services::LocalAnalytics;

// The path joins the process id and the running test's name, so tests running side by side do not
// share a folder. It has to be built inside a test body, because current_test_info() is null
// outside a running test.
struct TempFolder {
    fs::path path = fs::temp_directory_path() / ("vr-analytics-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same id may have left but does not create the folder, so
    // the service has to make it itself.
    TempFolder() { fs::remove_all(path); }
    ~TempFolder() { fs::remove_all(path); }
};

// A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
// count and not as an error of its own.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

engine::DateTime At(int hour, int minute, int second) { return {{2024, 3, 7}, hour, minute, second}; }

TEST(LocalAnalytics, EachEventIsOneJsonLineReadableAtOnceAndLaterRunsAppend) {
    TempFolder tmp;
    const fs::path file = tmp.path / "data" / "analytics.jsonl";  // the folder does not exist yet
    engine::Log log;
    log.SetEcho(false);
    {
        // The clock is passed in as a function, which fixes the time written: 9, 5, 3 must come
        // out padded as 09:05:03.
        LocalAnalytics a(file, [] { return At(9, 5, 3); }, log);
        a.LogEvent(AnalyticsService::kLevelStart, {{std::string(AnalyticsService::kLevelName), "GameTwo"}});
        // Written through: readable before the service goes away.
        ASSERT_EQ(ReadLines(file).size(), 1u);
        // The newline in the note has to be escaped. Written raw it would split the record in two,
        // and both the count of four lines and the parse below would fail.
        a.LogEvent(AnalyticsService::kLevelEnd,
                   {{"level_name", "GameTwo"}, {"score", "1200"}, {"note", "quote \" and\nnewline"}});
        a.LogEvent("", {{"x", "y"}});
        a.LogEvent("tutorial_done");
    }
    // A second service on the same file stands for a later run. The lone \xC3 opens a two-byte
    // UTF-8 character that never ends, which the JSON library refuses to write by default.
    LocalAnalytics(file, [] { return At(23, 59, 59); }, log).LogEvent("app_open", {{"bad_utf8", "caf\xC3"}});

    const auto lines = ReadLines(file);
    // Five events were logged in all; the one without a name leaves a log line and no record.
    ASSERT_EQ(lines.size(), 4u);
    std::vector<nlohmann::json> j;
    for (const auto& line : lines) j.push_back(nlohmann::json::parse(line));  // throws on a bad line

    // Compared as raw text, which also pins the order of the keys; the parsed checks below would
    // not notice a change there.
    EXPECT_EQ(lines[0], R"({"time":"2024-03-07T09:05:03","event":"level_start","params":{"level_name":"GameTwo"}})");
    EXPECT_EQ(j[1]["event"], "level_end");
    EXPECT_EQ(j[1]["params"]["score"], "1200");
    EXPECT_EQ(j[1]["params"]["note"], "quote \" and\nnewline");
    EXPECT_EQ(j[2]["event"], "tutorial_done");
    EXPECT_TRUE(j[2]["params"].is_object() && j[2]["params"].empty());
    EXPECT_EQ(j[3]["time"], "2024-03-07T23:59:59");
    EXPECT_TRUE(j[3]["params"].contains("bad_utf8")) << "a damaged character does not lose the event";
    EXPECT_TRUE(log.Contains("Analytics: an event with no name was dropped"));
}

TEST(LocalAnalytics, AFileThatCannotBeOpenedIsReportedOnce) {
    TempFolder tmp;
    // Opening a folder for writing fails for whichever user runs the test, which taking away
    // permissions would not ensure.
    fs::create_directories(tmp.path / "analytics.jsonl");  // a folder where the file should be
    engine::Log log;
    log.SetEcho(false);
    LocalAnalytics a(tmp.path / "analytics.jsonl", [] { return At(0, 0, 0); }, log);
    a.LogEvent("one");
    a.LogEvent("two");
    int warnings = 0;
    for (const auto& l : log.Lines()) warnings += l.level == engine::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
}

TEST(RecordingAnalytics, KeepsEventsWithTheirParameters) {
    services::RecordingAnalytics a;
    a.LogEvent(AnalyticsService::kLevelStart, {{"level_name", "GameOne"}});
    a.LogEvent(AnalyticsService::kLevelStart, {{"level_name", "GameTwo"}});
    EXPECT_EQ(a.Count("level_start"), 2);
    EXPECT_EQ(a.events[1].Param("level_name"), "GameTwo");
    // Param gives an optional, so a parameter that was not sent can be told from one sent with an
    // empty value.
    EXPECT_FALSE(a.events[1].Param("score").has_value());
}

}  // namespace
