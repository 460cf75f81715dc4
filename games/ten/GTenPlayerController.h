#pragma once
// The bee shooter's rig: it walks where the player looks (with a steady fall), and Game One's
// pooled gun fires Game One's bullet at whatever the view ray meets. Bees shot score; a bee that
// catches the player ends the run at the game-over place, where the menu shows the score and the
// stored best. A resume for 5 gems, or a new start, goes back to the start place.
#include <cstdint>
#include <vector>

#include "core/Keys.h"
#include "engine/math/Vec.h"
#include "games/one/GOneBulletController.h"
#include "games/one/PooledGun.h"
#include "vr/PLC.h"

namespace engine {
class CharacterController;
class DistanceFieldLabel;
class WorldTextLabel;
}  // namespace engine

namespace games::ten {

class GTenBee;

class GTenPlayerController : public vr::PLC, public games::one::PooledGun<games::one::GOneBulletController> {
public:
    static constexpr const char* HIGH_SCORE = core::G10_HIGH_SCORE;
    static constexpr int kResumePrice = 5;
    static constexpr float kRayLength = 400.0f;
    static constexpr float kFall = 9.81f;
    // Bees this close to the start place when a run starts or resumes are sent back first.
    static constexpr float kStartClearance = 5.0f;

    bool AllowMove = false;
    engine::CharacterController* characterController = nullptr;
    bool Gravity = true;
    float Speed = 10.0f;
    engine::Transform* LookCam = nullptr;
    engine::Transform* CamRotation = nullptr;
    engine::GameObject* UiPointer = nullptr;
    engine::GameObject* GameOverMenu = nullptr;
    engine::DistanceFieldLabel* GameOverScore = nullptr;
    engine::DistanceFieldLabel* GameOverHighScore = nullptr;
    engine::Transform* GameOverLocation = nullptr;
    // mask, MachineGun, Bullet, BulletPoints, RateOfFire, GunAnimation, GunSound, MuzzelEffect,
    // shoot, timer, raytimer and Bullets: the gun's.
    engine::WorldTextLabel* ScoreViewer = nullptr;
    bool IsSound = true;
    engine::Vec3 StartPoint;
    engine::Vec3 StartRotation;
    int32_t Score = 0;
    int32_t HighScore = 0;
    std::vector<GTenBee*> Bees;  // the swarm, cleared from the start place when a run begins

    void StartGame();
    void ResumeGame();
    void GameOver();
    void AddScore();
    void ResetGame();

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

private:
    void PlaceAtStart();
    void ClearStartPlace();
    void ShowScore();
};

}  // namespace games::ten
