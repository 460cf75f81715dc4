/*
 * Checks the built-in clips, the sources that play them and the system that mixes them. Sources
 * start voices in the audio system; game frames move the clock that ends them, while the tests
 * pull samples out through Mix to hear the result. The two are independent, so a silent source
 * still plays for its full length. Most tests use the silent backend, and the last two open a
 * device through SDL's dummy driver, which they select through process-wide environment variables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Pulls one block from the mixer and returns its largest absolute sample; 0 means complete
// silence. The buffer holds two floats per frame because the mix is stereo with left and right
// interleaved.
float Peak(AudioSystem& audio, int frames = 2048) {
    std::vector<float> buf(static_cast<std::size_t>(frames) * 2);
    audio.Mix(buf.data(), frames);
    float peak = 0;
    for (float v : buf) peak = std::max(peak, std::fabs(v));
    return peak;
}

// A scene with a listener and one source, neither moved from where it is created. audio and source
// point into h, so they are valid only as long as the scene object.
struct AudioScene {
    testing_support::Harness h;
    AudioSystem* audio;
    AudioSource* source = nullptr;

    explicit AudioScene(AudioSystem::Backend backend = AudioSystem::Backend::Silent) {
        // The backend is chosen before the scene is built, so the source and listener are created
        // with that system already in place.
        audio = &h.rt().EnsureSubsystem<AudioSystem>(backend);
        h.LoadFixture([&](Runtime& rt) {
            rt.CreateObject("Camera").Add<AudioListener>();
            source = &rt.CreateObject("Speaker").Add<AudioSource>();
        });
    }
};

}  // namespace

TEST(AudioClipTest, EveryNamedClipIsMadeAndAudible) {
    for (const std::string& name : clips::Names()) {
        auto clip = clips::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        // Get hands out one shared clip per name: the second call must return the same pointer,
        // not an equal copy.
        EXPECT_EQ(clips::Get(name), clip) << "made once";
        EXPECT_EQ(std::vector<float>(clip->samples.begin(), clip->samples.end()), clips::Make(name)) << name << ": the build's file holds what the synthesis makes";
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), clips::IsLoop(name) ? 20.0f : 1.0f) << name;
        float peak = 0;
        for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        // The first and last samples together must be nearly zero, since a jump from or to silence
        // is heard as a click.
        EXPECT_LT(std::fabs(clip->samples.front()) + std::fabs(clip->samples.back()), 0.01f) << name << " pops";
    }
    // An unknown name gives null, which callers have to expect.
    EXPECT_EQ(clips::Get("explosion"), nullptr);
}

TEST(AudioSourceTest, PlaysForItsClipLengthThenStops) {
    AudioScene s;
    ASSERT_TRUE(s.source->SetClip("coin"));
    const float length = s.source->clip->length();
    s.source->Play();
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_GT(Peak(*s.audio), 0.1f);

    // 20 ms frames: still playing one frame before the end, stopped on the frame it runs out.
    const int frames = static_cast<int>(std::ceil(length / s.h.frameTime() - 1e-4f));
    // The count rounds up: a 0.05 s clip at 0.02 s per frame takes 3 frames, so it plays after 2
    // and has stopped after 3. Taking off 1e-4 keeps an exact multiple from gaining a frame
    // through float error. The block mixed above does not shorten this, as the clock runs on
    // frames.
    s.h.Step(frames - 1);
    EXPECT_TRUE(s.source->isPlaying());
    s.h.Step();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.audio->voiceCount(), 0u);
    EXPECT_EQ(Peak(*s.audio), 0.0f);
}

TEST(AudioSourceTest, LoopsUntilStoppedAndStopsWhenSwitchedOff) {
    AudioScene s;
    s.source->SetClip("jump");
    s.source->loop = true;
    s.source->Play();
    // Three lengths of frames, so a source that ignored loop would have stopped long before.
    s.h.StepSeconds(3 * s.source->clip->length());
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_GT(Peak(*s.audio, 44100), 0.1f);  // a whole second of mix: the loop wraps
    s.source->Stop();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.audio->voiceCount(), 0u);

    s.source->Play();
    // Switching the object off ends the voice at once, with no frame in between.
    s.source->gameObject().SetActive(false);
    EXPECT_FALSE(s.source->isPlaying());
    s.source->Play();  // an inactive source does not start
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.audio->voiceCount(), 0u);
}

TEST(AudioSourceTest, PlayOnStartAndOneShots) {
    testing_support::Harness h;
    AudioSystem& audio = h.rt().EnsureSubsystem<AudioSystem>(AudioSystem::Backend::Silent);
    AudioSource* music = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        music = &rt.CreateObject("Music").Add<AudioSource>();
        music->SetClip("music");
        music->loop = true;
        music->playOnStart = true;
    });
    // playOnStart takes effect with the first frame; the test does not call Play on the music.
    h.Step();
    EXPECT_TRUE(music->isPlaying());
    music->PlayOneShot(clips::Get("click"));
    music->PlayOneShot(clips::Get("click"));
    // One voice for the music and one for each click: one-shots neither replace the source's own
    // clip nor each other.
    EXPECT_EQ(audio.voiceCount(), 3u);
    h.StepSeconds(0.1f);  // the clicks end, the music goes on
    EXPECT_EQ(audio.voiceCount(), 1u);
    EXPECT_TRUE(music->isPlaying());
}

// Each case changes what could silence the sound. The plain one stands 100 units away and is still
// heard, because distance counts only for a spatial source; a spatial one is already silent at 50.
TEST(AudioSourceTest, VolumeListenerAndDistanceSetTheMix) {
    struct Case {
        const char* what;
        float volume, listenerVolume;
        bool spatial;
        Vec3 at;
        bool audible;
    };
    const Case cases[] = {
        {"plain", 1, 1, false, {100, 0, 0}, true},
        {"muted source", 0, 1, false, {0, 0, 0}, false},
        {"game sound off", 1, 0, false, {0, 0, 0}, false},
        {"spatial and near", 1, 1, true, {0, 0, 2}, true},
        {"spatial beyond its range", 1, 1, true, {0, 0, 50}, false},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no voice from an earlier one adds to the peak.
        AudioScene s;
        s.h.rt().Find("Camera")->Get<AudioListener>()->volume = c.listenerVolume;
        s.source->volume = c.volume;
        s.source->spatial = c.spatial;
        s.source->transform().SetPosition(c.at);
        s.source->SetClip("hit");
        s.source->Play();
        EXPECT_EQ(Peak(*s.audio) > 0.05f, c.audible) << c.what;
        EXPECT_TRUE(s.source->isPlaying()) << c.what << ": the clock runs even when silent";
    }
}

TEST(AudioSourceTest, SpatialSourcesPanToTheListenersSide) {
    AudioScene s;
    s.source->spatial = true;
    s.source->transform().SetPosition({3, 0, 0});  // to the listener's right
    s.source->SetClip("shot");
    s.source->Play();
    std::vector<float> buf(4096);
    s.audio->Mix(buf.data(), 2048);
    float left = 0, right = 0;
    // Even samples are the left channel and odd ones the right. Summing absolute values compares
    // loudness over the whole block instead of at one peak.
    for (std::size_t i = 0; i < buf.size(); i += 2) left += std::fabs(buf[i]), right += std::fabs(buf[i + 1]);
    EXPECT_GT(right, 2 * left);
}

TEST(AudioSystemTest, DeviceBackendKeepsTheSameClock) {
    // CI has no sound card; SDL's dummy driver stands in for one. Without it the system falls
    // back to silence, and the clock must not care either way.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AudioScene s(AudioSystem::Backend::Device);
    // The setenv above does not overwrite, so a driver chosen by the environment stays. Only with
    // the dummy is the device certain to open, so the backend is checked only then.
    if (std::string(std::getenv("SDL_AUDIODRIVER")) == "dummy") {
        EXPECT_EQ(s.audio->backend(), AudioSystem::Backend::Device);
    }
    s.source->SetClip("click");
    s.source->Play();
    EXPECT_TRUE(s.source->isPlaying());
    s.h.StepSeconds(s.source->clip->length());
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(s.audio->voiceCount(), 0u);
}

TEST(AudioSystemTest, NoSoundDeviceIsOneLineAndTheDummyDriver) {
    std::error_code e;
    if (std::filesystem::exists("/dev/snd", e)) GTEST_SKIP() << "this machine has a sound card";
    const char* names[] = {"SDL_AUDIODRIVER", "PULSE_SERVER", "XDG_RUNTIME_DIR"};
    std::vector<std::pair<std::string, std::string>> kept;
    // The values are copied into strings because the pointers from getenv need not survive the
    // unsetenv calls below. Variables that were not set are left out and so stay unset at the end.
    for (const char* n : names)
        if (const char* v = std::getenv(n)) kept.emplace_back(n, v);
    for (const char* n : names) unsetenv(n);

    testing::internal::CaptureStderr();
    {
        testing_support::Harness h;
        // Keeps the engine's own log lines off the terminal, so anything captured from stderr
        // comes from elsewhere. The lines are still recorded and counted below.
        h.rt().log().SetEcho(false);
        AudioSystem& audio = AudioSystem::Of(h.rt());
        // Asking a second time must find the existing system and not log the missing device again,
        // hence exactly one line.
        AudioSystem::Of(h.rt());
        EXPECT_EQ(audio.backend(), AudioSystem::Backend::Device) << "the dummy driver mixes as a device";
        int said = 0;
        for (const LogLine& l : h.rt().log().Lines()) said += l.text == "no sound device: sound is off";
        EXPECT_EQ(said, 1);
    }
    // Read after the block has ended, so output made while the harness shuts down is caught too.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing of the sound library reaches the terminal";
    // The environment belongs to the whole process, so later tests need it back as it was.
    for (const auto& [n, v] : kept) setenv(n.c_str(), v.c_str(), 1);
}
