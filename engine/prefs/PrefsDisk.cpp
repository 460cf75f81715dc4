#include "engine/prefs/PrefsDisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace engine::prefs {

namespace fs = std::filesystem;

namespace {

std::string Failure(std::string_view what, const fs::path& path, int err) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(err);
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
    // Closing can report a late write error, so the writer checks it.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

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
bool WriteSynced(const fs::path& path, std::string_view data, std::string& error) {
    FileHandle fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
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
bool SyncFolder(const fs::path& dir, std::string& error) {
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
bool KeepBackup(const fs::path& file, const fs::path& backup, std::string& error) {
    const fs::path temp = WithSuffix(backup, ".tmp");
    ::unlink(temp.c_str());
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

}  // namespace

ReadResult ReadWholeFile(const fs::path& file, std::string& text, std::string& error) {
    FileHandle fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        error = Failure("cannot open", file, errno);
        return ReadResult::Failed;
    }
    text.clear();
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Failure("cannot read", file, errno);
            return ReadResult::Failed;
        }
        if (n == 0) return ReadResult::Ok;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

bool WriteDurably(const fs::path& file, std::string_view text, const fs::path* backup, std::string& error) {
    const fs::path dir = Folder(file);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create folder " + dir.string() + ": " + ec.message();
        return false;
    }
    const fs::path temp = WithSuffix(file, ".tmp");
    if (!WriteSynced(temp, text, error)) return false;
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

fs::path MoveAside(const fs::path& file, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    // Two damaged files in one second must not land on the same name.
    const fs::path base = WithSuffix(file, std::string(".damaged-") + stamp);
    fs::path target = base;
    struct stat info {};
    for (int n = 2; ::lstat(target.c_str(), &info) == 0; ++n) {
        std::string suffix = "-";
        suffix += std::to_string(n);
        target = WithSuffix(base, suffix);
    }

    if (::rename(file.c_str(), target.c_str()) != 0) {
        error = Failure("cannot rename", file, errno);
        return {};
    }
    std::string ignored;  // the rename happened; a lost folder sync only means seeing it again
    SyncFolder(Folder(file), ignored);
    return target;
}

}  // namespace engine::prefs
