/*
 * Collects calls from other threads in a vector behind a mutex and runs them in batches on the
 * thread that drains the queue. Push appends and wakes waiters; MainThread::BeginFrame calls
 * RunPosted, which takes the whole batch and logs what a call throws.
 */
#include "services/common/MainThread.h"

#include <exception>
#include <string>

#include "engine/platform/Threads.h"
#include "engine/runtime/Runtime.h"

namespace services {

namespace {
constexpr std::size_t kCallsAhead = 64;  // a round of service events finds room
}  // namespace

MainThreadQueue::MainThreadQueue() {
    // Both vectors get room because RunPosted swaps them; with one reserved, every other round
    // would start without it.
    calls_.reserve(kCallsAhead);
    running_.reserve(kCallsAhead);
}

void MainThreadQueue::Push(PostedCall call) {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    posted_.notify_all();
}

bool MainThreadQueue::WaitUntilPending(std::chrono::milliseconds timeout) const {
    // With no other thread, nothing can be posted while this one waits.
    if constexpr (!engine::kThreadsAvailable) return pending() > 0;
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [this] { return !calls_.empty(); });
}

std::size_t MainThreadQueue::RunPosted(const std::function<void(const char*)>& onError) {
    {
        std::lock_guard lock(mutex_);
        // The lock covers only the swap, so a running call can post again without deadlocking on
        // mutex_. Its new call goes into calls_, now the vector emptied last round.
        running_.swap(calls_);
    }
    for (auto& call : running_) {
        try {
            call();
        } catch (const std::exception& e) {
            if (onError) onError(e.what());
        } catch (...) {
            if (onError) onError("unknown error");
        }
    }
    const std::size_t ran = running_.size();
    running_.clear();  // keeps its room for the next round
    return ran;
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

MainThread::MainThread() : threadId_(std::this_thread::get_id()) {}

MainThread& MainThread::Of(engine::Runtime& runtime) { return runtime.EnsureSubsystem<MainThread>(); }

void MainThread::BeginFrame(engine::Runtime& runtime) {
    queue_->RunPosted([&runtime](const char* what) {
        runtime.log().Error(std::string("A service call failed on the main thread: ") + what);
    });
}

}  // namespace services
