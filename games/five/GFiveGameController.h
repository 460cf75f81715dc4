#pragma once
// Game Five's controller: the start countdown (none after the lobby), then the walk; the viewer's
// buttons and the way home. No gems, no menu, no score.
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

namespace games::five {

class GFivePlayerController;

class GFiveGameController : public engine::Behaviour {
public:
    static constexpr float _defaultFieldOfView = vr::kDefaultFieldOfView;

    engine::Camera* _mainCamera = nullptr;
    GFivePlayerController* PC = nullptr;
    vr::GyroController* gyroController = nullptr;  // optional
    engine::GameObject* MaskPage = nullptr;
    engine::GameObject* WaitingPage = nullptr;
    engine::GameObject* BlackCover = nullptr;
    engine::DistanceFieldLabel* StartTimerLeft = nullptr;
    float StartTimer = 5.0f;
    bool ShowStartTimer = true;
    engine::DistanceFieldLabel* fps = nullptr;

    // The back key in phone mode, from the rig.
    void ExitGame() { GoHomeScene(); }
    void GoHomeScene();
    void GoHomeButton();
    void ExitVR();

    void OnFrame() override;

private:
    void EnterVR();
    void StopXR();
    void ShowDigit(const char* digit);
    void BeginWalk();

    int32_t c = 0;
    float f = 0.0f;
};

}  // namespace games::five
