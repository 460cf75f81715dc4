#pragma once
// A bullet of the automatic gun: pushed forward once per firing, stopped after 3 s or when it
// hits an enemy, when its impact effect shows. It stays active and waits in its gun's pool.
#include "engine/object/Behaviour.h"

namespace engine {
class Body;
class BoxCollider;
class TrailRenderer;
class GameObject;
}  // namespace engine

namespace games::one {

class GOneBulletController : public engine::Behaviour {
public:
    static constexpr float kLifetime = 3.0f;

    engine::Body* BulletBody = nullptr;
    float Force = 0.0f;
    engine::BoxCollider* collider = nullptr;
    engine::TrailRenderer* Tail = nullptr;
    engine::GameObject* Effect = nullptr;  // optional

    // Launches the bullet from where it stands.
    void Fire();
    void Die();

    // A new bullet fires itself as it becomes active.
    void OnEnabled() override { Fire(); }
    void OnContact(const engine::Contact& c) override;
};

}  // namespace games::one
