#pragma once
// An enemy tank: drives its path, stops at a tank to shell it, drives on when that tank leaves or
// falls, and blows up at zero health.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "games/towerdefence/Pool.h"

namespace engine {
class ParticleSystem;
}

namespace games::towerdefence {

class EnemyHp;

class TankEnemy : public engine::Behaviour {
public:
    engine::Transform* shootElement = nullptr;
    Pool* bullet = nullptr;
    Pool* DestroyParticle = nullptr;
    engine::GameObject* Enemybug = nullptr;
    float Speed = 1.0f;
    float shootDelay = 1.5f;
    bool isShoot = false;
    std::vector<engine::Transform*> waypoints;
    int32_t curWaypointIndex = 0;
    float previous_Speed = 0.0f;
    EnemyHp* Enemy_Hp = nullptr;
    Mark target;
    Mark EnemyTarget;
    std::vector<engine::ParticleSystem*> ShootFX;
    engine::Vec3 impactNormal_2 = engine::Vec3::Up();

    TankEnemy() { waypoints.reserve(32); }
    void MoveAgain();

    void OnWake() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;

private:
    void Shoot();
    double shotDue_ = 0.0;  // the shot sequence's wait ends here
};

// Plays a one-off effect: a burst of its particles, and its sound when it has one.
void PlayBurst(engine::ParticleSystem* effect);

}  // namespace games::towerdefence
