/*
 * Serves small requests from power-of-two size classes and passes large or strictly aligned ones
 * to the heap. A header just before each user pointer records the class or the heap's base
 * pointer, so Free needs no search. Freed small blocks stay in the pool until it is destroyed. The
 * lock guards the free lists and slabs; large blocks never take it.
 */
#include "engine/platform/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

BlockPool::~BlockPool() {
    // Lists go before slabs: the links live inside the blocks, and carved blocks must not be freed
    // one by one.
    for (void*& head : free_)
        while (head) {
            void* next = *static_cast<void**>(head);
            if (!InSlab(head)) std::free(head);
            head = next;
        }
    for (auto& [slab, size] : slabs_) std::free(slab);
}

bool BlockPool::InSlab(const void* block) const {
    const auto* p = static_cast<const char*>(block);
    for (const auto& [slab, size] : slabs_)
        if (p >= slab && p < slab + size) return true;
    return false;
}

char* BlockPool::Carve(std::size_t bytes) {
    if (slabs_.empty() || carved_ + bytes > slabs_.back().second) return nullptr;
    char* block = slabs_.back().first + carved_;
    carved_ += bytes;
    return block;
}

void BlockPool::KeepRoom(std::size_t bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!slabs_.empty() && slabs_.back().second - carved_ >= bytes) return;
    auto* slab = static_cast<char*>(std::malloc(bytes));
    if (!slab) return;
    slabs_.emplace_back(slab, bytes);
    carved_ = 0;
}

// The smallest c for which 64 << c holds the bytes: 64 gives 0, 65 gives 1, 65536 gives 10.
// Anything larger lands outside free_, so Allocate checks c first.
int BlockPool::ClassOf(std::size_t bytes) {
    int c = 0;
    for (std::size_t cap = 64; cap < bytes; cap <<= 1) ++c;
    return c;
}

void* BlockPool::Allocate(std::size_t size, std::size_t alignment) {
    const std::size_t bytes = size + kHeader;
    const int c = ClassOf(bytes);
    if (alignment <= kHeader && c < kClasses) {
        char* block = nullptr;
        {
            std::lock_guard<std::mutex> hold(lock_);
            void*& head = free_[c];
            if (head) {
                block = static_cast<char*>(head);
                head = *static_cast<void**>(head);
            } else {
                block = Carve(std::size_t{64} << c);  // blocks are multiples of 64: carving keeps them aligned
            }
        }
        if (!block) block = static_cast<char*>(std::malloc(std::size_t{64} << c));
        if (!block) return nullptr;
        *reinterpret_cast<Header*>(block) = {block, static_cast<uint32_t>(c)};
        return block + kHeader;
    }
    const std::size_t align = std::max(alignment, kHeader);
    char* base = static_cast<char*>(std::malloc(bytes + align));
    if (!base) return nullptr;
    char* user = base + kHeader;
    // Moves up to the next multiple of align: 16 past a multiple of 64 adds 48, and an aligned
    // address adds 0. The extra align bytes in the malloc cover this.
    user += (align - reinterpret_cast<uintptr_t>(user) % align) % align;
    *reinterpret_cast<Header*>(user - kHeader) = {base, kLarge};
    return user;
}

void BlockPool::Free(void* p) {
    if (!p) return;
    char* block = static_cast<char*>(p) - kHeader;
    const Header h = *reinterpret_cast<Header*>(block);
    if (h.size == kLarge) {
        std::free(h.base);
        return;
    }
    std::lock_guard<std::mutex> hold(lock_);
    void*& head = free_[h.size];
    *reinterpret_cast<void**>(block) = head;
    head = block;
}


// Usable bytes after the header, so class 0 has 48.
std::size_t BlockPool::Room(const Header& h, const char* user) {
    return (std::size_t{64} << h.size) - static_cast<std::size_t>(user - static_cast<const char*>(h.base));
}

void* BlockPool::Reallocate(void* p, std::size_t oldSize, std::size_t newSize) {
    if (!p) return Allocate(newSize);
    const Header& h = *reinterpret_cast<const Header*>(static_cast<char*>(p) - kHeader);
    // A shrinking pooled block also stays put; a large one always moves.
    if (h.size != kLarge && newSize <= Room(h, static_cast<char*>(p))) return p;
    void* moved = Allocate(newSize);
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(oldSize, newSize));
    Free(p);
    return moved;
}

}  // namespace engine
