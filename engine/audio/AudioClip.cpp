#include "engine/audio/AudioClip.h"

#include "engine/platform/MappedFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>

namespace engine {
AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;
}  // namespace engine

namespace engine::clips {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);

// Same noise every run, so a sound is the same sound each time.
struct Noise {
    uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f); }

// A short fade at both ends keeps clips from popping.
void Soften(std::vector<float>& s, float fadeSeconds = 0.003f) {
    const std::size_t n = std::min(s.size() / 2, static_cast<std::size_t>(fadeSeconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void Normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}

std::vector<float> Click() {
    auto s = Buffer(0.03f);
    Noise n;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = (std::sin(kTwoPi * 1800.0f * t) * 0.7f + n.Next() * 0.3f) * std::exp(-t * 180.0f);
    }
    return s;
}

std::vector<float> Coin() {
    auto s = Buffer(0.35f);
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const bool second = t > 0.08f;
        const float f = second ? 1318.5f : 987.8f;  // a rising fourth
        const float local = second ? t - 0.08f : t;
        phase += kTwoPi * f / kRate;
        const float tone = std::sin(phase) + 0.3f * std::sin(2.0f * phase);
        s[i] = tone * std::exp(-local * (second ? 9.0f : 4.0f));
    }
    return s;
}

std::vector<float> Shot() {
    auto s = Buffer(0.28f);
    Noise n;
    float low = 0, phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += (n.Next() - low) * 0.35f;  // darker noise
        phase += kTwoPi * (160.0f - 100.0f * std::min(t / 0.1f, 1.0f)) / kRate;
        s[i] = (low * 0.8f + std::sin(phase) * 0.6f) * std::exp(-t * 18.0f);
    }
    return s;
}

std::vector<float> Hit() {
    auto s = Buffer(0.16f);
    Noise n;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTwoPi * (120.0f - 60.0f * t / 0.16f) / kRate;
        s[i] = (std::sin(phase) + n.Next() * 0.25f * std::exp(-t * 60.0f)) * std::exp(-t * 22.0f);
    }
    return s;
}

std::vector<float> Whoosh() {
    auto s = Buffer(0.45f);
    Noise n;
    float lp = 0, lp2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / 0.45f / kRate;  // 0..1
        const float cut = 0.02f + 0.25f * std::sin(3.14159265f * t);  // the band sweeps up and back
        lp += (n.Next() - lp) * cut;
        lp2 += (lp - lp2) * cut;
        s[i] = (lp - lp2) * std::sin(3.14159265f * t);
    }
    return s;
}

std::vector<float> Jump() {
    auto s = Buffer(0.25f);
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        phase += kTwoPi * (300.0f + 1600.0f * t) / kRate;
        const float square = std::sin(phase) > 0 ? 1.0f : -1.0f;
        s[i] = (0.6f * square + 0.4f * std::sin(phase)) * std::exp(-t * 8.0f);
    }
    return s;
}

// Four bars at 120 beats a minute: C, A minor, F, G, arpeggiated over a bass note. Loops cleanly.
std::vector<float> Music() {
    constexpr float kBeat = 0.5f;
    auto s = Buffer(16 * kBeat);
    const float chords[4][3] = {{261.6f, 329.6f, 392.0f}, {220.0f, 261.6f, 329.6f},
                                {174.6f, 220.0f, 261.6f}, {196.0f, 246.9f, 293.7f}};
    const float eighth = kBeat / 2;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const int bar = std::min(3, static_cast<int>(t / (4 * kBeat)));
        const int step = static_cast<int>(t / eighth);
        const float inNote = t - static_cast<float>(step) * eighth;
        const float f = chords[bar][step % 3] * ((step % 8) >= 6 ? 2.0f : 1.0f);
        const float tri = 2.0f / 3.14159265f * std::asin(std::sin(kTwoPi * f * t));
        const float lead = tri * std::exp(-inNote * 6.0f) * std::min(1.0f, inNote * 400.0f);
        const float inBar = std::fmod(t, 4 * kBeat);
        const float bass = std::sin(kTwoPi * chords[bar][0] * 0.5f * t) * (0.6f + 0.4f * std::exp(-inBar * 2.0f));
        s[i] = 0.55f * lead + 0.35f * bass;
    }
    return s;
}

