#pragma once
// Sequences: play that spans frames, written as C++20 coroutines.
//
//   Sequence Blink() {
//       for (;;) { light->SetActive(!light->IsActive()); co_await Seconds{0.5f}; }
//   }
//   StartSequence(Blink());
//
// A sequence started by a behaviour belongs to its object and stops when the object is switched
// inactive or removed. A task (Runtime::StartTask) belongs to the runtime and survives scene
// changes; it usually waits in real time.
#include "engine/platform/StdCompat.h"
#include <cstddef>
#include <functional>
#include <utility>

namespace engine {

struct NextFrame {};
struct Seconds {
    float seconds;
};
struct RealSeconds {
    double seconds;
};
struct Until {
    std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until };

struct Wait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;           // scaled or real time, by kind
    int64_t setOnFrame = 0;       // a wait never ends on the frame that began it
    std::function<bool()> condition;
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type& promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait;
        bool waitPending = false;  // filled in by the scheduler with the current time

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();

        // Frames come from a pool that keeps room at every scene start: starting a sequence in play
        // (a countdown, the viewer's start) asks the heap for nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame) noexcept;
        static void KeepFramesAhead();

        WaitAwaiter await_transform(NextFrame) { return Set(WaitKind::NextFrame, 0.0); }
        WaitAwaiter await_transform(Seconds s) { return Set(WaitKind::Seconds, s.seconds); }
        WaitAwaiter await_transform(RealSeconds s) { return Set(WaitKind::RealSeconds, s.seconds); }
        WaitAwaiter await_transform(Until u) {
            wait.condition = std::move(u.condition);
            return Set(WaitKind::Until, 0.0);
        }

    private:
        WaitAwaiter Set(WaitKind kind, double amount) {
            wait.kind = kind;
            wait.until = amount;  // relative until the scheduler stamps it
            waitPending = true;
            return WaitAwaiter{*this};
        }
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // The scheduler takes ownership of the coroutine.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Work owned by the runtime rather than by an object.
using Task = Sequence;

}  // namespace engine
