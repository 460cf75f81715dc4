#pragma once
// Counts every heap allocation of the process where it happens, at malloc: operator new, the
// C allocators and the libraries' own calls all go through it. The frame record and the
// benchmarks read the same count.
//
// The executable's malloc, calloc, realloc, free, memalign, posix_memalign and aligned_alloc
// count and hand over to the C library's allocator. Under the sanitizers, which bring their
// own allocator, and in the browser build, nothing is replaced and nothing is counted.
#include <cstdint>

namespace engine {

// False in a build that does not count (the sanitizer and browser builds): the counts then stay at zero.
bool HeapCounting();
// Allocations made so far by every thread; realloc counts once when it is asked for memory.
uint64_t HeapAllocations();
// Those of the calling thread alone: a frame's own, without the GL driver's or the mixer's threads.
uint64_t HeapAllocationsOfThisThread();

// Finding who allocates in play: with VR_HEAP_TRACE=N in the environment, the first N
// allocations the calling thread makes while tracing is on print their backtraces to stderr
// (addresses as module+offset, for addr2line). The runtime turns it on for its play frames.
void HeapTrace(bool on);

}  // namespace engine
