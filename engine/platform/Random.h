#pragma once
// Random draws the games rely on: an integer draw from a to b excludes b and gives a when both
// are equal; a float draw includes both ends. Seedable, and replaceable by a scripted source so
// tests can say "the dice always show 80".
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int32_t NextInt(int32_t minInclusive, int32_t maxExclusive) = 0;
    virtual float NextFloat(float minInclusive, float maxInclusive) = 0;
};

// A fixed list of answers, given in turn; the last one repeats once the list runs out.
// Integer answers are clamped into the draw's range, so a script cannot break an invariant.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}
    int32_t NextInt(int32_t minInclusive, int32_t maxExclusive) override;
    float NextFloat(float minInclusive, float maxInclusive) override;

private:
    float Next();
    std::vector<float> values_;
    std::size_t next_ = 0;
};

class Random {
public:
    explicit Random(uint32_t seed = 1) { Seed(seed); }

    void Seed(uint32_t seed);
    // Replaces the generator until Seed is called again; nullptr returns to the seeded one.
    void SetSource(std::unique_ptr<RandomSource> source) { scripted_ = std::move(source); }

    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
    std::unique_ptr<RandomSource> scripted_;
};

}  // namespace engine
