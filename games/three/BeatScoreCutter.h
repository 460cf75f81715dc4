#pragma once
// The zone behind the player across both lanes: a red or blue box that gets this far was
// missed and costs five points; a dodged black box costs nothing; the gem is put away here.
// Missed boxes are not hidden: they fly on until the ring sends them out again.
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace games::three {

class GThreePlayerController;

class BeatScoreCutter : public engine::Behaviour {
public:
    static constexpr int kMissPenalty = 5;

    GThreePlayerController* PC = nullptr;
    engine::ParticleSystem* Minus = nullptr;  // the minus effect

    void OnTriggerEntered(engine::Collider& other) override;
};

// Brings the gem back to where it stood when the scene started, every 30 to 100 seconds, in
// every state of the game.
class GThreeGemSpawner : public engine::Behaviour {
public:
    engine::Transform* Gem = nullptr;
    engine::Vec3 GemPosition;
    float SpawnGap = 0.0f;  // seconds until the gem comes back
    float Timer = 0.0f;

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace games::three
