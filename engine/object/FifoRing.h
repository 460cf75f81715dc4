#pragma once
// A first-in, first-out queue of fixed capacity, reserved once: pools of bullets, enemies and path
// tiles cycle through it during play without touching the heap.
#include <cassert>
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class FifoRing {
public:
    explicit FifoRing(int capacity = 0) { Reset(capacity); }

    // Empties the ring and makes room for `capacity` items.
    void Reset(int capacity) {
        items_.assign(static_cast<std::size_t>(capacity > 0 ? capacity : 0), T{});
        head_ = 0;
        size_ = 0;
    }
    // Empties it and keeps its room.
    void Clear() {
        head_ = 0;
        size_ = 0;
    }
    int capacity() const { return static_cast<int>(items_.size()); }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == capacity(); }

    void PushBack(T item) {
        assert(!full());
        items_[Slot(size_)] = item;
        ++size_;
    }
    T PopFront() {
        assert(!empty());
        T item = items_[static_cast<std::size_t>(head_)];
        head_ = static_cast<int>(Slot(1));
        --size_;
        return item;
    }
    T& Front() { return (*this)[0]; }
    T& Back() { return (*this)[size_ - 1]; }
    // i = 0 is the oldest.
    T& operator[](int i) { return items_[Slot(i)]; }
    const T& operator[](int i) const { return items_[Slot(i)]; }

private:
    std::size_t Slot(int i) const { return static_cast<std::size_t>((head_ + i) % capacity()); }

    std::vector<T> items_;
    int head_ = 0;
    int size_ = 0;
};

}  // namespace engine
