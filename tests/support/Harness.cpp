/*
 * Builds a runtime from options fixed for tests and drives it with one constant frame time, so
 * that runs can be repeated. The on-disk variant starts from the same options and changes just
 * where the preferences live.
 */
#include "tests/support/Harness.h"

#include <cmath>

namespace testing_support {

namespace {
engine::RuntimeOptions TestOptions(uint32_t seed) {
    engine::RuntimeOptions o;
    o.memoryPreferences = true;
    o.echoLog = false;
    o.seed = seed;
    return o;
}
engine::RuntimeOptions OnDisk(const std::filesystem::path& dataFolder, engine::prefs::KeyRules rules) {
    engine::RuntimeOptions o = TestOptions(7);
    o.memoryPreferences = false;
    o.dataFolder = dataFolder;
    o.preferenceRules = rules;
    return o;
}
}  // namespace

Harness::Harness(float frameTime, uint32_t seed) : frameTime_(frameTime), rt_(TestOptions(seed)) {}
Harness::Harness(const std::filesystem::path& dataFolder, engine::prefs::KeyRules rules)
    : frameTime_(0.02f), rt_(OnDisk(dataFolder, rules)) {}

void Harness::LoadFixture(const std::function<void(engine::Runtime&)>& build) {
    // Shared by all harnesses in the process, as the scene registry is too; a counter in each
    // harness would give the same name twice.
    static int counter = 0;
    std::string name = "Fixture" + std::to_string(++counter);
    engine::SceneRegistry::Add(name, build);
    rt_.LoadSceneNow(name);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) rt_.Frame(frameTime_);
}

void Harness::StepSeconds(float seconds) {
    // Rounds up to whole frames. The small subtraction absorbs float error: 1.1 / 0.02 may come
    // out just above 55 and would otherwise give 56 frames.
    Step(static_cast<int>(std::ceil(seconds / frameTime_ - 1e-4f)));
}

}  // namespace testing_support
