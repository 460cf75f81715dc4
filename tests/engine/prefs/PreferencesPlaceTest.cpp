// What can stand where the store should be, and what the game does about it: a file it may not
// read, something that is not a file, a folder it may not write, a huge file, another copy of
// the game holding the folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "PrefsTestFolder.h"
#include "engine/prefs/Preferences.h"

namespace engine::test {
namespace {

// Holds 1420 gems, so a run that could read it is told from one that started empty with 0.
const std::string kGood = R"({"format": 1, "values": {"G_2_GMS": {"int": 1420}}})";

using PreferencesPlace = PrefsFolder;

TEST_F(PreferencesPlace, WhatCannotBeReadIsLeftAloneAndNotWrittenOver) {
    using Trouble = Preferences::Trouble;
    // In the first four cases nothing can be read, so the player starts with 0. Opening a FIFO for
    // reading can wait forever for a writer, and /dev/zero never ends, so the store has to refuse
    // both instead of simply reading them.
    const struct Case {
        const char* what;
        std::function<void(const fs::path& file)> setUp;
        Trouble trouble;
        int32_t gems;  // what the player has in this run
    } cases[] = {
        {"file without read permission",
         [](const fs::path& f) {
             WriteText(f, kGood);
             fs::permissions(f, fs::perms::none);
         },
         Trouble::FileUnreadable, 0},
        {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0666), 0); }, Trouble::FileUnreadable, 0},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, Trouble::FileUnreadable, 0},
        {"link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, Trouble::FileUnreadable, 0},
        {"read-only folder",
         [](const fs::path& f) {
             WriteText(f, kGood);
             // Without write permission the folder can still be searched and its file read, but
             // nothing can be created or renamed in it. So the 1420 gems load and only saving
             // fails.
             fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);
         },
         Trouble::NoPermission, 1420},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own numbered folder, so nothing left by one can change the next.
        const fs::path folder = dir_ / std::to_string(n++);
        fs::create_directory(folder);
        // Set explicitly, so the umask plays no part and only the case's own setup restricts
        // access.
        fs::permissions(folder, fs::perms::all);
        const fs::path file = folder / "prefs.json";
        c.setUp(file);
        // symlink_status looks at the link itself and does not follow it, so a link replaced by a
        // regular file would show up afterwards.
        const auto before = fs::symlink_status(file).type();
        RunAsPlayer([&] {
            Log log;
            log.SetEcho(false);
            auto prefs = Preferences::OpenFile(file, log);
            EXPECT_EQ(prefs->GetInt("G_2_GMS"), c.gems);
            prefs->SetInt("G_2_GMS", 1500);
            prefs->Save();
            EXPECT_FALSE(prefs->WaitUntilWritten());
            EXPECT_EQ(prefs->trouble(), c.trouble);
            EXPECT_EQ(prefs->failedSaves(), 1);
            EXPECT_TRUE(prefs->HasUnsavedChanges()) << "kept for the next save";
            // No value was written since the failed save; the pending one alone must make the
            // store try again.
            prefs->Save();
            prefs->WaitUntilWritten();
            EXPECT_EQ(prefs->failedSaves(), 2) << "tried again";
            // Opening and two failed saves together leave one line, so a player who saves often
            // does not fill the log.
            EXPECT_EQ(CountLines(log, LogLevel::Warning) + CountLines(log, LogLevel::Error), 1) << "said once";
        });
        // Lifts the read-only case's limits again, so the folder can be emptied later.
        fs::permissions(folder, fs::perms::all);
        EXPECT_EQ(fs::symlink_status(file).type(), before);
        if (fs::is_regular_file(fs::symlink_status(file))) {
            // The first case took away every permission, so reading has to be allowed before the
            // text can be compared.
            fs::permissions(file, fs::perms::owner_read);
            EXPECT_EQ(ReadText(file), kGood);
        }
        // Trouble of this kind is not damage: the file is neither moved aside nor given a backup.
        EXPECT_TRUE(SetAside(file).empty());
        EXPECT_FALSE(fs::exists(Preferences::BackupFileFor(file)));
    }
}

TEST_F(PreferencesPlace, AHugeStoreIsLoadedAndReported) {
    auto prefs = Open();
    // 50u << 20 is 52428800 bytes, the 50 MB that the warning names.
    prefs->SetString("huge", std::string(50u << 20, 'x'));
    prefs->SetInt("G_2_GMS", 1420);
    prefs->Save();
    ASSERT_TRUE(prefs->WaitUntilWritten());
    // Closes the first store, so the second has to load everything from the disk.
    prefs.reset();

    auto again = Open();
    EXPECT_EQ(again->GetInt("G_2_GMS"), 1420);
    EXPECT_EQ(again->GetString("huge").size(), 50u << 20);
    // The log covers both stores, so the large file is reported once in all, not at each step.
    EXPECT_EQ(CountLines(log_, LogLevel::Warning), 1);
    EXPECT_TRUE(Mentions(log_, "is large (50 MB)"));
}

TEST_F(PreferencesPlace, ASecondCopyOfTheGameOnTheFolderIsTurnedAwayUntilTheFirstDies) {
    // The first copy reports over this pipe once its store is open; starting the second any
    // earlier would leave open which of them gets the folder.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    if (first == 0) {
        Log log;
        log.SetEcho(false);
        auto prefs = Preferences::OpenFile(File(), log);
        const char ok = prefs->trouble() == Preferences::Trouble::None ? 'y' : 'n';
        // After reporting, the child sleeps in pause() with its store open, which keeps the folder
        // taken until it is killed.
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the first copy has opened its store.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');

    {
        // Only a child can show the conflict: in this process the folder would be shared.
        const pid_t second = ::fork();
        if (second == 0) {
            Log log;
            log.SetEcho(false);
            auto prefs = Preferences::OpenFile(File(), log);
            prefs->SetInt("G_2_GMS", 1500);
            prefs->Save();
            // Checks made in a child do not reach the parent's test result, so the verdict travels
            // as the exit status.
            const bool refused = prefs->trouble() == Preferences::Trouble::FolderInUse && !prefs->WaitUntilWritten() &&
                                 Mentions(log, "another copy of the app is using " + dir_.string());
            ::_exit(refused ? 0 : 1);
        }
        int status = 0;
        ::waitpid(second, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_FALSE(fs::exists(File())) << "the refused copy wrote nothing";
    }

    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // SIGKILL runs no destructors, so a free folder here shows that the lock goes with the process
    // and needs no cleanup.
    auto prefs = Open();
    EXPECT_EQ(prefs->trouble(), Preferences::Trouble::None) << "the lock died with its process";
}

}  // namespace
}  // namespace engine::test
