/*
 * Passes preference values from the thread that saves them to a writer thread that puts them on
 * disk, with mutex_ guarding the small state the two share. Hand leaves a generation number in
 * pending_, Run wakes and calls Serve, and Serve copies the saved values, writes them with the
 * lock released and records the outcome for Take. Where there is no thread, Hand calls Serve
 * itself. The destructor lets a waiting generation be written before it joins.
 */
#include "engine/prefs/PrefsWriter.h"

#include "engine/platform/FileSync.h"
#include "engine/platform/Threads.h"
#include "engine/prefs/PrefsCodec.h"

namespace engine::prefs {

Writer::Writer(std::filesystem::path file, BeforeFirstWrite owed, LiveValues& values)
    : file_(std::move(file)),
      backup_(Preferences::BackupFileFor(file_)),
      owed_(std::move(owed)),
      values_(values) {
    if constexpr (kThreadsAvailable) thread_ = std::thread([this] { Run(); });
}

Writer::~Writer() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void Writer::Hand(uint64_t generation) {
    {
        std::lock_guard lock(mutex_);
        // A number still waiting is overwritten: if 5 has not been taken up when 6 arrives, 6
        // alone is served.
        pending_ = generation;
    }
    if (thread_.joinable()) {
        wake_.notify_one();
        return;
    }
    // No thread to hand it to: written now, on the main thread.
    std::unique_lock lock(mutex_);
    Serve(lock);
}

void Writer::Wait() {
    std::unique_lock lock(mutex_);
    // Both tests are needed: Serve empties pending_ before it writes, so an empty slot alone would
    // also be seen in the middle of a write.
    idle_.wait(lock, [&] { return !pending_ && !busy_; });
}

Writer::Report Writer::Take() {
    std::lock_guard lock(mutex_);
    Report out = report_;
    report_.lines.clear();
    return out;
}

void Writer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return pending_ || stop_; });
        // With both pending_ and stop_ set, the generation is served first and the next pass
        // returns.
        if (!pending_) return;
        Serve(lock);
    }
}

void Writer::Serve(std::unique_lock<std::mutex>& lock) {
    const uint64_t generation = *pending_;
    pending_.reset();
    busy_ = true;
    // Write takes mutex_ itself to add log lines, so holding it here would deadlock.
    lock.unlock();

    // The copy is made here, on the writer thread where there is one: a frame that saves
    // allocates nothing.
    Preferences::Values values;
    {
        std::lock_guard live(values_.mutex);
        for (const auto& [key, entry] : values_.saved) values.emplace(key, entry.value);
    }
    DiskError error;
    const bool ok = Write(values, error);
    if (ok) SyncStoredFiles();

    lock.lock();
    busy_ = false;
    if (ok) {
        report_.written = generation;
    } else {
        // The generation is not put back in pending_; another attempt needs another Hand.
        report_.failedAt = generation;
        report_.failure = std::move(error);
    }
    changes_.fetch_add(1, std::memory_order_release);
    idle_.notify_all();
}

bool Writer::Write(const Preferences::Values& values, DiskError& error) {
    auto note = [&](LogLevel level, std::string line) {
        std::lock_guard lock(mutex_);
        report_.lines.emplace_back(level, std::move(line));
        changes_.fetch_add(1, std::memory_order_release);
    };
    // An owed step is cleared after it succeeds, so a failure here leaves the file unreplaced and
    // the step is tried again at the next write.
    if (owed_.moveAside) {
        const auto aside = MoveAside(file_, error);
        if (aside.empty()) return false;
        note(LogLevel::Warning, "Preferences file " + file_.string() + " found damaged at start-up; moved it to " +
                                    aside.string());
        owed_.moveAside = false;
    }
    if (!owed_.copyAside.empty()) {
        const auto aside = CopyAside(file_, owed_.copyAside, error);
        if (aside.empty()) return false;
        note(LogLevel::Warning, "Preferences file " + file_.string() + " as found at start-up is kept at " +
                                    aside.string());
        owed_.copyAside.clear();
    }
    if (!WriteDurably(file_, Encode(values), owed_.fileIsGood ? &backup_ : nullptr, error)) return false;
    owed_.fileIsGood = true;
    return true;
}

}  // namespace engine::prefs
