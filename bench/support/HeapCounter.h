#pragma once
// The heap allocations a benchmark's frames make, counted at malloc by the engine's counter
// (engine/platform/HeapCounter.h): operator new, the C allocators and the libraries' own calls.
#include <cstdint>

#include "engine/platform/HeapCounter.h"
#include "engine/runtime/Runtime.h"

namespace bench {

// Reads the process's count so far: `bench::heapAllocations.load()`.
struct HeapAllocationCount {
    long load() const { return static_cast<long>(engine::HeapAllocations()); }
};
inline constexpr HeapAllocationCount heapAllocations{};

// A runtime that touches no disk and prints nothing.
inline engine::RuntimeOptions QuietRuntime() {
    engine::RuntimeOptions o;
    o.memoryPreferences = true;
    o.echoLog = false;
    return o;
}

}  // namespace bench
