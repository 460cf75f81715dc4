#pragma once
// A small scene that proves the loop: a spinning cube, a timed call, a sequence and a counter
// kept in the preferences.
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Interact.h"

namespace app {

class Spinner : public engine::Behaviour {
public:
    float degreesPerSecond = 90.0f;
    void OnFrame() override;
};

class SandboxClock : public engine::Behaviour, public engine::ShowsText {
public:
    static constexpr const char* kRunsKey = "sandbox_runs";

    void OnStart() override;
    std::string shownText() const override { return text_; }
    int ticks() const { return ticks_; }

private:
    void Chime();
    engine::Sequence Tick();

    std::string text_;
    int ticks_ = 0;
    int runs_ = 0;
};

void RegisterSandboxScene();

}  // namespace app
