#include "services/common/MainThread.h"

#include <exception>
#include <string>

#include "engine/runtime/Runtime.h"

namespace services {

void MainThreadQueue::Post(std::function<void()> call) {
    if (!call) return;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    posted_.notify_all();
}

bool MainThreadQueue::WaitUntilPending(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, timeout, [this] { return !calls_.empty(); });
}

std::size_t MainThreadQueue::RunPosted(const std::function<void(const char*)>& onError) {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(calls_);
    }
    for (auto& call : batch) {
        try {
            call();
        } catch (const std::exception& e) {
            if (onError) onError(e.what());
        } catch (...) {
            if (onError) onError("unknown error");
        }
    }
    return batch.size();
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
