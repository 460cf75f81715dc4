#pragma once
// The scene's one spawner: a fixed pool of creatures cycles through a first-in, first-out queue.
// When the rig enters a stop, a wave of the stop's size comes out at the stop's spawn spots (its
// children), the first at once and the rest 0.5 to 1.5 s apart; the dead go to the back of the
// queue and come out again. The run speed handed to each creature keeps rising while spawning is
// on, and is never reset while the scene is open.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "games/one/FifoRing.h"

namespace engine {
class Transform;
}

namespace games::eight {

class GEightEnemySpawner : public engine::Behaviour {
public:
    static constexpr float kSpeedRise = 0.0033333334f;  // one unit of speed per 300 s

    std::vector<engine::Transform*> Enemies;  // the whole pool
    games::one::FifoRing<engine::Transform*> EnemyQueue;
    float Speed = 1.0f;
    int32_t Childs = 0;
    engine::Transform* Point = nullptr;
    int32_t SpawnTarget = 0;
    int32_t SpawnCount = 0;
    float SpawnTimer = 0.0f;
    float SpawnTimeCounter = 0.0f;
    bool AllowSpawn = false;

    // The whole pool, in order, ready to go out.
    void ResetSpawner();
    // Spawning stops and every creature is hidden; the queue is left as it is.
    void ResetEnemy();
    // A wave of `target` creatures at the stop `point`; replaces a wave still coming.
    void SpawnEnemy(engine::Transform* point, int target);
    void EnqueEnemy(engine::Transform* enemy);
    // The first three of the pool start running at speed 1.
    void ActivateEnemy();

    void OnStart() override;
    void OnFrame() override;

private:
    void SpawnAnEnemy();
};

}  // namespace games::eight
