#pragma once
// Sound sources on objects, the listener (usually on the camera) and the subsystem that mixes
// them on the phone's audio device. With no device the mix is skipped but every source keeps
// its clock, so a game behaves the same with and without sound.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnStart = false;
    // Spatial sources fade with distance to the listener and pan to its left or right.
    bool spatial = false;
    float minDistance = 1.0f;   // full volume up to here
    float maxDistance = 30.0f;  // silent from here

    // One of the made clips by name ("coin"); false for an unknown name.
    bool SetClip(std::string_view name);

    // From the start of the clip (again, if it was playing). Nothing when there is no clip or
    // the source is not active.
    void Play();
    void Stop();
    // Follows the clip's length in the run's time; always true for a looping clip until stopped.
    bool isPlaying() const;
    // Seconds into the clip.
    float playTime() const;
    // Starts another copy of a clip over whatever this source plays (coins, shots).
    void PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1.0f);

    void OnAttached() override;  // the sound device opens with the scene, not at the first sound
    void OnStart() override;
    void OnDisabled() override;

private:
    friend class AudioSystem;
    bool playing_ = false;
    double startedAt_ = 0.0;
    uint64_t voice_ = 0;
};

class AudioListener : public Behaviour {
public:
    float volume = 1.0f;  // the whole game's volume (the hub's sound setting)
    void OnEnabled() override;
    void OnDisabled() override;
};

class AudioSystem : public Subsystem {
public:
    enum class Backend { Device, Silent };

    // Device: opens SDL's default output, falling back to silent when none opens; with no sound
    // server or card at all, SDL's dummy driver, and one log line the first time it is asked for.
    explicit AudioSystem(Backend wanted = Backend::Device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Of(Runtime& runtime);

    // The device is still opening on its thread when the app quits at once: let it finish
    // before the window takes the platform down.
    void Shutdown(Runtime&) override { backend(); }

    // The output falls silent and later goes on where it stopped (a hidden window, the app in
    // the background); no voice moves on meanwhile.
    void SetPaused(bool paused);

    // The output it ended on, once the device has opened or failed to.
    Backend backend();
    std::size_t voiceCount() const;

    // Mixes the next frames of every voice into interleaved stereo (the device callback does
    // this; tests call it on a silent system to hear what would play).
    void Mix(float* stereo, int frames);

    void EndFrame(Runtime& runtime) override;
    // Room for every source of the scene playing at once, and as many one-shots over them.
    void SceneActivated(Runtime& runtime, int sceneId) override;

    // Used by the components.
    uint64_t StartVoice(std::shared_ptr<const AudioClip> clip, float gain, float pan, bool loop, double now);
    // A source's volume and pan now: its volume, the listener's, distance and side.
    void GainsFor(const AudioSource& s, float& gain, float& pan) const;
    void StopVoice(uint64_t voice);
    void Playing(AudioSource& s);
    void Stopped(AudioSource& s);
    void SetListener(AudioListener* l) { listener_ = l; }
    AudioListener* listener() const { return listener_; }

private:
    struct Voice {
        uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        std::size_t cursor = 0;
        float gain = 1, pan = 0;
        bool loop = false;
        bool done = false;
        double endsAt = 0;  // in the run's time; a voice goes then even if no device mixed it
    };
    void SetVoice(uint64_t id, float gain, float pan);
    void OpenDevice();
    static constexpr std::size_t kOneShotRoom = 16;

    Backend backend_ = Backend::Silent;
    bool noDevice_ = false;      // no sound server or card: the dummy driver, said once in the log
    bool noDeviceSaid_ = false;
    uint32_t device_ = 0;
    std::thread opener_;  // opens the device; backend_ and device_ are its until it is joined
    mutable std::mutex mutex_;  // the voices, shared with the device's thread
    std::vector<Voice> voices_;
    uint64_t nextVoice_ = 1;
    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> endFrameSources_;
    AudioListener* listener_ = nullptr;
};

}  // namespace engine
