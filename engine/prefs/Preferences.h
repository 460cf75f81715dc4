#pragma once
// The player's saved preferences: gem balance, settings, best scores.
// Writes stay in memory until Save(), which replaces the file atomically and keeps the
// previous good file as "<file>.bak", so a crash or a dead battery never costs the gems.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

class Preferences {
public:
    using Value = std::variant<int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // For tests: nothing touches the disk, Save() only counts.
    static std::unique_ptr<Preferences> InMemory();
    // Loads the file (or its backup when the file is damaged); never throws, never crashes.
    static std::unique_ptr<Preferences> OpenFile(std::filesystem::path file, Log& log);
    // Where the last good copy of `file` is kept.
    static std::filesystem::path BackupFileFor(const std::filesystem::path& file);

    // Absent keys, and keys holding another type, read as the type's default.
    int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // The stored value with its type, or null when absent.
    const Value* Lookup(std::string_view key) const;

    // Replaces the key's value (of any type) in memory only.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Makes every pending write durable. A failure is logged and the writes stay pending.
    void Save();
    bool HasUnsavedChanges() const { return dirty_; }
    int SaveCount() const { return saveCount_; }

private:
    enum class Loaded { Good, Missing, Damaged };

    Preferences() = default;
    template <class T>
    const T* Find(std::string_view key) const;
    void Put(std::string_view key, Value value);
    void Load();
    Loaded TryLoad(const std::filesystem::path& path, std::string_view what);
    bool SetAside(const std::filesystem::path& path, std::string_view what, std::string_view reason);

    Values values_;
    std::filesystem::path file_;  // empty when in memory
    Log* log_ = nullptr;
    bool dirty_ = false;
    int saveCount_ = 0;
    // The file on disk was read back fine or written by us, so it may become the backup.
    bool fileIsGood_ = false;
    // A damaged file that could not be moved aside; Save() must not write over it.
    bool damagedInPlace_ = false;
};

}  // namespace engine
