#pragma once
// A keyframed clip: a length, a loop flag, transform tracks for the object and its children, and
// events that call game code at set times (a bat's bite landing, a lap marker).
//
//   auto clip = std::make_shared<AnimationClip>(1.0f, false);
//   clip->Track("Wing").PositionKey(0.0f, {0, 0, 0}).PositionKey(1.0f, {0, 2, 0});
//   clip->AddEvent(ClipEvent::Call(0.5f, &bat, &Bat::Bite));
//
// Clips are shared between players through shared_ptr; a clip whose events point at one object's
// behaviour belongs to that object.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/Ref.h"

namespace engine {

class Behaviour;

struct Vec3Key {
    float time;
    Vec3 value;
};
struct QuatKey {
    float time;
    Quat value;
};

// Animates one transform: the object itself for path "", otherwise the child at "Arm/Hand".
// Each channel with keys is set every sample; a channel with no keys is left alone.
struct TransformTrack {
    std::string path;
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;

    // Keys are kept in time order; a key at a time that already has one replaces it.
    TransformTrack& PositionKey(float time, Vec3 value);
    TransformTrack& RotationKey(float time, Quat value);
    TransformTrack& ScaleKey(float time, Vec3 value);

    bool empty() const { return position.empty() && rotation.empty() && scale.empty(); }
};

// Linear between keys, held at the first and last key outside them. An empty list gives `fallback`.
Vec3 SampleKeys(const std::vector<Vec3Key>& keys, float time, Vec3 fallback);
// Spherical between keys (the shorter way round), held at the ends.
Quat SampleKeys(const std::vector<QuatKey>& keys, float time, Quat fallback);

// Something that happens at a time of a clip: a function, or an operation of a behaviour. Like a
// timed call, the operation runs even while its behaviour is switched off, and is skipped once its
// object has been removed. The behaviour must already be on its object when the event is made.
class ClipEvent {
public:
    static ClipEvent Call(float time, std::function<void()> function);
    template <class T>
    static ClipEvent Call(float time, T* target, void (T::*op)()) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        ClipEvent e;
        e.time_ = time;
        e.target_.Set(static_cast<Behaviour*>(target));
        e.op_ = static_cast<void (Behaviour::*)()>(op);
        return e;
    }

    float time() const { return time_; }
    void Fire() const;

private:
    friend class AnimationClip;
    float time_ = 0.0f;
    std::function<void()> function_;
    Ref<Behaviour> target_;
    void (Behaviour::*op_)() = nullptr;
};

class AnimationClip {
public:
    // A length of zero (or less) makes a clip that ends as soon as it starts; it never loops.
    explicit AnimationClip(float length = 1.0f, bool loop = false);

    float length() const { return length_; }
    bool loops() const { return loop_ && length_ > 0.0f; }
    void SetLength(float seconds);
    void SetLoop(bool loop) { loop_ = loop; }

    // The track for path, made on first use. The reference stays valid as tracks are added.
    TransformTrack& Track(const std::string& path);
    const std::deque<TransformTrack>& tracks() const { return tracks_; }

    // Events are kept in time order (equal times in the order added); times are clamped into the
    // clip. Add events before the clip plays.
    void AddEvent(ClipEvent event);
    void AddEvent(float time, std::function<void()> function) {
        AddEvent(ClipEvent::Call(time, std::move(function)));
    }
    const std::vector<ClipEvent>& events() const { return events_; }

private:
    float length_;
    bool loop_;
    std::deque<TransformTrack> tracks_;
    std::vector<ClipEvent> events_;
};

}  // namespace engine
