/*
 * Keeps behaviours sorted by serial while letting them come and go during a walk. While `walking_`
 * is above zero, additions wait in a second list and removals only blank their entry, so `items_`
 * neither shifts nor reallocates. Settle, once no walk is running, drops the blanks and merges the
 * waiting entries.
 */
#include "engine/runtime/HookList.h"

#include <algorithm>

#include "engine/object/Behaviour.h"

namespace engine {

void HookList::Insert(Entry e) {
    if (items_.empty() || items_.back().serial < e.serial) {
        items_.push_back(e);
        return;
    }
    auto it = std::lower_bound(items_.begin(), items_.end(), e.serial,
                               [](const Entry& x, uint64_t s) { return x.serial < s; });
    // A blanked entry keeps its serial, so a behaviour removed and added again before Settle
    // refills its old place instead of appearing twice.
    if (it != items_.end() && it->serial == e.serial)
        it->behaviour = e.behaviour;
    else
        items_.insert(it, e);
}

void HookList::Add(Behaviour* b) {
    Entry e{b->serial(), b};
    if (walking_ > 0)
        waiting_.push_back(e);
    else
        Insert(e);
}

void HookList::Remove(Behaviour* b) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
        if (it->behaviour == b) {
            waiting_.erase(it);
            break;
        }
    auto it = std::lower_bound(items_.begin(), items_.end(), b->serial(),
                               [](const Entry& x, uint64_t s) { return x.serial < s; });
    if (it != items_.end() && it->behaviour == b) {
        it->behaviour = nullptr;
        holes_ = true;
    }
}

void HookList::Expect(int change) {
    expected_ = std::max<std::ptrdiff_t>(0, expected_ + change);
    const auto n = static_cast<std::size_t>(expected_);
    // Reserving double spaces out the growth: expecting 10 with room for 8 reserves 20, enough
    // until the count passes 20.
    if (items_.capacity() < n) items_.reserve(n * 2);
    if (waiting_.capacity() < n) waiting_.reserve(n * 2);
}

std::size_t HookList::size() const {
    std::size_t n = waiting_.size();
    for (const Entry& e : items_) n += e.behaviour != nullptr;
    return n;
}

void HookList::Settle() {
    if (walking_ > 0) return;
    if (holes_) {
        std::erase_if(items_, [](const Entry& e) { return e.behaviour == nullptr; });
        holes_ = false;
    }
    for (const Entry& e : waiting_) Insert(e);
    waiting_.clear();
}

}  // namespace engine
