#pragma once
// A wandering creature: idles, walks to a random spot of its area, idles again. A trap kills it;
// half a second later its key lies where it died and it stands idle in the next area.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"

namespace engine {
class AnimationController;
class BoxCollider;
class NavAgent;
class Transform;
}  // namespace engine

namespace games::island {

class TarvoEnemy : public engine::Behaviour {
public:
    static constexpr int32_t kIdle = 0, kWalk = 1, kDead = 4;
    static constexpr float kArrived = 0.1f;
    static constexpr float kResetDelay = 0.5f;

    engine::AnimationController* EnemyAnimator = nullptr;  // integer "state": 0 idle, 1 walk, 4 death
    engine::NavAgent* Agent = nullptr;
    engine::Transform* Key = nullptr;
    std::vector<engine::Transform*> SpawnPoints;  // the areas; each one's children are its spots
    float WalkSpeed = 2.0f;
    engine::BoxCollider* TrapTrigger = nullptr;
    float IdleTime = 0.0f;
    int32_t State = kIdle;
    int32_t SpawnIndex = 0;

    void Die();

    void OnStart() override;
    void OnFrame() override;

private:
    void ResetEnemy();
    void SetAnimation(int32_t state);
};

}  // namespace games::island
