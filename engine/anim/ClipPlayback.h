#pragma once
// The running part shared by the clip player and the controller: where in the clip playback is,
// which of this loop's events have fired, and which transforms the tracks drive.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {

class ClipPlayback {
public:
    explicit ClipPlayback(Behaviour& owner) : owner_(owner) {}

    // Plays clip from time 0; null plays nothing and counts as finished at once. Tracks are tied
    // to the owner's children on the next sample, so a builder may add the children afterwards.
    void Start(std::shared_ptr<const AnimationClip> clip);
    void Clear();
    // Room for the transforms a clip's tracks drive, so tying them later allocates nothing
    // (a controller started off, or a player set up with its clip, switched on in play).
    void MakeRoomFor(const AnimationClip* clip);

    // Moves on by `seconds` (negative counts as none), firing the events passed in time order.
    // Stops early when an event starts something else on this playback, or pauses its owner
    // (the events still to come then fire once the owner runs again).
    void Advance(float seconds);
    // Sets the animated transforms to the pose at the current time.
    void ApplyPose();

    const AnimationClip* clip() const { return clip_.get(); }
    float time() const { return time_; }
    // A clip that does not loop has reached its end; a looping one has completed a loop.
    bool finished() const { return ended_ || loops_ > 0; }
    // Reached the end of a clip that does not loop (or nothing is playing): nothing more to do.
    bool ended() const { return ended_; }
    // Loops completed plus the fraction of the current one: 0.5 halfway, 1 at the end of a clip
    // that does not loop, 2.25 a quarter into a looping clip's third time round.
    float normalizedTime() const;

private:
    struct Target {
        const TransformTrack* track;
        Transform* self;  // the owner's own transform, for path ""
        Ref<GameObject> child;
    };
    void Bind();

    Behaviour& owner_;
    std::shared_ptr<const AnimationClip> clip_;
    std::vector<Target> targets_;
    bool bound_ = false;
    float time_ = 0.0f;
    int loops_ = 0;
    std::size_t nextEvent_ = 0;  // first event of this loop that has not fired
    bool ended_ = false;
    uint32_t generation_ = 0;  // bumped by Start and Clear, so Advance notices them from an event
};

}  // namespace engine
