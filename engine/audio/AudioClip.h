#pragma once
// Sounds the games play. All of them are made here at start-up (no sound files ship): a click,
// a coin chime, a shot, a hit, a whoosh, a jump and a short music loop.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    std::vector<float> samples;  // mono, -1..1, at kSampleRate

    float length() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

namespace clips {

// "click", "coin", "shot", "hit", "whoosh", "jump", "music"; null for other names. Each is made
// on first use and shared after that.
std::shared_ptr<const AudioClip> Get(std::string_view name);
const std::vector<std::string>& Names();

}  // namespace clips

}  // namespace engine
