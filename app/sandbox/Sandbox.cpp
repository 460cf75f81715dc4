#include "app/sandbox/Sandbox.h"

#include "engine/runtime/Runtime.h"

namespace app {

void Spinner::OnFrame() { transform().Rotate(engine::Vec3::Up(), degreesPerSecond * time().deltaTime); }

void SandboxClock::OnStart() {
    runs_ = prefs().GetInt(kRunsKey) + 1;
    prefs().SetInt(kRunsKey, runs_);
    prefs().Save();
    text_ = "Run " + std::to_string(runs_);
    log().Debug("Sandbox run " + std::to_string(runs_));
    CallLater(&SandboxClock::Chime, 1.0f);
    StartSequence(Tick());
}

void SandboxClock::Chime() { log().Debug("Sandbox chime after one second"); }

engine::Sequence SandboxClock::Tick() {
    for (;;) {
        co_await engine::Seconds{0.5f};
        ++ticks_;
        text_ = "Run " + std::to_string(runs_) + ", tick " + std::to_string(ticks_);
    }
}

void RegisterSandboxScene() {
    engine::SceneRegistry::Add("Sandbox", [](engine::Runtime& rt) {
        engine::GameObject& cube = rt.CreateObject("Cube");
        cube.transform().SetPosition({0.0f, 0.0f, 3.0f});
        cube.Add<Spinner>();
        engine::GameObject& clock = rt.CreateObject("Clock");
        clock.Add<SandboxClock>();
    });
}

}  // namespace app
