#include "engine/platform/HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// The browser build's C library has no allocator underneath to hand over to, nor backtraces.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__EMSCRIPTEN__)
#define VR_HEAP_COUNTER_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VR_HEAP_COUNTER_OFF 1
#endif
#endif
#ifndef VR_HEAP_COUNTER_OFF
#include <execinfo.h>
#endif

namespace {
std::atomic<uint64_t> allocations{0};
// Plain data in the program's own thread storage: reading it never allocates or runs code.
constinit thread_local uint64_t threadAllocations = 0;
constinit thread_local bool tracing = false;
long traceLeft = -1;  // -1: not read from the environment yet
#ifndef VR_HEAP_COUNTER_OFF
constinit thread_local bool inTrace = false;  // backtrace() may allocate itself
#endif
}  // namespace

namespace engine {

#ifdef VR_HEAP_COUNTER_OFF
bool HeapCounting() { return false; }
#else
bool HeapCounting() { return true; }
#endif
uint64_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
uint64_t HeapAllocationsOfThisThread() { return threadAllocations; }

void HeapTrace(bool on) {
    if (traceLeft < 0) {
        const char* n = std::getenv("VR_HEAP_TRACE");
        traceLeft = n ? std::atol(n) : 0;
#ifndef VR_HEAP_COUNTER_OFF
        if (traceLeft > 0) {
            void* warm[1];
            backtrace(warm, 1);  // loads the unwinder now, not inside a traced allocation
        }
#endif
    }
    tracing = on && traceLeft > 0;
}

}  // namespace engine

#ifndef VR_HEAP_COUNTER_OFF
// The C library's own allocator, which it exports under these names.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

namespace {
void Trace() {
    inTrace = true;
    --traceLeft;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[64];
    const int len = std::snprintf(line, sizeof line, "allocation %lu:\n", static_cast<unsigned long>(threadAllocations));
    if (write(2, line, static_cast<std::size_t>(len)) < 0) {}
    backtrace_symbols_fd(frames + 2, n - 2, 2);
    if (traceLeft == 0) tracing = false;
    inTrace = false;
}

inline void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (tracing && !inTrace) Trace();
}
}  // namespace

void* malloc(std::size_t n) noexcept {
    Count();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) noexcept {
    Count();
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) noexcept {
    if (n) Count();
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    Count();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    Count();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif
