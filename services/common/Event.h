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

    // An id for Remove; 0 is never given out.
    int Add(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void Raise(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot)
            if (e.listener) e.listener(args...);
    }
    std::size_t size() const { return listeners_.size(); }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace services
