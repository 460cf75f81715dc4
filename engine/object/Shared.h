#pragma once
// A value that lives for one run of the app, like a class-wide counter the games share across
// scenes. Each new runtime (and so each test) starts it again from its initial value.
#include <cstdint>
#include <utility>

namespace engine {

// Bumped by every new runtime.
uint64_t RunGeneration();

template <class T>
class Shared {
public:
    explicit Shared(T initial = T{}) : initial_(initial), value_(std::move(initial)) {}

    T& get() {
        if (generation_ != RunGeneration()) {
            value_ = initial_;
            generation_ = RunGeneration();
        }
        return value_;
    }
    T& operator*() { return get(); }
    T* operator->() { return &get(); }
    Shared& operator=(const T& v) {
        get() = v;
        return *this;
    }
    operator T&() { return get(); }

private:
    T initial_;
    T value_;
    uint64_t generation_ = 0;
};

}  // namespace engine
