#pragma once
// Game time as the behaviours see it. Scaled time drives play; real time drives the hub's
// loaders and anything that must not slow down with the time scale.
#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0.0f;          // scaled; inside a physics step it is the physics step
    float unscaledDeltaTime = 0.0f;
    float physicsStep = 0.02f;
    float timeScale = 1.0f;
    float maxDeltaTime = 1.0f / 3.0f;  // a long frame counts as this much, so catch-up stays capped
    double time = 0.0;               // scaled seconds since the app started
    double realTime = 0.0;           // real seconds since the app started
    int64_t frameCount = 0;
    bool inPhysicsStep = false;

    float timeSinceStart() const { return static_cast<float>(time); }
};

}  // namespace engine
