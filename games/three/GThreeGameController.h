#pragma once
// The rhythm game's controller, on the controller base: after the countdown (once a visit) the
// start menu with the pointer; a game started, restarted or continued for 5 gems (the tutorial
// for 6 s, the boxes, the player's movement, one of three tracks); the way out to the hub.
#include <memory>
#include <vector>

#include "vr/GMC.h"

namespace engine {
struct AudioClip;
class AudioSource;
}  // namespace engine

namespace games::three {

class GThreePlayerController;
class PulvaneSpawner;

class GThreeGameController : public vr::GMC {
public:
    static constexpr int kContinuePrice = 5;
    static constexpr float kTutorialSeconds = 6.0f;
    static constexpr int kTracks = 3;

    GThreePlayerController* PLC = nullptr;
    engine::GameObject* Tutorial = nullptr;
    PulvaneSpawner* Spawner = nullptr;
    engine::AudioSource* MusicSource = nullptr;
    std::vector<std::shared_ptr<const engine::AudioClip>> Musics;  // the first three are played
    engine::GameObject* Pointer = nullptr;
    engine::GameObject* PointViewer = nullptr;
    bool StarGamePlay = false;  // a game has been started in this visit

    void StartLevel(int level) override;
    void StartGame() override;
    // Start and restart with false, continue (5 gems) with true.
    void StartGameButton(bool resume);
    void ExitButton() { GoHomeScene(); }
    void StopTutorial();
};

}  // namespace games::three
