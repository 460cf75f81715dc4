/*
 * Turns playing sources into voices and mixes them to stereo. Play gets gain and pan from GainsFor
 * and hands the clip to StartVoice; Mix, called on the device's own thread, adds up what is in
 * voices_, which mutex_ guards. Sources follow the runtime's real time rather than Mix, and
 * EndFrame retires sources and voices by that clock, so sounds end on time even when no device
 * opens. Where threads exist the device opens on one of its own, and backend() waits for it.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Threads.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// AudioSource

bool AudioSource::SetClip(std::string_view name) {
    auto c = clips::Get(name);
    if (!c) return false;
    clip = std::move(c);
    return true;
}

// Playing again restarts: the old voice goes first, or both would sound at once. Playing() puts
// the source on the list EndFrame walks to refresh gains and stop it at its end.
void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem& system = AudioSystem::Of(runtime());
    if (voice_) system.StopVoice(voice_);
    playing_ = true;
    startedAt_ = runtime().time().realTime;
    float gain = 0, pan = 0;
    system.GainsFor(*this, gain, pan);
    voice_ = system.StartVoice(clip, gain, pan, loop, startedAt_);
    system.Playing(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    AudioSystem& system = AudioSystem::Of(runtime());
    if (voice_) system.StopVoice(voice_);
    voice_ = 0;
    system.Stopped(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    return loop || runtime().time().realTime - startedAt_ < static_cast<double>(clip->length()) - 1e-6;
}

float AudioSource::playTime() const {
    if (!playing_ || !clip) return 0.0f;
    const double t = runtime().time().realTime - startedAt_;
    const double len = clip->length();
    // Five seconds into a 2 s clip this gives 1 when looping and 2 when not. The len check keeps
    // fmod from a zero divisor.
    return static_cast<float>(loop && len > 0 ? std::fmod(t, len) : std::min(t, len));
}

// The voice id is not kept and the source is not listed as playing, so shots can overlap and Stop
// does not cut them off; EndFrame removes each once its time is up.
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c, float volumeScale) {
    if (!c || !isActiveAndEnabled()) return;
    AudioSystem& system = AudioSystem::Of(runtime());
    float gain = 0, pan = 0;
    system.GainsFor(*this, gain, pan);  // fixed for the shot's short life
    system.StartVoice(std::move(c), gain * std::max(0.0f, volumeScale), pan, false, runtime().time().realTime);
}

void AudioSource::OnAttached() { AudioSystem::Of(runtime()); }

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

void AudioSource::OnDisabled() { Stop(); }

// ---------------------------------------------------------------------------------------------
// AudioListener

void AudioListener::OnEnabled() { AudioSystem::Of(runtime()).SetListener(this); }
void AudioListener::OnDisabled() {
    AudioSystem& s = AudioSystem::Of(runtime());
    // If A is enabled and then B, B is the listener; disabling A afterwards must not clear it.
    if (s.listener() == this) s.SetListener(nullptr);
}

// ---------------------------------------------------------------------------------------------
// AudioSystem

namespace {
void Callback(void* user, Uint8* stream, int bytes) {
    static_cast<AudioSystem*>(user)->Mix(reinterpret_cast<float*>(stream),
                                         bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

namespace {
// A sound server or a sound card's output the platform library can reach. Without one its drivers
// would each print their failure to the terminal as they are tried in turn.
bool SoundOutputThere() {
    if (const char* asked = std::getenv("SDL_AUDIODRIVER"); asked && *asked) return true;  // as asked
    if (std::getenv("PULSE_SERVER")) return true;
    std::error_code e;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(run) / socket, e)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", e)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;  // a playback device
    }
    return false;
}
}  // namespace

AudioSystem::AudioSystem(Backend wanted) {
    if (wanted == Backend::Silent) return;
    // With nothing to play through, the dummy driver keeps the clock and mix as a device would.
    noDevice_ = !SoundOutputThere();
    // Has to be set before OpenDevice initialises audio, which is when SDL picks its driver.
    if (noDevice_) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Opening the output takes milliseconds of driver set-up; the scene that asked for sound
    // goes on building meanwhile, and voices started before it opens are mixed from then on.
    if constexpr (!kThreadsAvailable) {
        OpenDevice();
        return;
    }
    // Until joined, this thread owns device_ and backend_; backend() and the destructor join
    // before reading them.
    opener_ = std::thread([this] {
        OpenDevice();
        SDL_TLSCleanup();  // SDL keeps per-thread state (its error text) for threads it did not make
    });
}

void AudioSystem::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The last 0 allows no format changes, so SDL converts for the hardware and Mix can count on
    // stereo floats at kSampleRate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    backend_ = Backend::Device;
    SDL_PauseAudioDevice(device_, 0);
}

AudioSystem::~AudioSystem() {
    // The opener writes device_, so it must finish before the check. Closing the device then ends
    // the callbacks before voices_ is destroyed.
    if (opener_.joinable()) opener_.join();
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioSystem::SetPaused(bool paused) {
    if (backend() == Backend::Device) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

AudioSystem::Backend AudioSystem::backend() {
    if (opener_.joinable()) opener_.join();
    return backend_;
}

AudioSystem& AudioSystem::Of(Runtime& runtime) {
    AudioSystem& audio = runtime.EnsureSubsystem<AudioSystem>();
    // The constructor has no runtime to log through, so the warning waits until here. noDevice_ is
    // set before the opener starts, so reading it needs no join.
    if (audio.noDevice_ && !audio.noDeviceSaid_) {
        audio.noDeviceSaid_ = true;
        runtime.log().Warning("no sound device: sound is off");
    }
    return audio;
}

std::size_t AudioSystem::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

uint64_t AudioSystem::StartVoice(std::shared_ptr<const AudioClip> clip, float gain, float pan, bool loop,
                                 double now) {
    std::lock_guard lock(mutex_);
    const uint64_t id = nextVoice_++;
    // A 2 s clip started at 10 ends at 12; infinity keeps a loop from ever running out in
    // EndFrame.
    const double ends = loop ? std::numeric_limits<double>::infinity() : now + clip->length();
    voices_.push_back(Voice{id, std::move(clip), 0, gain, pan, loop, false, ends});
    return id;
}

void AudioSystem::StopVoice(uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void AudioSystem::SetVoice(uint64_t id, float gain, float pan) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.id == id) v.gain = gain, v.pan = pan;
}

void AudioSystem::Playing(AudioSource& s) {
    if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::Stopped(AudioSource& s) { std::erase(sources_, &s); }

// With minDistance 2 and maxDistance 10, a source 4 away keeps 1 - 2/8 = 0.75 of its gain; it is
// full up to 2 and silent from 10. Without a listener, or for a source that is not spatial, there
// is no falloff and pan stays centred.
void AudioSystem::GainsFor(const AudioSource& s, float& gain, float& pan) const {
    gain = std::max(0.0f, s.volume) * (listener_ ? std::max(0.0f, listener_->volume) : 1.0f);
    pan = 0.0f;
    if (!s.spatial || !listener_) return;
    const Vec3 d = s.transform().position() - listener_->transform().position();
    const float dist = d.Length();
    // The floor keeps the division below finite when maxDistance is not above minDistance.
    const float span = std::max(1e-3f, s.maxDistance - s.minDistance);
    gain *= 1.0f - Clamp01((dist - s.minDistance) / span);
    // Right on top of the listener there is no direction, so pan stays 0. A source straight to the
    // right gets pan 0.8, which Mix turns into 1 on the right and 0.2 on the left.
    if (dist > 1e-4f) pan = 0.8f * Dot(d / dist, listener_->transform().right());
}

// Reserving up front spares push_back from growing the lists during play: 3 sources make room for
// 6 voices plus kOneShotRoom. This is not a limit.
void AudioSystem::SceneActivated(Runtime& runtime, int) {
    const std::size_t sources = runtime.CountComponents<AudioSource>();
    sources_.reserve(sources);
    endFrameSources_.reserve(sources);
    std::lock_guard lock(mutex_);
    voices_.reserve(2 * sources + kOneShotRoom);
}

void AudioSystem::EndFrame(Runtime& runtime) {
    // Sources whose clip has run out stop here, so game logic sees the same ending with or
    // without a device.
    // A copy, since stopping may take a source off the list; kept between frames.
    std::vector<AudioSource*>& sources = endFrameSources_;
    sources.assign(sources_.begin(), sources_.end());
    for (AudioSource* s : sources) {
        if (!s->isPlaying()) {
            s->Stop();
            continue;
        }
        float gain = 0, pan = 0;
        GainsFor(*s, gain, pan);
        SetVoice(s->voice_, gain, pan);
    }
    const double now = runtime.time().realTime;
    // Locked only now, because Stop and SetVoice in the loop above take mutex_ themselves.
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [now](const Voice& v) { return v.done || now >= v.endsAt - 1e-6; });
}

void AudioSystem::Mix(float* out, int frames) {
    // Voices are added into the buffer, so it must start as silence, even when there are none.
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // Skipping empty clips also protects the wrap below, where a looping one would reset
        // cursor to 0 and read past the end.
        if (v.done || !v.clip || v.clip->samples.empty()) continue;
        const std::span<const float> src = v.clip->samples;
        const float left = v.gain * std::min(1.0f, 1.0f - v.pan);
        const float right = v.gain * std::min(1.0f, 1.0f + v.pan);
        for (int i = 0; i < frames; ++i) {
            // Checked before each read, so a loop wraps mid-buffer without a gap, and a voice that
            // ends leaves the rest of the buffer to the others.
            if (v.cursor >= src.size()) {
                if (!v.loop) {
                    v.done = true;
                    break;
                }
                v.cursor = 0;
            }
            const float x = src[v.cursor++];
            out[2 * i] += x * left;
            out[2 * i + 1] += x * right;
        }
    }
    // Sums can leave the range: two voices at 0.7 make 1.4, which is cut to 1.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
