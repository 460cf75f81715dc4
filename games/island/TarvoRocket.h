#pragma once
// One rocket, the player's interceptor or an enemy's: a rising arc onto its target, an explosion
// there, and put away a second later, ready to be launched again. While the shared ForceStop
// holds, every rocket puts itself away.
#include "engine/object/Behaviour.h"
#include "engine/object/Shared.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace games::island {

class TarvoBoat;
class TarvoEnemyBoat;

class TarvoRocket : public engine::Behaviour {
public:
    static constexpr float kHit = 0.5f;
    static constexpr float kExplosionTime = 1.0f;

    TarvoBoat* Boat = nullptr;
    TarvoEnemyBoat* EnemyBoat = nullptr;  // optional
    engine::Transform* Target = nullptr;
    float Speed = 10.0f;
    bool AllowMove = true;
    engine::GameObject* Explotion = nullptr;
    bool Player = false;  // an interceptor of the player's boat
    engine::Collider* OtherCollider = nullptr;  // optional
    engine::AudioSource* Audio = nullptr;
    static inline engine::Shared<bool> ForceStop{false};

    void Explode();
    void NonStop(bool status) { *ForceStop = status; }

    void OnFrame() override;

private:
    void Finish();
    void Arrived();
    engine::MeshRenderer* Body();

    engine::MeshRenderer* body_ = nullptr;
};

}  // namespace games::island
