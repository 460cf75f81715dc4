/*
 * Releases waves on a timer: SpawnEnemy arms the counters, OnFrame adds up frame time until the
 * current gap has passed, and SpawnAnEnemy sends the front of the queue to a random child of
 * Point. ResetSpawner must have filled the queue first, and EnqueEnemy refills it as creatures
 * die.
 */
#include "games/eight/GEightEnemySpawner.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "games/eight/GEightEnemyController.h"

namespace games::eight {

void GEightEnemySpawner::OnStart() {
    // Room for the whole pool, made once: the queue never holds a creature twice.
    EnemyQueue.Reset(static_cast<int>(Enemies.size()));
}

// Drained first because creatures may still be waiting from the last run; adding the pool on top
// would queue them twice.
void GEightEnemySpawner::ResetSpawner() {
    while (!EnemyQueue.empty()) EnemyQueue.PopFront();
    for (engine::Transform* e : Enemies) EnemyQueue.PushBack(e);
}

void GEightEnemySpawner::ResetEnemy() {
    AllowSpawn = false;
    for (engine::Transform* e : Enemies) e->gameObject().SetActive(false);
}

void GEightEnemySpawner::SpawnEnemy(engine::Transform* point, int target) {
    Point = point;
    Childs = point ? point->childCount() : 0;
    SpawnTarget = target;
    SpawnTimeCounter = 0.0f;
    SpawnCount = 0;
    SpawnTimer = 0.0f;
    AllowSpawn = true;
}

void GEightEnemySpawner::EnqueEnemy(engine::Transform* enemy) { EnemyQueue.PushBack(enemy); }

void GEightEnemySpawner::ActivateEnemy() {
    for (std::size_t i = 0; i < 3 && i < Enemies.size(); ++i)
        if (auto* e = Enemies[i]->gameObject().Get<GEightEnemyController>()) e->Run(1.0f);
}

void GEightEnemySpawner::OnFrame() {
    if (!AllowSpawn) return;
    const float dt = time().deltaTime;
    // This comes before the target check, so speed also rises between waves: from 2.0, 60 s brings
    // it to 2.2.
    Speed += dt * kSpeedRise;
    if (SpawnCount >= SpawnTarget) return;
    SpawnTimeCounter += dt;
    if (SpawnTimeCounter > SpawnTimer) {
        // A new gap is drawn even when the spawn is skipped, so an empty queue is tried again
        // after that gap.
        SpawnTimer = random().Range(0.5f, 1.5f);
        SpawnTimeCounter = 0.0f;
        SpawnAnEnemy();
    }
}

void GEightEnemySpawner::SpawnAnEnemy() {
    // All out and alive: this spawn is skipped, uncounted, and the wave waits for the dead.
    if (EnemyQueue.empty() || !Point || Childs <= 0) return;
    engine::Transform* e = EnemyQueue.PopFront();
    engine::GameObject& o = e->gameObject();
    if (!o.IsActive()) o.SetActive(true);
    const engine::Transform* spot = Point->Child(random().Range(0, Childs));
    if (auto* enemy = o.Get<GEightEnemyController>()) enemy->Spawn(spot->position(), Speed);
    ++SpawnCount;
}

}  // namespace games::eight
