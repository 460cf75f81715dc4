#pragma once
// A bullet of the rig's machine gun: pushed along its own forward on each launch and stopped 2 s
// later, or at once when it strikes a creature. Only a strike on the weak point kills; a body hit
// just stops the bullet. It stays active in the gun's pool and is launched again from there.
#include "engine/object/Behaviour.h"

namespace engine {
class Body;
class BoxCollider;
class TrailRenderer;
class GameObject;
}  // namespace engine

namespace games::eight {

class GEightBulletController : public engine::Behaviour {
public:
    static constexpr float kLifetime = 2.0f;

    engine::Body* BulletBody = nullptr;
    float Force = 0.0f;
    engine::BoxCollider* collider = nullptr;
    engine::TrailRenderer* Tail = nullptr;  // optional
    engine::GameObject* Effect = nullptr;   // optional: the impact

    // Launches the bullet from where it stands. Each launch schedules its own stop, and no
    // earlier one is taken back: a bullet launched again inside 2 s stops at the first one.
    void Fire();
    void Die();

    // Made or taken from the pool, a bullet launches itself as it becomes active.
    void OnEnabled() override { Fire(); }
    void OnContact(const engine::Contact& c) override;
};

}  // namespace games::eight
