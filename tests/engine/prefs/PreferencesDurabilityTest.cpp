// The game may be killed at any moment (task switcher, low memory, dead battery): what Save()
// wrote must be there on the next start, and nothing else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "PrefsTestFolder.h"
#include "engine/prefs/Preferences.h"

namespace engine::test {
namespace {

// Runs `body` in a child process that ends itself; returns the wait status.
int RunInChild(const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        try {
            body();
        } catch (...) {
        }
        ::_exit(100);  // body is expected never to return
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

using PreferencesDurability = PrefsFolder;

TEST_F(PreferencesDurability, OnlySavedWritesSurviveTheProcess) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "exited without saving");
        std::filesystem::remove_all(dir_);
        const int status = RunInChild([&] {
            Log log;
            log.SetEcho(false);
            auto prefs = Preferences::OpenFile(File(), log);
            prefs->SetInt("G_2_GMS", 445);
            prefs->SetString("wesdfrD$43", "2024/03/07");
            prefs->Save();
            if (!prefs->WaitUntilWritten() || prefs->HasUnsavedChanges()) ::_exit(3);
            prefs->SetInt("G_2_GMS", 9999);
            prefs->SetString("unsaved", "x");
            if (killed) ::raise(SIGKILL);
            ::_exit(0);
        });
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        auto prefs = Open();
        EXPECT_EQ(prefs->GetInt("G_2_GMS"), 445);
        EXPECT_EQ(prefs->GetString("wesdfrD$43"), "2024/03/07");
        EXPECT_FALSE(prefs->HasKey("unsaved"));
    }
}

TEST_F(PreferencesDurability, DyingHalfwayThroughASaveKeepsThePreviousSave) {
    const int status = RunInChild([&] {
        Log log;
        log.SetEcho(false);
        auto prefs = Preferences::OpenFile(File(), log);
        prefs->SetInt("G_2_GMS", 440);
        prefs->Save();
        prefs->SetInt("G_2_GMS", 445);
        prefs->Save();  // the second save also puts a backup in place
        if (!prefs->WaitUntilWritten()) ::_exit(3);
        // Files may grow to 4 KiB only: writing past that kills the process in mid-write,
        // like a dead battery would.
        const rlimit noCore{0, 0}, fileSize{4096, 4096};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        prefs->SetInt("G_2_GMS", 9999);
        prefs->SetString("pad", std::string(64 * 1024, '.'));
        prefs->SetInt("G_2_GMS", 1);
        prefs->Save();
        prefs->WaitUntilWritten();
        ::_exit(0);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("G_2_GMS"), 445);
    EXPECT_FALSE(prefs->HasKey("pad"));
    EXPECT_EQ(CountLines(log_, LogLevel::Warning) + CountLines(log_, LogLevel::Error), 0);
}

// The writer thread against kills at random moments: each round a child saves as fast as it
// can, and says which values the writer reported on the disk, until it is killed.
TEST_F(PreferencesDurability, KillsAtRandomMomentsNeverTearTheFileNorLoseAWrittenValue) {
    std::mt19937 random(20241224);
    int32_t written = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(report[0]);
            Log log;
            log.SetEcho(false);
            auto prefs = Preferences::OpenFile(File(), log);
            for (int32_t i = prefs->GetInt("G_2_GMS") + 1;; ++i) {
                prefs->SetInt("G_2_GMS", i);
                // Sizes vary from save to save, so a torn or mixed file would show.
                prefs->SetString("pad", std::string(static_cast<std::size_t>(i % 5000), 'x'));
                prefs->Save();
                if (i % 4 == 0 && prefs->WaitUntilWritten() && ::write(report[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(report[1]);
        ::usleep(static_cast<useconds_t>(random() % 15000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        for (int32_t v = 0; ::read(report[0], &v, sizeof v) == sizeof v;) written = v;
        ::close(report[0]);

        Log log;
        log.SetEcho(false);
        auto prefs = Preferences::OpenFile(File(), log);
        const int32_t found = prefs->GetInt("G_2_GMS");
        EXPECT_GE(found, written);
        EXPECT_EQ(prefs->GetString("pad").size(), static_cast<std::size_t>(found % 5000)) << "one snapshot, whole";
        EXPECT_EQ(CountLines(log, LogLevel::Warning) + CountLines(log, LogLevel::Error), 0);
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << "a killed save's temp file stays";
        if (HasFailure()) break;
    }
    EXPECT_GT(written, 0) << "no round got as far as a written value";
}

}  // namespace
}  // namespace engine::test
