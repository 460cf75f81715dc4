#pragma once
// Hand-over from service threads to the game: a service posts a call from any thread and the
// call runs on the main thread at the start of the next frame, before any hook. Every event a
// service raises reaches the game this way, so game code never needs a lock.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <thread>
#include <vector>

#include "engine/runtime/Subsystem.h"

namespace engine {
class Runtime;
}

namespace services {

// A call waiting for the main thread, its captures held in place: posting one allocates nothing.
class PostedCall {
public:
    static constexpr std::size_t kRoom = 112;

    PostedCall() = default;
    template <class F, class D = std::decay_t<F>, class = std::enable_if_t<!std::is_same_v<D, PostedCall>>>
    PostedCall(F&& f) {  // NOLINT: made from any call, as std::function is
        static_assert(sizeof(D) <= kRoom && alignof(D) <= alignof(std::max_align_t),
                      "a posted call keeps its captures small");
        new (room_) D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }
    PostedCall(PostedCall&& o) noexcept { Take(o); }
    PostedCall& operator=(PostedCall&& o) noexcept {
        if (this != &o) {
            Reset();
            Take(o);
        }
        return *this;
    }
    PostedCall(const PostedCall&) = delete;
    PostedCall& operator=(const PostedCall&) = delete;
    ~PostedCall() { Reset(); }

    void operator()() { ops_->call(room_); }

private:
    struct Ops {
        void (*call)(void*);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void*) noexcept;
    };
    template <class D>
    static constexpr Ops kOps{
        [](void* p) { (*static_cast<D*>(p))(); },
        [](void* from, void* to) noexcept {
            new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
    };
    void Take(PostedCall& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(o.room_, room_);
        ops_ = std::exchange(o.ops_, nullptr);
    }
    void Reset() noexcept {
        if (ops_) ops_->destroy(room_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char room_[kRoom];
    const Ops* ops_ = nullptr;
};

// Safe to post to from any thread; run from the main thread only.
class MainThreadQueue {
public:
    MainThreadQueue();
    // An empty std::function is not posted.
    template <class F>
    void Post(F&& call) {
        if constexpr (std::is_constructible_v<bool, const std::decay_t<F>&>)
            if (!static_cast<bool>(call)) return;
        Push(PostedCall(std::forward<F>(call)));
    }
    // Runs the calls posted so far, oldest first. Calls posted while these run wait for the next
    // round, so a call that posts again cannot stall the frame. An exception thrown by one call
    // is reported to onError and the others still run.
    std::size_t RunPosted(const std::function<void(const char* what)>& onError = {});
    std::size_t pending() const;
    // Blocks until a call is waiting or the timeout passes; true when one is. For tests and
    // headless runs that must let a service thread catch up with frames that take no time.
    bool WaitUntilPending(std::chrono::milliseconds timeout) const;

private:
    void Push(PostedCall call);

    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::vector<PostedCall> calls_;
    std::vector<PostedCall> running_;  // main thread only: the round being run
};

// The runtime's queue, drained in BeginFrame.
class MainThread : public engine::Subsystem {
public:
    MainThread();
    static MainThread& Of(engine::Runtime& runtime);

    // Shared so a service thread may keep posting safely while the runtime winds down.
    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }
    template <class F>
    void Post(F&& call) {
        queue_->Post(std::forward<F>(call));
    }
    // The thread that made the runtime's queue: the game's thread.
    std::thread::id threadId() const { return threadId_; }
    bool OnMainThread() const { return std::this_thread::get_id() == threadId_; }

    void BeginFrame(engine::Runtime& runtime) override;

private:
    std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();
    std::thread::id threadId_;
};

// A service's life token: calls it posts check it first, so a call still queued when the
// service is replaced or gone does nothing. Posted calls and the service's end both happen on
// the main thread, so the check cannot race.
class LifeToken {
public:
    std::weak_ptr<const char> watch() const { return token_; }
    void End() { token_.reset(); }

private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

// Posts f to run on the main thread if the token's owner still exists then.
template <class F>
void PostWhileAlive(MainThreadQueue& queue, const LifeToken& token, F f) {
    queue.Post([alive = token.watch(), f = std::move(f)]() mutable {
        if (!alive.expired()) f();
    });
}

}  // namespace services
