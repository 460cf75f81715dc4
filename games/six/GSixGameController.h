#pragma once
// Game Six's controller: the countdown that ends on the start menu (none after the lobby), a
// flight started, restarted or continued for 5 gems, the scene reloaded for a new stage, the
// viewer's buttons, the way home, and the stage's nine cells kept round the craft.
#include <array>
#include <cstdint>

#include "core/Keys.h"
#include "engine/object/Behaviour.h"
#include "vr/XrSteps.h"

namespace engine {
class Camera;
class DistanceFieldLabel;
class GameObject;
class Transform;
}  // namespace engine

namespace vr {
class GyroController;
}

namespace games::six {

class GameSixCellController;
class GSixPlayerController;

class GSixGameController : public engine::Behaviour {
public:
    static constexpr const char* GEMS = core::GEMS;
    static constexpr float _defaultFieldOfView = vr::kDefaultFieldOfView;
    static constexpr int32_t kResumePrice = 5;
    // A cell's side: the step of every slot of the stage.
    static constexpr float kCellSize = 100.0f;

    using Column = std::array<GameSixCellController*, 3>;  // row 0 nearest

    engine::Camera* _mainCamera = nullptr;
    vr::GyroController* GYC = nullptr;  // optional
    engine::GameObject* Tutorial = nullptr;
    engine::Transform* Player = nullptr;
    engine::GameObject* Pointer = nullptr;
    engine::GameObject* Menu = nullptr;
    engine::GameObject* GameOverMenu = nullptr;
    Column LeftBlocks{};
    Column MiddleBlocks{};
    Column RightBlocks{};
    engine::GameObject* WaitingScreen = nullptr;
    engine::GameObject* Mask = nullptr;
    engine::GameObject* BlackCover = nullptr;
    engine::DistanceFieldLabel* StartTimerView = nullptr;
    engine::DistanceFieldLabel* GemViewer = nullptr;
    engine::DistanceFieldLabel* fps = nullptr;
    bool ShowStartTimer = true;
    float StartTimer = 5.0f;

    // Menu buttons.
    void StartGame();
    void ResumeGame();
    void ReLoadGame();
    void GoHomeScene();
    void GoHomeButton();
    void ExitVR();

    // The craft has crashed.
    void GameOver();
    // The craft has been moved back one cell: 0 forward, -1 into the left column, 1 into the
    // right one. Any other value changes nothing.
    void ReArrangeStage(int32_t i);
    void StopTutorial();

    void OnFrame() override;

private:
    void EnterVR();
    void StopXR();
    GSixPlayerController* PC() const;

    int32_t c = 0;
    float f = 0.0f;
};

}  // namespace games::six
