#pragma once
// The player's tank: in each physics step it fires on a released fire button, drives on the
// vertical axis, turns on the horizontal one and points its turret where the pointer meets the
// ground. Its destruction is shown once.
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "games/towerdefence/Pool.h"

namespace engine {
class Body;
class Camera;
class ParticleSystem;
}

namespace games::towerdefence {

class TowerHP;

class EngineTank : public engine::Behaviour {
public:
    float MoveSpeed = 2.0f;
    float RotateSpeed = 60.0f;
    engine::Body* TankEngine = nullptr;
    engine::GameObject* Tower = nullptr;
    std::vector<engine::Transform*> shootElement;
    Pool* bullet = nullptr;
    std::vector<engine::ParticleSystem*> ShootFX;
    Pool* DestroyParticle = nullptr;
    engine::GameObject* Towerbug = nullptr;
    TowerHP* TowerHp = nullptr;
    engine::Camera* cam = nullptr;
    engine::Vec3 impactNormal_2 = engine::Vec3::Up();
    std::vector<engine::GameObject*> Meshes;
    bool Check = false;
    int32_t n = 0;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    void Fire();
    void AimTurret();
    // A release is seen by the frame's first physics step, or by the frame when it has none and
    // the next step fires it: one shell a release at any frame rate.
    int64_t releaseSeen_ = -1;
    bool shotOwed_ = false;
};

}  // namespace games::towerdefence
