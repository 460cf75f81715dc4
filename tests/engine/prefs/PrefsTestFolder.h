/*
 * Gives a test an empty folder of its own and opens preferences on prefs.json inside it. Each Open
 * in a test uses the same path and the same log_, so a test can reopen the file that an earlier
 * Preferences worked on. The static helpers read, write and list files directly, without going
 * through Preferences.
 */
#pragma once
// A fresh folder per test under the system temp folder, removed afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/Preferences.h"

namespace engine::test {

namespace fs = std::filesystem;

class PrefsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("prefs-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // The process id and test name keep overlapping runs apart; this clears what an earlier
        // run with the same id left if it ended before TearDown.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        log_.SetEcho(false);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / "prefs.json"; }
    std::unique_ptr<Preferences> Open() { return Preferences::OpenFile(File(), log_); }

    static std::string ReadText(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteText(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Files that `file` was renamed to when found damaged: "<file>.damaged-YYYYMMDD-HHMMSS[-n]".
    static std::vector<fs::path> SetAside(const fs::path& file) {
        const std::regex stamp(R"(\.damaged-\d{8}-\d{6}(-\d+)?)");
        const std::string prefix = file.filename().string();
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            // The whole rest of the name must match, so prefs.json itself (empty rest) and a name
            // like prefs.json.tmp are left out.
            if (name.starts_with(prefix) && std::regex_match(name.substr(prefix.size()), stamp))
                found.push_back(entry.path());
        }
        // Directory order is unspecified. Sorting by name puts the stamps in time order, though as
        // text -10 comes before -2.
        std::sort(found.begin(), found.end());
        return found;
    }
    static bool Mentions(const Log& log, std::string_view part) {
        return std::any_of(log.Lines().begin(), log.Lines().end(),
                           [&](const LogLine& line) { return line.text.find(part) != std::string::npos; });
    }
    static int CountLines(const Log& log, LogLevel level) {
        return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                              [&](const LogLine& line) { return line.level == level; }));
    }

    // Runs `body` in a child process as an ordinary user: root reads and writes anything, so a
    // permission case run as root would prove nothing. The child's failed expectations, a crash
    // or a hang fail the test.
    static void RunAsPlayer(const std::function<void()>& body) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(20);
            // The group goes first, since setgid would fail once setuid has given up root. Exit
            // code 3 tells a failed switch from failed expectations, which give 1.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
            // This works on the child's copy of memory: changes to captured variables or log_
            // never reach the parent, only files and the exit status do.
            body();
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }

    fs::path dir_;
    Log log_;
};

}  // namespace engine::test
