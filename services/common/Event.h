#pragma once
// An event a service raises to any number of listeners. Listeners may add or remove listeners
// (themselves included) while it is being raised; the change counts from the next raise.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace services {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // An id for Remove; 0 is never given out. One added while the event is raised hears the next.
    int Add(Listener listener) {
        (raising_ > 0 ? waiting_ : listeners_).push_back({++lastId_, std::move(listener), false});
        return lastId_;
    }
    // One removed while the event is raised is not called again, nor later.
    void Remove(int id) {
        auto drop = [id](const Entry& e) { return e.id == id; };
        std::erase_if(waiting_, drop);
        if (raising_ == 0) {
            std::erase_if(listeners_, drop);
            return;
        }
        for (Entry& e : listeners_)
            if (e.id == id) e.removed = true;  // it may be the one running now: kept till the end
        removed_ = true;
    }
    // In place: raising copies nothing.
    void Raise(Args... args) {
        ++raising_;
        for (std::size_t i = 0, n = listeners_.size(); i < n; ++i)
            if (!listeners_[i].removed && listeners_[i].listener) listeners_[i].listener(args...);
        if (--raising_ > 0) return;
        if (removed_) std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
        removed_ = false;
        for (Entry& e : waiting_) listeners_.push_back(std::move(e));
        waiting_.clear();
    }
    std::size_t size() const { return listeners_.size() + waiting_.size(); }

private:
    struct Entry {
        int id;
        Listener listener;
        bool removed = false;
    };
    std::vector<Entry> listeners_, waiting_;
    int lastId_ = 0;
    int raising_ = 0;
    bool removed_ = false;
};

}  // namespace services
