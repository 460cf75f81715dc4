#pragma once
// The store's writer thread (where there are no threads, the writes happen on the main thread as
// they are handed over). The main thread tells it a new generation of the values is ready; it
// copies them and writes them, and a generation replaced by a newer one before its turn is never
// written (only the newest matters). What happened comes back through Take(), on the main thread,
// which logs it.
#include <array>
#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/StdCompat.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsDisk.h"

namespace engine::prefs {

// The values: `live` as the game sees them, changed and read by the main thread alone; `saved` as
// of the last Save(), which copies what changed into it under the lock. The writer copies `saved`
// under the same lock, so a file holds the values of one Save(), never half of the next. Keys live
// in a pool of the store's own, so a new key in play reaches no allocator once the store is warm.
struct LiveValues {
    struct Entry {
        Preferences::Value value;
        bool changed = false;  // since the last Save()
    };
    using Map = std::pmr::map<std::pmr::string, Entry, std::less<>>;
    std::mutex mutex;
    std::array<std::byte, 16 << 10> buffer;
    std::pmr::monotonic_buffer_resource arena{buffer.data(), buffer.size()};
    std::pmr::unsynchronized_pool_resource pool{&arena};
    Map live{&pool};
    Map saved{&pool};  // main thread changes it, under the lock
};

// Steps owed to the file before the first write replaces it.
struct BeforeFirstWrite {
    bool fileIsGood = false;      // may become the backup
    bool moveAside = false;       // a damaged file that could not be moved aside at load
    std::string copyAside;        // a file whose bad keys were dropped, not yet copied aside
};

class Writer {
public:
    struct Report {
        uint64_t written = 0;    // newest generation on the disk
        uint64_t failedAt = 0;   // newest generation that failed
        DiskError failure;       // why it failed
        std::vector<std::pair<LogLevel, std::string>> lines;
    };

    Writer(std::filesystem::path file, BeforeFirstWrite owed, LiveValues& values);
    // Finishes what was handed over, then stops.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The values as they stand are generation `generation`: write them.
    void Hand(uint64_t generation);
    // Until nothing handed over is waiting or being written.
    void Wait();
    // What happened since the last call (log lines are handed over once).
    Report Take();
    // Counts every change to the report, so a caller can skip Take() while nothing happened.
    uint64_t changes() const { return changes_.load(std::memory_order_acquire); }

private:
    void Run();
    // Writes the pending generation; called with the lock held, returns with it held.
    void Serve(std::unique_lock<std::mutex>& lock);
    bool Write(const Preferences::Values& values, DiskError& error);

    const std::filesystem::path file_;
    const std::filesystem::path backup_;
    BeforeFirstWrite owed_;  // writer thread only, once started
    LiveValues& values_;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<uint64_t> pending_;  // the newest generation not yet taken up
    bool busy_ = false;
    bool stop_ = false;
    Report report_;
    std::atomic<uint64_t> changes_{0};
    std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace engine::prefs
