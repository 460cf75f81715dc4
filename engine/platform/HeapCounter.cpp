#include "engine/platform/HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VR_HEAP_COUNTER_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VR_HEAP_COUNTER_OFF 1
#endif
#endif

namespace {
std::atomic<uint64_t> allocations{0};
// Plain data in the program's own thread storage: reading it never allocates or runs code.
constinit thread_local uint64_t threadAllocations = 0;
}  // namespace

namespace engine {

#ifdef VR_HEAP_COUNTER_OFF
bool HeapCounting() { return false; }
#else
bool HeapCounting() { return true; }
#endif
uint64_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
uint64_t HeapAllocationsOfThisThread() { return threadAllocations; }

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
inline void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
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
