#pragma once
// The store's writer thread. The main thread hands it snapshots; it writes them in order, and a
// snapshot replaced by a newer one before its turn is never written (only the newest matters).
// What happened comes back through Take(), on the main thread, which logs it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsDisk.h"

namespace engine::prefs {

// Values that nobody changes any more: the main thread copies a part before writing to it
// while a snapshot still holds it.
using Snapshot = std::vector<std::shared_ptr<const Preferences::Entries>>;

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

    Writer(std::filesystem::path file, BeforeFirstWrite owed);
    // Finishes what was handed over, then stops.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Hand(uint64_t generation, Snapshot snapshot);
    // Until nothing handed over is waiting or being written.
    void Wait();
    // What happened since the last call (log lines are handed over once).
    Report Take();
    // Counts every change to the report, so a caller can skip Take() while nothing happened.
    uint64_t changes() const { return changes_.load(std::memory_order_acquire); }

private:
    void Run();
    bool Write(const Snapshot& snapshot, DiskError& error);

    const std::filesystem::path file_;
    const std::filesystem::path backup_;
    BeforeFirstWrite owed_;  // writer thread only, once started

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::pair<uint64_t, Snapshot>> pending_;
    bool busy_ = false;
    bool stop_ = false;
    Report report_;
    std::atomic<uint64_t> changes_{0};
    std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace engine::prefs
