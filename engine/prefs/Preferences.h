#pragma once
// The player's saved preferences: gem balance, settings, best scores.
// Writes stay in memory until Save(), which wakes a writer thread; it copies the values and replaces
// the file atomically and keeps the previous good file as "<file>.bak", so a crash or a dead battery
// never costs the gems, and a save never holds up a frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/prefs/KeyRule.h"

namespace engine {

class Log;

namespace prefs {
class Writer;
class FolderLock;
struct LiveValues;
}  // namespace prefs

class Preferences {
public:
    using Value = std::variant<int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // Why saves are not reaching the disk, in terms the player's notice can name.
    enum class Trouble { None, NoPermission, DiskFull, FileUnreadable, FolderInUse, Other };

    // For tests: nothing touches the disk, Save() only counts.
    static std::unique_ptr<Preferences> InMemory();
    // Locks the file's folder against other copies of the app, then loads the file (or its
    // backup when the file is damaged); never throws, never crashes. A value that breaks its
    // key's rule is reported and reads as absent.
    static std::unique_ptr<Preferences> OpenFile(std::filesystem::path file, Log& log, prefs::KeyRules rules = {});
    // Where the last good copy of `file` is kept.
    static std::filesystem::path BackupFileFor(const std::filesystem::path& file);
    // Finishes the writes already handed over.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Absent keys, and keys holding another type, read as the type's default.
    int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // The stored value with its type, or null when absent.
    const Value* Lookup(std::string_view key) const;
    // The key held a value that broke its rule when the store was loaded; it reads as absent.
    bool WasDamaged(std::string_view key) const { return damaged_.find(key) != damaged_.end(); }

    // Replaces the key's value (of any type) in memory only.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Hands every pending write to the writer and returns at once. A failed write is logged
    // (here or at Poll()) and handed again at the next Save().
    void Save();
    // Until everything Save() handed over is on the disk or has failed; true when all of it is
    // on the disk and saving works. For an orderly exit and for tests.
    bool WaitUntilWritten();
    // Takes in, on the main thread, what the writer reported: log lines, failures, recovery.
    void Poll();
    bool HasUnsavedChanges() const { return dirty_; }
    int SaveCount() const { return saveCount_; }
    // As of the last Poll(): why saves do not reach the disk, and the same for the log.
    Trouble trouble() const { return trouble_; }
    const std::string& troubleText() const { return troubleText_; }
    // Saves that failed or could not be tried, as taken in so far: a notice shows each new one.
    int failedSaves() const { return failedSaves_; }

private:
    Preferences();
    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void Load(prefs::KeyRules rules);
    enum class Loaded { Good, Missing, Damaged, Unreadable };
    Loaded TryLoad(const std::filesystem::path& path, std::string_view what, prefs::KeyRules rules);
    void DropBrokenRules(const std::filesystem::path& path, const std::string& text, prefs::KeyRules rules,
                         const std::vector<std::string>& repeated);
    bool SetAside(const std::filesystem::path& path, std::string_view what, std::string_view reason);
    void Refuse(Trouble trouble, std::string text);

    // The values; the main thread alone changes them, the writer copies them when it saves.
    std::unique_ptr<prefs::LiveValues> live_;
    std::set<std::string, std::less<>> damaged_;
    std::filesystem::path file_;  // empty when in memory
    Log* log_ = nullptr;
    bool dirty_ = false;
    int saveCount_ = 0;
    int failedSaves_ = 0;
    uint64_t handed_ = 0;     // generation of the newest snapshot handed to the writer
    uint64_t failedSeen_ = 0; // newest failed generation already taken in
    uint64_t changesSeen_ = 0;  // the writer's report as of the last Poll()
    Trouble trouble_ = Trouble::None;
    std::string troubleText_;
    // Start-up found the file a damaged file that could not be moved aside; the writer does it.
    bool damagedInPlace_ = false;
    bool fileIsGood_ = false;
    std::string owedCopy_;  // a file with broken keys that could not be copied aside at load
    std::shared_ptr<prefs::FolderLock> lock_;
    std::unique_ptr<prefs::Writer> writer_;  // null in memory, and when the file must not be written
};

}  // namespace engine
