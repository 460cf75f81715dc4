#pragma once
// Game One's controller: the start countdown, the gem balance, the start menu, a run started,
// restarted after game over or resumed for 5 gems, the viewer's buttons, and the way home.
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "vr/XrSteps.h"

namespace engine {
class Camera;
class DistanceFieldLabel;
class GameObject;
}  // namespace engine

namespace vr {
class GyroController;
}

namespace games::one {

class GOneEnemySpawner;
class GOnePlayerController;

class GOneGameController : public engine::Behaviour {
public:
    static constexpr const char* GEMS = "G_2_GMS";
    static constexpr float _defaultFieldOfView = vr::kDefaultFieldOfView;
    static constexpr int kResumePrice = 5;

    engine::Camera* _mainCamera = nullptr;
    engine::GameObject* WaitingScreen = nullptr;
    engine::GameObject* Mask = nullptr;
    GOneEnemySpawner* EnemySpawner = nullptr;
    GOnePlayerController* PC = nullptr;
    engine::GameObject* Menu = nullptr;
    engine::GameObject* GameOverScreen = nullptr;
    engine::GameObject* Pointer = nullptr;
    vr::GyroController* gyroController = nullptr;  // optional
    engine::GameObject* MaskPage = nullptr;
    engine::GameObject* WaitingPage = nullptr;
    engine::GameObject* BlackCover = nullptr;
    engine::DistanceFieldLabel* fps = nullptr;
    engine::DistanceFieldLabel* StartTimerLeft = nullptr;
    engine::DistanceFieldLabel* GemViewer = nullptr;
    float StartTimer = 5.0f;
    bool ShowStartTimer = true;

    // Menu buttons.
    void StartGame();
    void RestartLevel();
    void ResumeLevel();
    void GoHomeButton();
    void ExitVR();

    // One gem collected.
    void GetGem();
    int32_t GetScore() const { return Kill; }
    void DoScore() { ++Kill; }
    void ExitGame() { GoHomeScene(); }
    void GoHomeScene();

    int32_t gemBalance() const { return gems - 420; }

    void OnStart() override;
    void OnFrame() override;

private:
    void EnterVR();
    void StopXR();
    void ShowGems();
    int32_t Sdk() const;

    int32_t Kill = 0;
    int32_t c = 0;
    float f = 0.0f;
    int32_t gems = 0;
};

}  // namespace games::one
