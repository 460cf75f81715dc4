#pragma once
// An insect: walks its path, stops at a castle or tank to bite or spit at it, walks on when the
// castle falls, dies at zero health and celebrates at the end of the path.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "games/towerdefence/Pool.h"

namespace engine {
class AnimationController;
}

namespace games::towerdefence {

class EnemyHp;

// One frame along a waypoint path, shared by insects and enemy tanks: false once past its end.
bool StepPath(engine::Transform& self, const std::vector<engine::Transform*>& waypoints, int32_t& index, float step,
              bool look);

class Enemy : public engine::Behaviour {
public:
    engine::Transform* shootElement = nullptr;
    Pool* bullet = nullptr;  // the spit
    engine::GameObject* Enemybug = nullptr;
    int32_t Creature_Damage = 10;
    float Speed = 1.5f;
    std::vector<engine::Transform*> waypoints;
    int32_t curWaypointIndex = 0;
    float previous_Speed = 0.0f;
    engine::AnimationController* anim = nullptr;
    EnemyHp* Enemy_Hp = nullptr;
    Mark target;
    Mark EnemyTarget;

    Enemy() { waypoints.reserve(32); }
    // Attack-clip events.
    void Shooting();
    void GetDamage();

    void OnWake() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    bool dying_ = false;  // its removal is set, once
};

}  // namespace games::towerdefence
