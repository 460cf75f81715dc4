#pragma once
// A bat: turns to the player and flies straight at them, dies after enough hits and ends the run
// when it reaches the player. Child 0 is its body, child 1 its death effect.
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Transform;
}  // namespace engine

namespace games::one {

class GOneEnemy : public engine::Behaviour {
public:
    static constexpr const char* SOUND_SETTINGS = "sound_settings";

    engine::Transform* Player = nullptr;  // the player's body, carrying GOnePlayerController
    engine::BoxCollider* SelfCollider = nullptr;
    engine::AudioSource* BatSound = nullptr;  // optional
    bool SelfActive = true;
    float DamageTaken = 0.0f;

    // Back to life at a point.
    void ResetEnemy(engine::Vec3 position);
    // Dead where it stands, until the spawner recycles it.
    void Die();

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnContact(const engine::Contact& c) override;
};

}  // namespace games::one
