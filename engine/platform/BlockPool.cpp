#include "engine/platform/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

BlockPool::~BlockPool() {
    for (void*& head : free_)
        while (head) {
            void* next = *static_cast<void**>(head);
            std::free(head);
            head = next;
        }
}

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
                --freeCount_[c];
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
    ++freeCount_[h.size];
}

void BlockPool::KeepAhead(int count, std::size_t upTo) {
    for (int c = 0; c < kClasses; ++c) {
        const std::size_t bytes = std::size_t{64} << c;
        const int want = bytes <= upTo ? count : std::max(1, count / 4);
        std::lock_guard<std::mutex> hold(lock_);
        while (freeCount_[c] < want) {
            void* block = std::malloc(bytes);
            if (!block) return;
            *static_cast<void**>(block) = free_[c];
            free_[c] = block;
            ++freeCount_[c];
        }
    }
}

std::size_t BlockPool::Room(const Header& h, const char* user) {
    return (std::size_t{64} << h.size) - static_cast<std::size_t>(user - static_cast<const char*>(h.base));
}

void* BlockPool::Reallocate(void* p, std::size_t oldSize, std::size_t newSize) {
    if (!p) return Allocate(newSize);
    const Header& h = *reinterpret_cast<const Header*>(static_cast<char*>(p) - kHeader);
    if (h.size != kLarge && newSize <= Room(h, static_cast<char*>(p))) return p;
    void* moved = Allocate(newSize);
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(oldSize, newSize));
    Free(p);
    return moved;
}

}  // namespace engine
