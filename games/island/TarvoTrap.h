#pragma once
// Ground pieces the explorer meets: a trap that kills the first creature walking into it while
// sprung, a floor switch the player steps on, a teleporter pad, a door that wants keys, and a
// piece that switches itself off when told.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "games/island/Bindings.h"

namespace engine {
class AnimationController;
class BoxCollider;
class Transform;
}  // namespace engine

namespace games::island {

class TarvoTrap : public engine::Behaviour {
public:
    engine::BoxCollider* TrapCollider = nullptr;  // on only while sprung
    float TrapActiveTime = 0.5f;
    bool AllowTrap = true;
    bool TrapPower = false;  // one kill per springing

    void PlayTrap();

    void OnTriggerEntered(engine::Collider& other) override;

private:
    void CloseTrap();
};

class SwitchController : public engine::Behaviour {
public:
    Bindings OnPressed;

    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
};

class TarvoTeleporter : public engine::Behaviour {
public:
    engine::Transform* Location = nullptr;

    void OnTriggerEntered(engine::Collider& other) override;
};

class DoorController : public engine::Behaviour {
public:
    int32_t KeyRequired = 1;
    engine::AnimationController* animator = nullptr;  // knows "key" (one missing) and "open"

    void DoorExecution();
};

class TurnOff : public engine::Behaviour {
public:
    void Off();
};

}  // namespace games::island
