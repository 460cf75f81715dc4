#pragma once
// A tower: its head turns to what its range locked on and shoots it every `shootDelay`; a catcher
// tower snatches at it with its arm instead. It falls when its health is gone.
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "games/towerdefence/Pool.h"

namespace engine {
class AnimationController;
class ParticleSystem;
}

namespace games::towerdefence {

class TowerHP;

class Tower : public engine::Behaviour {
public:
    bool Catcher = false;
    engine::Transform* shootElement = nullptr;
    engine::GameObject* Towerbug = nullptr;
    engine::Transform* LookAtObj = nullptr;
    Pool* bullet = nullptr;
    int32_t ShootFX_size = 0;
    std::vector<engine::ParticleSystem*> ShootFX;
    Pool* DestroyParticle = nullptr;
    engine::Vec3 impactNormal_2 = engine::Vec3::Up();
    Mark target;
    int32_t dmg = 10;
    float shootDelay = 1.0f;
    bool isShoot = false;
    engine::AnimationController* anim_2 = nullptr;
    TowerHP* TowerHp = nullptr;
    float homeY = 0.0f;

    void StopCatcherAttack();
    // The catch landing: an event of the catcher's attack clip.
    void GetDamage();

    void OnStart() override;
    void OnFrame() override;

private:
    void Shoot();
    double shotDue_ = 0.0;
};

// The tower's range: locks on to the first insect or tank that enters and keeps it until it
// leaves, dies or is gone.
class TowerTrigger : public engine::Behaviour {
public:
    Tower* twr = nullptr;
    bool lockE = false;
    Mark curTarget;

    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
};

}  // namespace games::towerdefence
