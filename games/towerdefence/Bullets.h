#pragma once
// The three homing bullets: a tower's, an insect's spit and an enemy tank's shell. Each flies to
// its target or, once the target is gone, to the target's last known position.
#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "games/towerdefence/Pool.h"

namespace games::towerdefence {

class Tower;
class Enemy;

class TowerBullet : public engine::Behaviour {
public:
    float Speed = 12.0f;
    Mark target;
    Pool* impactParticle = nullptr;
    engine::Vec3 impactNormal = engine::Vec3::Up();
    engine::Vec3 lastBulletPosition;
    Tower* twr = nullptr;

    void hit();
    void OnEnabled() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
};

// The insect's spit and the enemy tank's shell fly alike; only the damage differs.
class HomingShot : public engine::Behaviour {
public:
    float Speed = 8.0f;
    Mark target;
    Pool* impactParticle = nullptr;
    engine::Vec3 impactNormal = engine::Vec3::Up();
    engine::Vec3 lastBulletPosition;
    float i = 0.05f;  // the shot lingers this long after a hit

    void OnEnabled() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

protected:
    virtual int32_t Damage() const = 0;

private:
    bool landed_ = false;  // reached the last position: one impact, one removal
};

class EnemyBullet : public HomingShot {
public:
    Enemy* twr = nullptr;

protected:
    int32_t Damage() const override;
};

class TankEnemyBullet : public HomingShot {
public:
    int32_t TankEnemyDamage = 10;

protected:
    int32_t Damage() const override { return TankEnemyDamage; }
};

}  // namespace games::towerdefence
