#pragma once
// Game One's player: the gun aims along the view three times a second, turns to what the ray
// hits and fires from the bullet pool while it hits; kills are counted here and the game-over
// menu shows the count and the stored best.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "games/one/GOneBulletController.h"
#include "games/one/PooledGun.h"
#include "vr/PLC.h"

namespace engine {
class DistanceFieldLabel;
class WorldTextLabel;
}  // namespace engine

namespace games::one {

class GOneGameController;
class GOneEnemySpawner;

class GOnePlayerController : public vr::PLC, public PooledGun<GOneBulletController> {
public:
    static constexpr const char* MAX_KILL = "G_2_Max_Kill";

    GOneGameController* GC = nullptr;
    engine::GameObject* GameOverScreen = nullptr;
    engine::GameObject* Pointer = nullptr;
    engine::DistanceFieldLabel* Score = nullptr;
    engine::DistanceFieldLabel* MaxScore = nullptr;
    engine::WorldTextLabel* ScoreLive = nullptr;
    GOneEnemySpawner* enemySpawner = nullptr;
    engine::Transform* View = nullptr;  // what turns with the player's view; the rig itself when unset
    // mask, Bullet, BulletPoints, RateOfFire, MachineGun, GunAnimation, GunSound, MuzzelEffect,
    // shoot, timer, raytimer and Bullets: the gun's.
    bool IsSound = true;

    // One kill, shown on the live score.
    void DoScore();
    // An enemy has reached the player.
    void GameOver();

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
};

}  // namespace games::one
