#pragma once
// The armed islands' swarms and their butterflies: the swarm comes out when the rig enters its
// zone; each bee waits a moment, then flies at the rig; a bee that reaches it takes the whole
// swarm away and sends the rig back to its start; a bullet ("Fire") downs a bee. Butterflies
// flit between random points of a box.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {
class Transform;
}

namespace games::island {

class TarvoBee : public engine::Behaviour {
public:
    engine::Transform* Player = nullptr;  // the armed rig
    float Speed = 3.0f;
    bool AllowMove = false;
    float AllowTime = 1.0f;

    void Allow() { AllowMove = true; }

    void OnEnabled() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
};

class BeeSpawner : public engine::Behaviour {
public:
    engine::Transform* BeeKeper = nullptr;
    std::vector<engine::Transform*> Bees;
    std::vector<engine::Vec3> BeePositions;

    void OnStart() override;
    void OnTriggerEntered(engine::Collider& other) override;
};

class tarvo_butterfly : public engine::Behaviour {
public:
    std::vector<engine::Transform*> Boundary;  // 0 and 1: the X range; 2 and 3: the Z range
    float Height = 2.0f;
    float Speed = 5.0f;
    engine::Vec3 Target;
    float InitialHeight = 0.0f;

    void OnStart() override;
    void OnFrame() override;

private:
    void PickTarget();
};

}  // namespace games::island
