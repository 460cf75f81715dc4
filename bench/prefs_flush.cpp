// Main-thread cost of a flush: a toggle in the settings writes one value and saves. The writer
// thread does the encoding and the disk; what is left on the main thread must fit in a frame
// however large the store has grown.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;

// A store of `keys` text values of `valueBytes` each, on the disk, as a player's would be.
std::unique_ptr<engine::Preferences> MakeStore(const fs::path& file, engine::Log& log, int keys, std::size_t valueBytes) {
    auto prefs = engine::Preferences::OpenFile(file, log);
    for (int i = 0; i < keys; ++i)
        prefs->SetString("2024/03/" + std::to_string(i) + "_note", std::string(valueBytes, 'a' + i % 26));
    prefs->SetInt("G_2_GMS", 1420);
    prefs->Save();
    prefs->WaitUntilWritten();
    return prefs;
}

void Flush(benchmark::State& state, int keys, std::size_t valueBytes) {
    const fs::path dir = fs::temp_directory_path() / ("bench-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::Log log;
    log.SetEcho(false);
    auto prefs = MakeStore(dir / "preferences.json", log, keys, valueBytes);

    std::vector<double> ms;
    int32_t toggle = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        prefs->SetInt("sound_settings", toggle ^= 1);
        prefs->Save();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    prefs->WaitUntilWritten();
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["worst_ms"] = ms.back();
    prefs.reset();
    fs::remove_all(dir);
}

// About 1 KB on the disk.
void BM_FlushSmallStore(benchmark::State& state) { Flush(state, 16, 40); }
BENCHMARK(BM_FlushSmallStore)->Unit(benchmark::kMicrosecond);

// About 50 MB: fifty thousand values of 1 KB.
void BM_FlushLargeStoreManyKeys(benchmark::State& state) { Flush(state, 50000, 1000); }
BENCHMARK(BM_FlushLargeStoreManyKeys)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// About 50 MB in one value.
void BM_FlushLargeStoreOneValue(benchmark::State& state) { Flush(state, 1, 50u << 20); }
BENCHMARK(BM_FlushLargeStoreOneValue)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
