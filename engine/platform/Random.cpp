/*
 * Gives draws from a Mersenne Twister, or from a script while one is set. Both Range methods ask
 * the script first, so scripted draws leave the generator's state alone; Seed drops the script and
 * restarts the sequence.
 */
#include "engine/platform/Random.h"

#include <algorithm>

namespace engine {

float ScriptedRandom::Next() {
    if (values_.empty()) return 0.0f;
    float v = values_[std::min(next_, values_.size() - 1)];
    // Stops one past the end: values 5 and 80 give 5, 80, 80 and so on.
    if (next_ < values_.size()) ++next_;
    return v;
}

int32_t ScriptedRandom::NextInt(int32_t minInclusive, int32_t maxExclusive) {
    // Drawn before the range check, so an empty range uses up an answer too.
    int32_t v = static_cast<int32_t>(Next());
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::clamp(v, minInclusive, maxExclusive - 1);
}

float ScriptedRandom::NextFloat(float minInclusive, float maxInclusive) {
    float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
    return std::clamp(Next(), lo, hi);
}

void Random::Seed(uint32_t seed) {
    engine_.seed(seed);
    scripted_.reset();
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (scripted_) return scripted_->NextInt(minInclusive, maxExclusive);
    if (maxExclusive == minInclusive) return minInclusive;
    // A reversed range draws from (max, min], mirroring the forward rule.
    if (maxExclusive < minInclusive) {
        // Range(5, 2) draws from 3 to 5.
        std::uniform_int_distribution<int32_t> d(maxExclusive + 1, minInclusive);
        return d(engine_);
    }
    std::uniform_int_distribution<int32_t> d(minInclusive, maxExclusive - 1);
    return d(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (scripted_) return scripted_->NextFloat(minInclusive, maxInclusive);
    // 24 random bits give every float step of [0, 1] with both ends reachable.
    uint32_t bits = engine_() >> 8;
    // The largest bits value, 16777215, divided by itself gives exactly 1.
    float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
