#pragma once
// One creature of the wave: it chases the rig over the navigation mesh, attacks while the rig is
// within its reach, and dies only from a hit on its weak point. A dead body lies where it fell,
// back in the spawner's queue, until the spawner sends it out again.
//
// Its animation controller is driven by the literal parameters below: "choose" picks the
// locomotion clip (0 idle, 1 walk, 2 run, 3 death) and "pass" makes the controller take it;
// "atk1" and "atk2" play the two attack clips, "damage" the flinch.
#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {
class AnimationController;
class NavAgent;
class Transform;
}  // namespace engine

namespace games::eight {

class GEightPlayerController;
class GEightEnemySpawner;

class GEightEnemyController : public engine::Behaviour {
public:
    static constexpr int kIdle = 0, kWalk = 1, kRun = 2, kDeath = 3;

    engine::Transform* Player = nullptr;
    GEightPlayerController* PC = nullptr;
    GEightEnemySpawner* Spawner = nullptr;
    engine::NavAgent* agent = nullptr;  // enabled: allowed to move
    engine::AnimationController* Anim = nullptr;
    bool Attack = false;       // an attack clip plays; the chase waits
    bool atk_index = true;     // the next attack: "atk1" when true; alternates for the whole scene
    bool atk_position = false; // the rig is within reach
    int32_t Health = 100;
    bool Alive = true;

    void Spawn(engine::Vec3 location, float speed);
    void Run(float speed);
    void Walk();
    void GoIdle();
    void DoAttack();
    // The end event of both attack clips.
    void EndofAttackAnimation();
    void Damage();
    // The end event of the flinch clip.
    void EndDamageAnimation();
    // A body hit: creatures shrug those off.
    void TakeDamage() {}
    // A weak-point hit: kills, and scores the kill once per spawn.
    void TakeSeriousDamage();
    void Die();

    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;

private:
    void Choose(int clip);
};

}  // namespace games::eight
