#pragma once
// Sends bats from random spawn points at a falling interval, recycles a ring of at most
// MaxCacheSize bats, drops gems on recycled spawns and raises the difficulty every tenth spawn.
// The bats are all made, switched off, as the scene starts: sending one makes nothing.
// The difficulty is shared by the whole run of the app: a later visit starts where the last ended.
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Shared.h"
#include "engine/runtime/Runtime.h"
#include "games/one/FifoRing.h"

namespace games::one {

class GOneEnemy;

class GOneEnemySpawner : public engine::Behaviour {
public:
    static constexpr float kStartSpeed = 5.0f;
    static constexpr float kStartHealth = 1.0f;
    static constexpr float kStartDelay = 3.0f;

    static inline engine::Shared<float> EnemySpeed{kStartSpeed};
    static inline engine::Shared<float> EnemyHealth{kStartHealth};
    static inline engine::Shared<float> SpawnDelay{kStartDelay};
    static inline engine::Shared<bool> AllowSpawn{false};

    std::vector<engine::GameObject*> Gems;  // the first three are dropped
    engine::Transform* Player = nullptr;
    engine::Template EnemyPrefab;
    FifoRing<GOneEnemy*> Enemies;
    std::vector<engine::GameObject*> Spares;  // made ahead, switched off, in the order they go out
    std::vector<engine::Transform*> SpawnPoints;
    float DelayCounter = 0.0f;
    int32_t MaxCacheSize = 20;
    int32_t CacheCounter = 0;
    float EnemyCounter = 1.0f;  // one more than the spawns so far

    // Every bat of the ring dies, without a kill.
    void CloseAllEnemy();
    void SetSpawnPermission(bool permission) { *AllowSpawn = permission; }
    // The difficulty a new run starts with.
    static void ResetDifficulty();

    void OnWake() override;
    void OnFrame() override;
    void OnRemoved() override { *AllowSpawn = false; }

private:
    void Spawn();
};

}  // namespace games::one
