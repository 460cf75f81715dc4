#pragma once
// The player's shell: when it meets a castle, an insect or a building it strikes everything on
// its muzzle's line at once, with an impact and damage for each.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Physics.h"
#include "games/towerdefence/Pool.h"

namespace games::towerdefence {

class BulletTank : public engine::Behaviour {
public:
    Pool* impactParticle = nullptr;
    engine::Transform* ShootElement = nullptr;
    int32_t TankDamage = 10;

    BulletTank() { hits_.reserve(64); }
    void Hit_2();
    void OnEnabled() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void Impact(const engine::RayHit& hit);
    std::vector<engine::RayHit> hits_;
    bool struck_ = false;  // one strike a shell, however many things it meets in one step
};

// Poses an enemy model in one of three lanes, and lets it strafe from side to side.
class EnemyPoser : public engine::Behaviour {
public:
    float Height = 0.0f;
    float SideReach = 1.0f;
    bool Dynamic = false;
    float Speed = 1.0f;
    float Direction = 1.0f;

    void OnEnabled() override;
    void OnFrame() override;
};

}  // namespace games::towerdefence
