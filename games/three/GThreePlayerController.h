#pragma once
// The player of the rhythm game, on the rig base: slides sideways with the phone's tilt within
// MoveRange, smashes red and blue boxes for a point each (a burst in the box's colour, the plus
// effect, the smash sound), ends the game on a black box (the crash, the game-over menu with
// the score and the stored best), picks up the gem, and pays the miss penalty.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Keys.h"
#include "engine/math/Vec.h"
#include "vr/PLC.h"

namespace engine {
struct AudioClip;
class AudioSource;
class DistanceFieldLabel;
class Material;
class ParticleSystem;
}  // namespace engine

namespace games::three {

class PulvaneSpawner;

class GThreePlayerController : public vr::PLC {
public:
    // The best score, a plain stored integer.
    static constexpr const char* HIGH_SCORE = core::G3_HIGH_SCORE;

    PulvaneSpawner* Spawner = nullptr;
    engine::GameObject* GameOverMenu = nullptr;
    engine::DistanceFieldLabel* GameOverScore = nullptr;
    engine::DistanceFieldLabel* GameOverHighScore = nullptr;
    engine::AudioSource* SliceSoundSource = nullptr;
    engine::AudioSource* GemSoundSource = nullptr;
    std::vector<std::shared_ptr<const engine::AudioClip>> SoundClips;  // box smashed, black box hit
    engine::GameObject* Pointer = nullptr;
    engine::GameObject* PointViewer = nullptr;
    engine::ParticleSystem* BlastEffect = nullptr;
    std::vector<std::shared_ptr<engine::Material>> BlastMats;  // red, blue, black
    std::vector<engine::DistanceFieldLabel*> ScoreViews;
    engine::ParticleSystem* Plus = nullptr;
    float Speed = 5.0f;        // sideways speed per unit of tilt
    engine::Vec2 MoveRange;    // x: lowest, y: highest x of the player
    bool MoveCommand = false;  // stays on after game over: the player still slides
    int32_t Score = 0;
    int32_t HighScore = 0;
    bool IsSound = true;

    void SetCommand(bool command, bool resume);
    // The miss penalty; the score never drops below 0.
    void ScoreDown(int32_t down_ammount);
    bool GetSoundState() const { return IsSound; }

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void ShowScore();
    void Burst(const engine::GameObject& box, std::size_t colour);
    void Smash(engine::GameObject& box, std::size_t colour);
    void GameOver(const engine::GameObject& box);
};

}  // namespace games::three
