#pragma once
// Game Six's craft and the rig riding it: launched forward once a flight, steered sideways by
// the tilt and banked with it; moved back a cell as it passes the stage's limits so the field
// never ends; scores 10 a second and 100 a gem; a pillar ends the flight.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Keys.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "vr/PLC.h"

namespace engine {
class AudioSource;
struct AudioClip;
class Body;
class ClipPlayer;
class DistanceFieldLabel;
class Material;
class ParticleSystem;
class Transform;
class WorldTextLabel;
}  // namespace engine

namespace services {
class HeadPoseTracker;
}

namespace vr {
class GyroController;
}

namespace games::six {

class GSixGameController;

class GSixPlayerController : public vr::PLC {
public:
    static constexpr const char* HIGH_SCORE = core::G6_HIGH_SCORE;
    static constexpr const char* GEMS = core::GEMS;

    GSixGameController* GC = nullptr;
    engine::Vec3 StartingPoint;
    vr::GyroController* GYC = nullptr;
    services::HeadPoseTracker* TPD = nullptr;
    engine::DistanceFieldLabel* GemViewer = nullptr;
    engine::AudioSource* MusicSource = nullptr;
    engine::AudioSource* OtherSoundSource = nullptr;
    std::vector<std::shared_ptr<const engine::AudioClip>> Musics;
    std::vector<std::shared_ptr<const engine::AudioClip>> OtherSounds;  // 0 the crash, 1 a gem
    std::shared_ptr<engine::Material> WorldMat;
    engine::Color WorldColor;
    engine::ClipPlayer* BonusAnim = nullptr;
    engine::WorldTextLabel* GameScoreView = nullptr;
    engine::DistanceFieldLabel* MenuScoreView = nullptr;
    engine::DistanceFieldLabel* MenuHighScoreView = nullptr;
    engine::GameObject* Craft = nullptr;
    engine::Transform* AirCraft = nullptr;
    float RotationSpeed = 1.0f;
    float TiltSpeed = 1.0f;
    engine::ParticleSystem* Blast = nullptr;
    float OriginDistance = 0.0f;
    float Limit = 100.0f;
    float X_Limit = 50.0f;
    float Force = 1.0f;
    bool GameRunning = false;
    engine::Vec3 LobbyPosition;
    float Score = 0.0f;
    int32_t HighScore = 0;
    bool IsSound = true;
    int32_t gems = 0;
    engine::Body* SelfBody = nullptr;  // the rig's own body, pushed once a flight

    // Launches a flight from StartingPoint; a new one (not a continue) also starts the score
    // again and gives the stage a new colour.
    void StartGame(bool resume);

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnContact(const engine::Contact& contact) override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void Crash();
    void ShowScore();
    void ShowGems();
    void PlaySound(std::size_t index);

    int32_t shownScore_ = -1;
};

}  // namespace games::six
