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
#include <thread>
#include <vector>

#include "engine/runtime/Subsystem.h"

namespace engine {
class Runtime;
}

namespace services {

// Safe to post to from any thread; run from the main thread only.
class MainThreadQueue {
public:
    void Post(std::function<void()> call);
    // Runs the calls posted so far, oldest first. Calls posted while these run wait for the next
    // round, so a call that posts again cannot stall the frame. An exception thrown by one call
    // is reported to onError and the others still run.
    std::size_t RunPosted(const std::function<void(const char* what)>& onError = {});
    std::size_t pending() const;
    // Blocks until a call is waiting or the timeout passes; true when one is. For tests and
    // headless runs that must let a service thread catch up with frames that take no time.
    bool WaitUntilPending(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::vector<std::function<void()>> calls_;
};

// The runtime's queue, drained in BeginFrame.
class MainThread : public engine::Subsystem {
public:
    MainThread();
    static MainThread& Of(engine::Runtime& runtime);

    // Shared so a service thread may keep posting safely while the runtime winds down.
    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }
    void Post(std::function<void()> call) { queue_->Post(std::move(call)); }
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
