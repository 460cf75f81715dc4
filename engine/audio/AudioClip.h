#pragma once
// Sounds the games play, all synthesised (no recordings ship): a click, a coin chime, a shot, a
// hit, a whoosh, a jump, an engine hum, a crash, a smash, three short music loops and three dance
// loops at one tempo. The build makes each once into its clips folder
// (tools/make_clips); a run reads them from there, and makes a clip itself only where the build's
// file is missing.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class MappedFile;

struct AudioClip {
    static constexpr int kSampleRate = 44100;

    AudioClip();
    ~AudioClip();

    std::string name;
    std::span<const float> samples;  // mono, -1..1, at kSampleRate: the build's file or `made`
    std::vector<float> made;          // when the build's file was missing
    std::unique_ptr<MappedFile> file;

    float length() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

namespace clips {

// "click", "coin", "shot", "hit", "whoosh", "jump", "music", "hum", "crash", "music_breeze",
// "music_drive", "beat1" … "beat3", "smash"; null for other names. Each is read
// (or made) on first use and shared after that.
std::shared_ptr<const AudioClip> Get(std::string_view name);
const std::vector<std::string>& Names();

// The music loops: quieter than the effects and seconds long.
bool IsLoop(std::string_view name);
// Synthesises a clip's samples, levelled and faded as it plays; empty for an unknown name.
std::vector<float> Make(std::string_view name);
// The build's file of a clip: its samples as 32-bit floats of this machine's byte order.
std::filesystem::path BuiltFile(const std::filesystem::path& folder, std::string_view name);
bool WriteSamples(const std::filesystem::path& file, const std::vector<float>& samples);

}  // namespace clips

}  // namespace engine
