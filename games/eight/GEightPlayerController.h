#pragma once
// Game Eight's rig: it rides a navigation agent round a looping route of stops. Entering a stop's
// "spawner" volume starts that stop's wave; the rig waits at the stop until it has killed as many
// as the stop demands, then rides on. The machine gun aims along the view and fires by itself
// while the aim ray hits; creatures reaching the rig cost health, and at 0 the run is over.
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "games/eight/GEightBulletController.h"
#include "games/one/PooledGun.h"
#include "vr/PLC.h"

namespace engine {
class AudioSource;
class ClipPlayer;
class DistanceFieldLabel;
class NavAgent;
class WorldTextLabel;
}  // namespace engine

namespace games::eight {

class GEightGameController;
class GEightEnemySpawner;

class GEightPlayerController : public vr::PLC, public games::one::PooledGun<GEightBulletController> {
public:
    static constexpr const char* HIGH_SCORE = "G_8_High_Score";
    static constexpr int kPoolSize = 20;
    static constexpr float kRayLength = 35.0f;
    static constexpr int32_t kHurt = 5;

    GEightGameController* GMC = nullptr;
    std::vector<engine::GameObject*> Gems;
    GEightEnemySpawner* Spawner = nullptr;
    engine::GameObject* UiPointer = nullptr;
    engine::GameObject* GameOverMenu = nullptr;
    engine::DistanceFieldLabel* GameOverScore = nullptr;
    engine::DistanceFieldLabel* GameOverHighScore = nullptr;
    std::vector<engine::Transform*> Points;  // the stops, in riding order
    engine::NavAgent* agent = nullptr;
    engine::ClipPlayer* Flash = nullptr;  // optional
    engine::WorldTextLabel* HealthViewer = nullptr;
    engine::WorldTextLabel* ScoreViewer = nullptr;
    // mask, Bullet, BulletPoints, RateOfFire, shoot, timer, raytimer and Bullets: the gun's.
    engine::Transform* MachineGun = nullptr;
    engine::Transform* RayPoint = nullptr;  // follows the view
    engine::AudioSource* FireSound = nullptr;    // optional
    engine::ClipPlayer* GunAnimation = nullptr;  // optional
    engine::GameObject* MuzzelEffect = nullptr;  // optional
    int32_t Health = 100;
    int32_t Score = 0;
    engine::Vec3 StartPosition;
    int32_t HighScore = 0;
    bool IsSound = true;
    int32_t CurrentDestination = 0;
    int32_t KillCounter = 0;
    int32_t TargetKill = 0;

    GEightPlayerController() {
        poolSize = kPoolSize;
        rayLength = kRayLength;
    }

    // A new run: score 0, health 100, riding from the first stop.
    void StartGame();
    // A run continued after game over: the score is kept.
    void ResumeGame();
    // One kill; the rig rides on once the stop's quota is met.
    void AddScore();
    // A creature reached the rig.
    void GetHurt();

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void Ride(bool keepScore);
    void RideTo(int32_t stop);
    void GameOver();
};

}  // namespace games::eight
