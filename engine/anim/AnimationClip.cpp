/*
 * Builds keyframed clips and samples their keys. Keys and events are put in their sorted place as
 * they are added, and the binary searches here depend on that order. Sampling picks the two keys
 * around a time and blends them, after dealing with an empty list, which the search could not
 * handle.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/object/Behaviour.h"

namespace engine {

namespace {

template <class Key, class V>
void InsertKey(std::vector<Key>& keys, float time, V value) {
    auto at = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Key& k, float t) { return k.time < t; });
    // The search stops at the first key not earlier than time, so a key at exactly this time can
    // only be here.
    if (at != keys.end() && at->time == time)
        at->value = value;
    else
        keys.insert(at, Key{time, value});
}

// The pair of keys around time, and how far between them it lies; both indices equal at the ends.
template <class Key>
void Bracket(const std::vector<Key>& keys, float time, std::size_t& a, std::size_t& b, float& t) {
    t = 0.0f;
    if (time <= keys.front().time) {
        a = b = 0;
        return;
    }
    if (time >= keys.back().time) {
        a = b = keys.size() - 1;
        return;
    }
    // Past the two end checks, time lies strictly inside the list, so a key exists on both sides
    // and the division below is never by zero. With keys at 0, 1 and 3 and time 2, b is 2, a is 1
    // and t is 0.5.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float v, const Key& k) { return v < k.time; });
    b = static_cast<std::size_t>(next - keys.begin());
    a = b - 1;
    t = (time - keys[a].time) / (keys[b].time - keys[a].time);
}

}  // namespace

TransformTrack& TransformTrack::PositionKey(float time, Vec3 value) {
    InsertKey(position, time, value);
    return *this;
}

TransformTrack& TransformTrack::RotationKey(float time, Quat value) {
    // Normalized on the way in, so sampling blends unit rotations.
    InsertKey(rotation, time, Normalize(value));
    return *this;
}

TransformTrack& TransformTrack::ScaleKey(float time, Vec3 value) {
    InsertKey(scale, time, value);
    return *this;
}

Vec3 SampleKeys(const std::vector<Vec3Key>& keys, float time, Vec3 fallback) {
    if (keys.empty()) return fallback;
    std::size_t a, b;
    float t;
    Bracket(keys, time, a, b, t);
    return a == b ? keys[a].value : LerpUnclamped(keys[a].value, keys[b].value, t);
}

Quat SampleKeys(const std::vector<QuatKey>& keys, float time, Quat fallback) {
    if (keys.empty()) return fallback;
    std::size_t a, b;
    float t;
    Bracket(keys, time, a, b, t);
    return a == b ? keys[a].value : Slerp(keys[a].value, keys[b].value, t);
}

ClipEvent ClipEvent::Call(float time, std::function<void()> function) {
    ClipEvent e;
    e.time_ = time;
    e.function_ = std::move(function);
    return e;
}

void ClipEvent::Fire() const {
    // A stored function takes precedence over a behaviour's operation; an event with neither does
    // nothing.
    if (function_) {
        function_();
    } else if (op_) {
        if (Behaviour* b = target_.Get()) (b->*op_)();
    }
}

AnimationClip::AnimationClip(float length, bool loop) : length_(std::max(length, 0.0f)), loop_(loop) {}

void AnimationClip::SetLength(float seconds) {
    length_ = std::max(seconds, 0.0f);
    // Shortening from 2 to 1 second moves an event at 1.5 to 1.0. Clamping cannot swap two events,
    // so no new sort is needed; lengthening later does not move them back.
    for (ClipEvent& e : events_) e.time_ = std::clamp(e.time_, 0.0f, length_);
}

TransformTrack& AnimationClip::Track(const std::string& path) {
    for (TransformTrack& t : tracks_)
        if (t.path == path) return t;
    // Adding at the end of a deque leaves its elements in place, which keeps earlier returned
    // references usable.
    tracks_.push_back(TransformTrack{path, {}, {}, {}});
    return tracks_.back();
}

void AnimationClip::AddEvent(ClipEvent event) {
    // Clamped before the search, so the place found matches the time actually stored.
    event.time_ = std::clamp(event.time_, 0.0f, length_);
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time_,
                               [](float t, const ClipEvent& e) { return t < e.time_; });
    events_.insert(at, std::move(event));
}

}  // namespace engine