// A car engine idling along: a low buzz with its firing pulses. Every partial and the pulse
// complete whole cycles in the half second, so the loop has no seam.
std::vector<float> Hum() {
    auto s = Buffer(0.5f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float buzz = 0;
        for (int k = 1; k <= 6; ++k) buzz += std::sin(kTwoPi * 46.0f * static_cast<float>(k) * t) / static_cast<float>(k);
        const float pulse = 0.7f + 0.3f * std::sin(kTwoPi * 24.0f * t);
        s[i] = buzz * pulse;
    }
    return s;
}

// Dance loops for the rhythm games: 120 beats a minute, two bars of four, a kick on every beat,
// a clap on two and four, a hat on the off-beats, a bass and a lead over four chords of two beats
// each. Four seconds, so a scene reads three of them quickly. Loops cleanly: every note ends
// inside the loop.
struct Groove {
    float chords[4][3];   // the root, third and fifth of each chord, in Hz
    int lead[8];          // each eighth of a bar: a chord note 0-2 (+3 an octave up), -1 a rest
    int bass[8];          // each eighth of a bar: 1 the root, 2 the fifth, 0 a rest
    float leadBright;     // 0 a soft triangle, 1 a bright square
};

float Kick(float t) {
    if (t > 0.3f) return 0.0f;
    const float phase = kTwoPi * (45.0f * t + 0.9f * (1.0f - std::exp(-t * 30.0f)) * 3.3f);
    return std::sin(phase) * std::exp(-t * 11.0f);
}

// A note's loudness `at` seconds into a note `length` long: a quick rise, a decay, and a quick
// fall before the next note, so nothing clicks.
float Envelope(float at, float length, float decay, float edge) {
    return std::exp(-at * decay) * std::min(1.0f, at * edge) * std::min(1.0f, (length - at) * edge);
}

std::vector<float> Beat(const Groove& g) {
    constexpr float kBeat = 0.5f, kEighth = kBeat / 2;
    auto s = Buffer(8 * kBeat);
    Noise n;
    float hp = 0, last = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const int chordAt = std::min(3, static_cast<int>(t / (2 * kBeat)));
        const int beat = static_cast<int>(t / kBeat);
        const float inBeat = t - static_cast<float>(beat) * kBeat;
        const int step = static_cast<int>(t / kEighth);
        const float inStep = t - static_cast<float>(step) * kEighth;
        const float* chord = g.chords[chordAt];

        const float white = n.Next();
        hp = 0.6f * (hp + white - last);  // bright noise for the hat and clap
        last = white;
        const float kick = Kick(inBeat);
        const float clap = beat % 2 == 1 ? hp * std::exp(-inBeat * 28.0f) : 0.0f;
        const float hat = step % 2 == 1 ? hp * std::exp(-inStep * 70.0f) : 0.0f;

        float bass = 0.0f;
        if (const int b = g.bass[step % 8]; b > 0) {
            const float f = chord[0] * 0.5f * (b == 2 ? 1.5f : 1.0f);
            const float tone = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2.0f * f * t);
            bass = tone * Envelope(inStep, kEighth, 7.0f, 300.0f);
        }
        float lead = 0.0f;
        if (const int l = g.lead[step % 8]; l >= 0) {
            const float f = chord[l % 3] * (l >= 3 ? 4.0f : 2.0f);
            const float tri = 2.0f / 3.14159265f * std::asin(std::sin(kTwoPi * f * t));
            const float square = std::sin(kTwoPi * f * t) > 0 ? 1.0f : -1.0f;
            const float tone = (1.0f - g.leadBright) * tri + g.leadBright * 0.45f * square;
            lead = tone * Envelope(inStep, kEighth, 9.0f, 400.0f);
        }
        float pad = 0.0f;
        for (float f : {chord[0], chord[1], chord[2]}) pad += std::sin(kTwoPi * f * t);
        pad *= Envelope(t - static_cast<float>(chordAt) * 2 * kBeat, 2 * kBeat, 0.8f, 200.0f);
        s[i] = 0.75f * kick + 0.22f * clap + 0.1f * hat + 0.3f * bass + 0.28f * lead + 0.05f * pad;
    }
    return s;
}

