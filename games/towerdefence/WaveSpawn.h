#pragma once
// Wave spawners: a first unit `startTime` after the spawner starts, then one every
// `EnemyInterval`, each handed the path, until `WaveSize` units are out. Units come from a pool
// filled when the scene is built.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "games/towerdefence/Enemy.h"
#include "games/towerdefence/Pool.h"
#include "games/towerdefence/TankEnemy.h"

namespace games::towerdefence {

template <class Unit>
class WaveSpawner : public engine::Behaviour {
public:
    int32_t WaveSize = 5;
    Pool* EnemyPrefab = nullptr;
    float EnemyInterval = 2.0f;
    engine::Transform* spawnPoint = nullptr;
    float startTime = 0.0f;
    std::vector<engine::Transform*> WayPoints;
    int32_t enemyCount = 0;

    void SpawnEnemy() {
        enemyCount += 1;
        if (!EnemyPrefab || !spawnPoint) return;
        engine::GameObject* o = EnemyPrefab->Take(spawnPoint->position(), engine::Quat::Identity());
        if (!o) return;
        o->Get<Unit>()->waypoints.assign(WayPoints.begin(), WayPoints.end());
    }

    void OnStart() override { next_ = time().time + startTime; }

    // Every unit whose time has come, however many fit in one frame, but never more than a wave.
    void OnFrame() override {
        while (enemyCount < WaveSize && time().time >= next_) {
            SpawnEnemy();
            next_ += EnemyInterval;
        }
    }

private:
    double next_ = 0.0;
};

class WaveSpawn : public WaveSpawner<Enemy> {};
class WaveSpawnTanks : public WaveSpawner<TankEnemy> {};

}  // namespace games::towerdefence
