#pragma once
// The behaviours that override one per-frame hook, in creation order. Adding while the list is
// being walked waits until the walk ends; removing leaves a hole that is closed later, so a walk
// never skips or repeats anyone.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class HookList {
public:
    void Add(Behaviour* b);
    void Remove(Behaviour* b);

    template <class F>
    void ForEach(F&& call) {
        ++walking_;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (Behaviour* b = items_[i].behaviour) call(*b);
        --walking_;
        if (walking_ == 0) Settle();
    }

    // `change` more (or, when negative, fewer) behaviours with this hook exist, on or off: the
    // list keeps room for all of them, so one coming out in play does not grow it.
    void Expect(int change);
    std::size_t size() const;  // live entries
    void Settle();             // merges waiting additions and closes holes

private:
    struct Entry {
        uint64_t serial;
        Behaviour* behaviour;
    };
    void Insert(Entry e);
    std::vector<Entry> items_;
    std::vector<Entry> waiting_;
    int walking_ = 0;
    std::ptrdiff_t expected_ = 0;
    bool holes_ = false;
};

}  // namespace engine