// A minor, F, C, G: a rising arpeggio.
std::vector<float> Beat1() {
    static const Groove g = {{{220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f}, {261.6f, 329.6f, 392.0f},
                              {196.0f, 246.9f, 293.7f}},
                             {0, 1, 2, 3, 2, 1, 0, -1},
                             {1, 0, 1, 2, 1, 0, 1, 2},
                             0.2f};
    return Beat(g);
}

// C, G, A minor, F: a bouncing lead with rests.
std::vector<float> Beat2() {
    static const Groove g = {{{261.6f, 329.6f, 392.0f}, {196.0f, 246.9f, 293.7f}, {220.0f, 261.6f, 329.6f},
                              {174.6f, 220.0f, 261.6f}},
                             {3, -1, 2, 1, -1, 2, 0, 1},
                             {1, 1, 0, 1, 2, 0, 1, 0},
                             0.6f};
    return Beat(g);
}

// D minor, B flat, F, C: an off-beat bass under a falling line.
std::vector<float> Beat3() {
    static const Groove g = {{{293.7f, 349.2f, 440.0f}, {233.1f, 293.7f, 349.2f}, {174.6f, 220.0f, 261.6f},
                              {261.6f, 329.6f, 392.0f}},
                             {4, 3, 2, -1, 1, 2, 0, -1},
                             {0, 1, 0, 1, 0, 2, 0, 1},
                             0.4f};
    return Beat(g);
}

// A box bursting: a bright crack over a quick falling tone.
std::vector<float> Smash() {
    auto s = Buffer(0.22f);
    Noise n;
    float hp = 0, last = 0, phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float white = n.Next();
        hp = 0.7f * (hp + white - last);
        last = white;
        phase += kTwoPi * (900.0f - 2500.0f * std::min(t, 0.2f)) / kRate;
        s[i] = hp * std::exp(-t * 30.0f) + 0.6f * std::sin(phase) * std::exp(-t * 18.0f);
    }
    return s;
}

// A crash: a burst of noise that darkens as it dies, over a falling thud.
std::vector<float> Crash() {
    auto s = Buffer(0.9f);
    Noise n;
    float low = 0, phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += (n.Next() - low) * (0.6f * std::exp(-t * 4.0f) + 0.04f);
        phase += kTwoPi * (90.0f - 50.0f * std::min(t / 0.5f, 1.0f)) / kRate;
        s[i] = low * std::exp(-t * 4.5f) + 0.8f * std::sin(phase) * std::exp(-t * 7.0f);
    }
    return s;
}

// An arpeggio over a held bass, a chord a bar at `beat` seconds a beat; a two-voice lead whose
// notes ring for `ring` seconds. Loops cleanly: every voice starts and ends a bar on its beat.
std::vector<float> Tune(const float (&chords)[4][3], float beat, float ring, float shimmer) {
    auto s = Buffer(16 * beat);
    const float eighth = beat / 2;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const int bar = std::min(3, static_cast<int>(t / (4 * beat)));
        const int step = static_cast<int>(t / eighth);
        const float inNote = t - static_cast<float>(step) * eighth;
        const float f = chords[bar][(step * 2) % 3] * ((step % 4) == 3 ? 2.0f : 1.0f);
        const float voice = std::sin(kTwoPi * f * t) + shimmer * std::sin(kTwoPi * 2.0f * f * t);
        const float lead = voice * std::exp(-inNote / ring) * std::min(1.0f, inNote * 400.0f);
        const float inBeat = std::fmod(t, beat);
        const float bass = std::sin(kTwoPi * chords[bar][0] * 0.5f * t) * (0.5f + 0.5f * std::exp(-inBeat * 5.0f));
        s[i] = 0.5f * lead + 0.4f * bass;
    }
    return s;
}

