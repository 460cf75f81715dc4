#pragma once
// Memory for a library that frees and makes blocks again as play goes on (the physics engine's
// pairs and proxies, the font rasteriser's glyph buffers). Freed blocks go back to a free list of
// their size class and are handed out again, so steady play asks the heap for nothing.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class BlockPool {
public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool();

    // 16-byte aligned unless asked for more; null when the heap is out of memory.
    void* Allocate(std::size_t size, std::size_t alignment = kHeader);
    void Free(void* p);
    // Keeps the block when its class holds the new size; `oldSize` is what the caller asked for.
    void* Reallocate(void* p, std::size_t oldSize, std::size_t newSize);
    // Keeps at least `bytes` of room to carve new blocks from when a free list is empty, in a
    // slab asked of the heap now: when a scene starts, so that its play finds room for what the
    // library asks for as it grows (more bodies, longer contact lists, a glyph of a new size)
    // without asking the heap. The system maps a slab's pages as they are first used, so room
    // kept and never used costs next to nothing.
    void KeepRoom(std::size_t bytes);

private:
    static constexpr std::size_t kHeader = 16;  // keeps the block's class
    static constexpr int kClasses = 11;         // 64 bytes to 64 KiB with the header
    static constexpr uint32_t kLarge = 0xff;    // straight from the heap and back to it

    struct Header {
        void* base;     // what the heap gave, for a large block
        uint32_t size;  // the class, or kLarge
    };
    static_assert(sizeof(Header) <= kHeader);

    static int ClassOf(std::size_t bytes);
    static std::size_t Room(const Header& h, const char* user);
    char* Carve(std::size_t bytes);  // from the newest slab; null when it is full
    bool InSlab(const void* block) const;

    std::mutex lock_;
    void* free_[kClasses] = {};
    std::vector<std::pair<char*, std::size_t>> slabs_;  // the heap's blocks carved from
    std::size_t carved_ = 0;                             // of the newest slab
};

}  // namespace engine
