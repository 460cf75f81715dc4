#pragma once
// Plays one clip on its object: a car carried round the track, a door swinging open. Sampling
// and events pause while the player is disabled or its object inactive.
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/object/Behaviour.h"

namespace engine {

class ClipPlayer : public Behaviour {
public:
    ClipPlayer() = default;
    explicit ClipPlayer(std::shared_ptr<const AnimationClip> clip, bool playOnStart = true)
        : clip_(std::move(clip)), playOnStart_(playOnStart) {
        playback_.MakeRoomFor(clip_.get());
    }

    // A new clip stops the old one; Play starts it.
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    const AnimationClip* clip() const { return clip_.get(); }
    bool playOnStart() const { return playOnStart_; }
    void SetPlayOnStart(bool on) { playOnStart_ = on; }
    // Playback rate: 2 plays twice as fast; 0 or less holds still.
    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // From the start, even when already playing.
    void Play();
    // Holds the pose where it is; the next Play starts over.
    void Stop();
    // Until stopped, or until a clip that does not loop reaches its end.
    bool isPlaying() const { return playing_ && !playback_.ended(); }
    float normalizedTime() const { return playback_.normalizedTime(); }

    void OnStart() override;
    void OnFrame() override;

private:
    std::shared_ptr<const AnimationClip> clip_;
    ClipPlayback playback_{*this};
    float speed_ = 1.0f;
    bool playOnStart_ = true;
    bool playing_ = false;
};

}  // namespace engine
