/*
 * Gathers time while AllowSpawn holds and sends out one bat whenever SpawnDelay is reached. The
 * first MaxCacheSize spawns use the bats made in OnWake; after that the oldest in the ring is
 * moved and revived. Spawn also raises the shared difficulty that the bats read.
 */
#include "games/one/GOneEnemySpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "games/one/GOneEnemy.h"

namespace games::one {

void GOneEnemySpawner::OnWake() {
    Enemies.Reset(MaxCacheSize);
    if (!EnemyPrefab) return;
    Spares.reserve(static_cast<std::size_t>(std::max(MaxCacheSize, 0)));
    while (static_cast<int32_t>(Spares.size()) < MaxCacheSize)
        Spares.push_back(&engine::Physics::CreateSpare(runtime(), EnemyPrefab, transform().position(), transform().rotation()));
}

void GOneEnemySpawner::ResetDifficulty() {
    *EnemySpeed = kStartSpeed;
    *EnemyHealth = kStartHealth;
    *SpawnDelay = kStartDelay;
}

void GOneEnemySpawner::OnFrame() {
    if (!*AllowSpawn) return;
    DelayCounter += time().deltaTime;
    if (DelayCounter < *SpawnDelay) return;
    // Time beyond the delay is dropped, so a long frame still sends only one bat.
    DelayCounter = 0.0f;
    Spawn();
}

void GOneEnemySpawner::Spawn() {
    if (SpawnPoints.empty()) return;
    engine::Random& rng = random();
    const int i = rng.Range(0, static_cast<int32_t>(SpawnPoints.size()));
    const engine::Vec3 p = SpawnPoints[static_cast<std::size_t>(i)]->position();

    if (CacheCounter < MaxCacheSize) {
        const auto next = static_cast<std::size_t>(CacheCounter);
        // Spares are taken in order by CacheCounter; a bat is created here only if they run out
        // before MaxCacheSize.
        engine::GameObject& o = next < Spares.size() ? *Spares[next] : runtime().Create(EnemyPrefab, p, transform().rotation());
        o.transform().SetPositionAndRotation(p, transform().rotation());
        o.SetActive(true);
        if (auto* e = o.Get<GOneEnemy>()) {
            e->Player = Player;
            Enemies.PushBack(e);
        }
        ++CacheCounter;
        EnemyCounter += 1.0f;
    } else if (!Enemies.empty()) {
        // The front was sent out longest ago and is reused even if still alive; going to the back
        // keeps that order.
        GOneEnemy* e = Enemies.PopFront();
        e->ResetEnemy(p);
        Enemies.PushBack(e);
        EnemyCounter += 1.0f;
        const int r = rng.Range(0, 100);
        // Nine rolls, 61 to 69, give a gem. With a cap of 20 the counter stands at 21 after the
        // first twenty spawns, so the first recycled bat makes it 22 and passes regardless of the
        // roll.
        if ((r >= 61 && r <= 69) || EnemyCounter == static_cast<float>(MaxCacheSize + 2)) {
            const int g = rng.Range(0, 3);
            if (static_cast<std::size_t>(g) < Gems.size() && Gems[static_cast<std::size_t>(g)])
                Gems[static_cast<std::size_t>(g)]->SetActive(true);
        }
    }

    // The counter starts at 1, so the first rise comes at the ninth spawn and then every ten. From
    // the start values, speed reaches its cap after ten rises and health after eight.
    if (std::fmod(EnemyCounter, 10.0f) == 0.0f) {
        *EnemySpeed = std::min(*EnemySpeed + 0.5f, 10.0f);
        *EnemyHealth = std::min(*EnemyHealth + 0.5f, 5.0f);
        *SpawnDelay = std::max(*SpawnDelay - 0.1f, 0.4f);
    }
}

// The dead bats stay in the ring, ready to be recycled.
void GOneEnemySpawner::CloseAllEnemy() {
    for (int i = 0; i < Enemies.size(); ++i) Enemies[i]->Die();
}

}  // namespace games::one
