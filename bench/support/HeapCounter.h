#pragma once
// Counts the heap allocations made through operator new, so a benchmark can report how many a
// steady frame makes. Include it in exactly one source file of a benchmark program: it replaces
// the program's global allocator.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/runtime/Runtime.h"

namespace bench {

inline std::atomic<long> heapAllocations{0};

// A runtime that touches no disk and prints nothing.
inline engine::RuntimeOptions QuietRuntime() {
    engine::RuntimeOptions o;
    o.memoryPreferences = true;
    o.echoLog = false;
    return o;
}

}  // namespace bench

// The counting allocator pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    bench::heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
