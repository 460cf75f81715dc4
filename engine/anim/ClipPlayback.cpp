#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
// Frame times are floats, so 50 frames of 0.02 s fall a hair short of 1 s; anything this close
// to a time counts as having reached it.
constexpr float kSlack = 1e-5f;
// A huge step over a tiny looping clip fires the events of this many loops and skips the rest.
constexpr int kMaxLoopsPerStep = 8;
}  // namespace

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip) {
    MakeRoomFor(clip.get());
    clip_ = std::move(clip);
    bound_ = false;
    time_ = 0.0f;
    loops_ = 0;
    nextEvent_ = 0;
    ended_ = clip_ == nullptr;
    ++generation_;
}

void ClipPlayback::Clear() {
    Start(nullptr);
    targets_.clear();
}

void ClipPlayback::Bind() {
    bound_ = true;
    targets_.clear();
    if (!clip_) return;
    GameObject& root = owner_.gameObject();
    for (const TransformTrack& track : clip_->tracks()) {
        if (track.empty()) continue;
        if (track.path.empty()) {
            targets_.push_back(Target{&track, &root.transform(), {}});
        } else if (GameObject* child = root.Find(track.path)) {
            targets_.push_back(Target{&track, nullptr, child});
        } else {
            root.runtime().log().Warning("Animation: " + root.Path() + " has no child " + track.path +
                                         " for its clip; that track is skipped");
        }
    }
}

void ClipPlayback::Advance(float seconds) {
    if (!clip_ || ended_) return;
    // An event may swap the clip out; this keeps the one being played alive until we are done.
    const std::shared_ptr<const AnimationClip> playing = clip_;
    const std::vector<ClipEvent>& events = playing->events();
    const float length = playing->length();
    const uint32_t generation = generation_;
    float t = time_ + std::max(seconds, 0.0f);
    for (int wraps = 0;;) {
        const bool atEnd = t >= length - kSlack;
        const float limit = atEnd ? length : t;
        while (nextEvent_ < events.size() && events[nextEvent_].time() <= limit + kSlack) {
            const ClipEvent& event = events[nextEvent_++];
            time_ = event.time();
            event.Fire();
            if (generation_ != generation || !owner_.isActiveAndEnabled()) return;
        }
        if (!atEnd) {
            time_ = t;
            return;
        }
        if (!playing->loops()) {
            time_ = length;
            ended_ = true;
            return;
        }
        ++loops_;
        nextEvent_ = 0;
        t = std::max(t - length, 0.0f);
        if (++wraps == kMaxLoopsPerStep && t >= length) {
            loops_ += static_cast<int>(std::floor(t / length));
            t = Repeat(t, length);
        }
    }
}

void ClipPlayback::ApplyPose() {
    if (!clip_) return;
    if (!bound_) Bind();
    for (const Target& target : targets_) {
        Transform* transform = target.self;
        if (!transform) {
            GameObject* child = target.child.Get();
            if (!child) continue;  // removed since the clip started
            transform = &child->transform();
        }
        const TransformTrack& track = *target.track;
        if (!track.position.empty()) transform->SetLocalPosition(SampleKeys(track.position, time_, {}));
        if (!track.rotation.empty()) transform->SetLocalRotation(SampleKeys(track.rotation, time_, {}));
        if (!track.scale.empty()) transform->SetLocalScale(SampleKeys(track.scale, time_, {}));
    }
}

float ClipPlayback::normalizedTime() const {
    if (!clip_) return 0.0f;
    const float length = clip_->length();
    if (length <= 0.0f) return ended_ ? 1.0f : 0.0f;
    return static_cast<float>(loops_) + time_ / length;
}

}  // namespace engine
