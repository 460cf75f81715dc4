#pragma once
// Handlers bound to an event of a control or a gaze button.
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {

// Handlers, run in the order they were added. One added while they run (a handler
// that builds a screen) waits for the next time; running them copies nothing.
template <class... Args>
class Bindings {
public:
    void Add(std::function<void(Args...)> f) { (depth_ > 0 ? waiting_ : list_).push_back(std::move(f)); }
    void Run(Args... args) {
        ++depth_;
        for (std::size_t i = 0, n = list_.size(); i < n; ++i)
            if (list_[i]) list_[i](args...);
        if (--depth_ == 0 && !waiting_.empty()) {
            for (auto& f : waiting_) list_.push_back(std::move(f));
            waiting_.clear();
        }
    }

private:
    std::vector<std::function<void(Args...)>> list_, waiting_;
    int depth_ = 0;
};

}  // namespace engine
