#pragma once
// One bee of the swarm. Within range it flies straight at the player, always turned to them;
// one that comes close enough ends the run and every bee freezes. A bullet sends it back to a
// random place in the spawn box with a new speed, and scores.
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Shared.h"

namespace games::ten {

class GTenPlayerController;

class GTenBee : public engine::Behaviour {
public:
    static constexpr float kChaseRange = 50.0f;
    static constexpr float kCatchDistance = 0.5f;

    engine::Transform* Player = nullptr;
    GTenPlayerController* PC = nullptr;
    static inline engine::Shared<bool> AllowMove{false};  // every bee may fly
    engine::Vec2 MinMaxSpeed;
    engine::Vec2 X, Y, Z;  // the spawn box
    float Speed = 0.0f;

    // Off to a random place in the spawn box with a new speed, without scoring.
    void SendBack();

    void OnStart() override;
    void OnFrame() override;
    void OnContact(const engine::Contact& contact) override;
};

}  // namespace games::ten
