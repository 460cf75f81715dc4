#include "engine/anim/ClipPlayer.h"

#include "engine/time/Time.h"

namespace engine {

void ClipPlayer::SetClip(std::shared_ptr<const AnimationClip> clip) {
    Stop();
    clip_ = std::move(clip);
    playback_.MakeRoomFor(clip_.get());
}

void ClipPlayer::Play() {
    playing_ = true;
    playback_.Start(clip_);
}

void ClipPlayer::Stop() {
    playing_ = false;
    playback_.Clear();
}

void ClipPlayer::OnStart() {
    // A builder that already pressed Play keeps its start.
    if (playOnStart_ && !playing_) Play();
}

void ClipPlayer::OnFrame() {
    if (!isPlaying()) return;
    playback_.Advance(time().deltaTime * speed_);
    // An event may have stopped us or paused the object; then the pose stays as it is.
    if (playing_ && isActiveAndEnabled()) playback_.ApplyPose();
}

}  // namespace engine
