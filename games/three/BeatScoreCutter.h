#pragma once
// The zone behind the player across both lanes: a red or blue box that gets this far was
// missed and costs five points; a dodged black box costs nothing; the gem is put away here.
// Missed boxes are not hidden: they fly on until the ring sends them out again.
#include "engine/object/Behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace games::three {

class GThreePlayerController;

class BeatScoreCutter : public engine::Behaviour {
public:
    static constexpr int kMissPenalty = 5;

    GThreePlayerController* PC = nullptr;
    engine::ParticleSystem* Minus = nullptr;  // the minus effect

    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace games::three
