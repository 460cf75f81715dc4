#pragma once
// The runner's rig in the dodge run: it stands on the track and slides between the two lanes as
// the phone tilts; the score is the distance run. A diamond pays a gem; an obstacle ends the run,
// stores a beaten best and opens the game-over menu.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Keys.h"
#include "engine/math/Vec.h"
#include "vr/PLC.h"

namespace engine {
class AnimationController;
class AudioSource;
struct AudioClip;
class DistanceFieldLabel;
}  // namespace engine

namespace games::seven {

class GSevenSpawner;

class GSevenPlayerController : public vr::PLC {
public:
    static constexpr const char* HIGH_SCORE = core::G7_HIGH_SCORE;

    GSevenSpawner* Spawner = nullptr;
    engine::AnimationController* HandAnimation = nullptr;
    engine::AudioSource* RunSound = nullptr;     // on while running
    engine::AudioSource* OtherSounds = nullptr;  // plays the clips below
    std::vector<std::shared_ptr<const engine::AudioClip>> OtherSoundClips;  // 0 diamond, 1 crash
    engine::GameObject* GameOverMenu = nullptr;
    engine::DistanceFieldLabel* GameOverScore = nullptr;
    engine::DistanceFieldLabel* GameOverHighScore = nullptr;
    engine::GameObject* Pointer = nullptr;
    engine::GameObject* PointViewer = nullptr;
    std::vector<engine::DistanceFieldLabel*> ScoreViews;  // [0] the running score
    engine::AnimationController* FanceAnimator = nullptr;
    float Speed = 5.0f;  // sideways, per g of tilt
    engine::Vec2 MoveRange;  // lowest and highest x
    bool MoveCommand = false;
    int32_t Score = 0;
    int32_t HighScore = 0;
    float ScoreKeeper = 0.0f;
    bool IsScoring = false;
    bool IsSound = true;

    // Starts (true) the rig for a run.
    void SetCommand(bool command);
    void NewStart();
    void ScoreDown(int32_t down_ammount);

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

private:
    void GameOver(engine::GameObject& obstacle);
    void PlayClip(std::size_t index);
};

}  // namespace games::seven
