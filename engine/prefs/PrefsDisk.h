#pragma once
// File steps for the preferences: reading, replacing durably, keeping damaged files aside, and
// the lock that keeps a second copy of the app off the same folder. Errors come back as text
// for the log and an errno for the player's notice; nothing here throws.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine::prefs {

struct DiskError {
    int code = 0;  // errno of the failed step
    std::string text;
};

// Unreadable: it exists, but cannot be read as a regular file (permissions, a FIFO, a device,
// a folder, a read error). Such a file is not ours to judge, so it is never moved or replaced.
enum class ReadResult { Ok, Missing, Unreadable };

ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& text, DiskError& error);

// A temp file of this process in the same folder, fsync, rename over `file`, fsync the folder.
// When `backup` is given the current `file` becomes it first, so one good copy survives any
// crash. Creates the folder if needed.
bool WriteDurably(const std::filesystem::path& file, std::string_view text,
                  const std::filesystem::path* backup, DiskError& error);

// Renames `file` to "<file>.damaged-YYYYMMDD-HHMMSS" (plus "-2", "-3"... when that exists)
// and returns the new path, or an empty path when the rename failed.
std::filesystem::path MoveAside(const std::filesystem::path& file, DiskError& error);
// Writes `text` durably under such a name beside `file`, which stays as it is.
std::filesystem::path CopyAside(const std::filesystem::path& file, std::string_view text, DiskError& error);

// Removes temp files that a killed process left beside `file`. Only with the folder locked.
void RemoveLeftoverTemps(const std::filesystem::path& file);

// An exclusive lock on a folder, released when the process ends however it ends. Opening the
// same folder again in this process shares the lock.
class FolderLock {
public:
    // Shared: this process held it already, and may be writing there.
    enum class Result { Held, Shared, HeldByAnother, Unavailable };
    // Unavailable: the folder cannot be opened (it cannot be made, or is not readable);
    // nothing can be written there then either.
    static Result Take(const std::filesystem::path& folder, std::shared_ptr<FolderLock>& lock, DiskError& error);

    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock(int fd, dev_t dev, ino_t ino) : fd_(fd), dev_(dev), ino_(ino) {}
    int fd_;
    dev_t dev_;
    ino_t ino_;
};

}  // namespace engine::prefs
