#include "engine/prefs/PrefsDisk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

namespace engine::prefs {

namespace fs = std::filesystem;

namespace {

DiskError Failure(std::string_view what, const fs::path& path, int err) {
    return {err, std::string(what) + " " + path.string() + ": " + std::strerror(err)};
}

class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    // Closing can report a late write error, so the writer checks it.
    bool Close() { return ::close(release()) == 0; }

private:
    int fd_;
};

fs::path Folder(const fs::path& file) {
    fs::path dir = file.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

constexpr std::string_view kTempMark = ".tmp-";

// "<file>.tmp-<pid>-<n>": no other process, and no other save of this one, writes the same file.
fs::path TempFor(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    return WithSuffix(file, std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A complete new file at `path`, on the disk before this returns.
bool WriteSynced(const fs::path& path, std::string_view data, DiskError& error) {
    FileHandle fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        error = Failure("cannot create", path, errno);
        return false;
    }
    if (!WriteAll(fd.get(), data) || ::fsync(fd.get()) != 0 || !fd.Close()) {
        error = Failure("cannot write", path, errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// Renames only count once the folder entry itself is on the disk.
bool SyncFolder(const fs::path& dir, DiskError& error) {
    FileHandle fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = Failure("cannot open folder", dir, errno);
        return false;
    }
    // Some file systems cannot sync a folder at all (EINVAL); there is nothing more to do there.
    if (::fsync(fd.get()) != 0 && errno != EINVAL) {
        error = Failure("cannot sync folder", dir, errno);
        return false;
    }
    return true;
}

// The current file becomes the backup. A hard link costs no copy; the file is then replaced
// by rename, so the backup keeps the old contents.
bool KeepBackup(const fs::path& file, const fs::path& backup, DiskError& error) {
    const fs::path temp = TempFor(backup);
    if (::link(file.c_str(), temp.c_str()) != 0) {
        if (errno == ENOENT) return true;  // someone removed the file: nothing to keep
        // Memory-card file systems have no hard links; copy instead.
        std::string text;
        if (ReadWholeFile(file, text, error) != ReadResult::Ok) return false;
        if (!WriteSynced(temp, text, error)) return false;
    }
    if (::rename(temp.c_str(), backup.c_str()) != 0) {
        error = Failure("cannot rename to", backup, errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// "<file>.damaged-YYYYMMDD-HHMMSS[-n]" that does not exist yet.
fs::path AsideName(const fs::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    // Two damaged files in one second must not land on the same name.
    const fs::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    fs::path target = base;
    struct stat info {};
    for (int n = 2; ::lstat(target.c_str(), &info) == 0; ++n) target = WithSuffix(base, "-" + std::to_string(n));
    return target;
}

}  // namespace

ReadResult ReadWholeFile(const fs::path& file, std::string& text, DiskError& error) {
    // Non-blocking, so a FIFO in the file's place cannot hold up the start.
    FileHandle fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        error = Failure("cannot open", file, errno);
        return ReadResult::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        error = Failure("cannot inspect", file, errno);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        error = {EINVAL, file.string() + " is not a regular file"};
        return ReadResult::Unreadable;
    }
    text.clear();
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Failure("cannot read", file, errno);
            return ReadResult::Unreadable;
        }
        if (n == 0) return ReadResult::Ok;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

bool WriteDurably(const fs::path& file, std::string_view text, const fs::path* backup, DiskError& error) {
    const fs::path dir = Folder(file);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = {ec.value(), "cannot create folder " + dir.string() + ": " + ec.message()};
        return false;
    }
    const fs::path temp = TempFor(file);
    if (!WriteSynced(temp, text, error)) {
        error = Failure("cannot write a new copy of", file, error.code);  // the temp's name says nothing
        return false;
    }
    if (backup && !KeepBackup(file, *backup, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        error = Failure("cannot rename to", file, errno);
        ::unlink(temp.c_str());
        return false;
    }
    return SyncFolder(dir, error);
}

fs::path MoveAside(const fs::path& file, DiskError& error) {
    const fs::path target = AsideName(file);
    if (::rename(file.c_str(), target.c_str()) != 0) {
        error = Failure("cannot rename", file, errno);
        return {};
    }
    DiskError ignored;  // the rename happened; a lost folder sync only means seeing it again
    SyncFolder(Folder(file), ignored);
    return target;
}

fs::path CopyAside(const fs::path& file, std::string_view text, DiskError& error) {
    const fs::path target = AsideName(file);
    if (!WriteDurably(target, text, nullptr, error)) return {};
    return target;
}

void RemoveLeftoverTemps(const fs::path& file) {
    std::error_code ec;
    const std::string name = file.filename().string();
    const std::string backup = WithSuffix(file, ".bak").filename().string();
    for (fs::directory_iterator it(Folder(file), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        for (const std::string& owner : {name, backup}) {
            if (entry.size() > owner.size() && entry.starts_with(owner) &&
                std::string_view(entry).substr(owner.size()).starts_with(kTempMark)) {
                std::error_code ignored;
                fs::remove(it->path(), ignored);
            }
        }
    }
}

namespace {

// The folders this process holds, so a second store on one folder shares the lock instead of
// locking itself out (flock conflicts between two descriptors of one process too).
std::mutex g_locksMutex;
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderLock>> g_locks;

}  // namespace

FolderLock::Result FolderLock::Take(const fs::path& folder, std::shared_ptr<FolderLock>& lock, DiskError& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    FileHandle fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        error = Failure("cannot open folder", folder, errno);
        return Result::Unavailable;
    }
    const std::pair<dev_t, ino_t> id{info.st_dev, info.st_ino};
    std::lock_guard guard(g_locksMutex);
    if (auto held = g_locks[id].lock()) {
        lock = std::move(held);
        return Result::Shared;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            error = {err, "another copy of the app is using " + folder.string()};
            return Result::HeldByAnother;
        }
        error = Failure("cannot lock folder", folder, err);
        return Result::Unavailable;
    }
    lock.reset(new FolderLock(fd.release(), id.first, id.second));
    g_locks[id] = lock;
    return Result::Held;
}

FolderLock::~FolderLock() {
    std::lock_guard guard(g_locksMutex);
    const auto it = g_locks.find({dev_, ino_});
    if (it != g_locks.end() && it->second.expired()) g_locks.erase(it);
    ::close(fd_);
}

}  // namespace engine::prefs