// Light and open: D, B minor, G, A at 132 beats a minute.
std::vector<float> MusicBreeze() {
    static const float chords[4][3] = {{293.7f, 370.0f, 440.0f}, {246.9f, 293.7f, 370.0f},
                                       {196.0f, 246.9f, 293.7f}, {220.0f, 277.2f, 329.6f}};
    return Tune(chords, 60.0f / 132.0f, 0.12f, 0.25f);
}

// Driving: E minor, C, G, D at 150 beats a minute, short bright notes.
std::vector<float> MusicDrive() {
    static const float chords[4][3] = {{329.6f, 392.0f, 493.9f}, {261.6f, 329.6f, 392.0f},
                                       {196.0f, 246.9f, 293.7f}, {293.7f, 370.0f, 440.0f}};
    return Tune(chords, 60.0f / 150.0f, 0.06f, 0.5f);
}

const std::map<std::string, std::function<std::vector<float>()>, std::less<>>& Makers() {
    static const std::map<std::string, std::function<std::vector<float>()>, std::less<>> m = {
        {"click", Click}, {"coin", Coin}, {"shot", Shot},  {"hit", Hit},
        {"whoosh", Whoosh}, {"jump", Jump}, {"music", Music}, {"hum", Hum}, {"crash", Crash},
        {"music_breeze", MusicBreeze}, {"music_drive", MusicDrive}, {"beat1", Beat1},
        {"beat2", Beat2},   {"beat3", Beat3}, {"smash", Smash},
    };
    return m;
}

// The samples the build wrote; empty when its file is missing or cut short.
// The build's file of the clip, mapped in: a scene with music starts without copying it.
std::unique_ptr<MappedFile> MapBuilt(std::string_view name) {
#ifdef VR_CLIP_DIR
    return MappedFile::Open(BuiltFile(VR_CLIP_DIR, name));
#else
    (void)name;
    return nullptr;
#endif
}

}  // namespace

bool IsLoop(std::string_view name) { return name.substr(0, 5) == "music" || name.substr(0, 4) == "beat"; }

std::vector<float> Make(std::string_view name) {
    auto maker = Makers().find(name);
    if (maker == Makers().end()) return {};
    std::vector<float> s = maker->second();
    Normalize(s, IsLoop(name) ? 0.5f : 0.8f);
    Soften(s, IsLoop(name) ? 0.006f : 0.003f);
    return s;
}

std::filesystem::path BuiltFile(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".f32");
}

bool WriteSamples(const std::filesystem::path& file, const std::vector<float>& samples) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return static_cast<bool>(out);
}

std::shared_ptr<const AudioClip> Get(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    if (Makers().find(name) == Makers().end()) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->file = MapBuilt(name);
    if (clip->file && clip->file->size() >= sizeof(float)) {
        clip->samples = {static_cast<const float*>(clip->file->data()), clip->file->size() / sizeof(float)};
    } else {
        clip->made = Make(name);
        clip->samples = clip->made;
    }
    made.emplace(clip->name, clip);
    return clip;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {"click", "coin", "shot", "hit", "whoosh", "jump", "music",
                                                   "hum", "crash", "music_breeze", "music_drive", "beat1",
                                                   "beat2", "beat3", "smash"};
    return names;
}

}  // namespace engine::clips
