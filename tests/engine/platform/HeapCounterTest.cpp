// Every way the process asks for memory reaches the counter: the C allocators, operator new in
// its plain and aligned forms, and the C library's own calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

#include "engine/platform/HeapCounter.h"

namespace {

void* volatile kept = nullptr;  // so no allocation is optimised away

struct alignas(64) Wide {
    char bytes[64];
};

TEST(HeapCounter, CountsEveryAllocatorAtMalloc) {
    if (!engine::HeapCounting()) GTEST_SKIP() << "the sanitizer build keeps its own allocator and counts nothing";
    struct Case {
        const char* what;
        std::function<void()> allocate;
    };
    const Case cases[] = {
        {"malloc", [] { kept = std::malloc(24); std::free(kept); }},
        {"calloc", [] { kept = std::calloc(3, 8); std::free(kept); }},
        {"realloc growing", [] { kept = std::realloc(std::malloc(8), 4096); std::free(kept); }},
        {"posix_memalign", [] { void* p = nullptr; ASSERT_EQ(posix_memalign(&p, 64, 100), 0); kept = p; std::free(p); }},
        {"aligned_alloc", [] { kept = std::aligned_alloc(64, 128); std::free(kept); }},
        {"operator new", [] { auto p = std::make_unique<long>(7); kept = p.get(); }},
        {"aligned operator new", [] { auto p = std::make_unique<Wide>(); kept = p.get(); }},
        {"the C library's strdup", [] { kept = strdup("a line of text"); std::free(kept); }},
    };
    for (const Case& c : cases) {
        const uint64_t before = engine::HeapAllocations();
        c.allocate();
        EXPECT_GE(engine::HeapAllocations() - before, 1u) << c.what;
    }
    const uint64_t before = engine::HeapAllocations();
    std::free(nullptr);
    kept = std::realloc(std::malloc(16), 0);
    EXPECT_EQ(engine::HeapAllocations() - before, 1u) << "freeing and shrinking to nothing are not allocations";
}

}  // namespace
