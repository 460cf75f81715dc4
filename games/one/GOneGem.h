#pragma once
// A gem the spawner shows now and then; shooting it collects it. It sits on a child of the
// object the spawner shows, and hides that parent when a bullet enters its trigger.
#include "engine/object/Behaviour.h"

namespace games::one {

class GOneGameController;

class GOneGem : public engine::Behaviour {
public:
    GOneGameController* GC = nullptr;

    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace games::one
