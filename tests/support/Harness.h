#pragma once
// A runtime for tests: in-memory preferences, a quiet log, a fixed frame time and a seeded random
// source. Load a registered scene or a fixture built on the spot, then step frames.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/runtime/Runtime.h"

namespace testing_support {

class Harness {
public:
    explicit Harness(float frameTime = 0.02f, uint32_t seed = 7);
    // With the store in a folder on the disk instead, loaded against `rules`.
    Harness(const std::filesystem::path& dataFolder, engine::prefs::KeyRules rules);

    engine::Runtime& rt() { return rt_; }
    engine::Log& log() { return rt_.log(); }
    engine::Input& input() { return rt_.input(); }
    engine::Preferences& prefs() { return rt_.prefs(); }

    // Registers a one-off scene under a fresh name and makes it the active scene.
    void LoadFixture(const std::function<void(engine::Runtime&)>& build);
    bool Load(const std::string& scene) { return rt_.LoadSceneNow(scene); }

    void Step(int frames = 1);
    void StepSeconds(float seconds);  // as many whole frames as cover it
    float frameTime() const { return frameTime_; }

private:
    float frameTime_;
    engine::Runtime rt_;
};

}  // namespace testing_support
