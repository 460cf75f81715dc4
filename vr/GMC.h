#pragma once
// The base of the game controllers: the gem balance, the start countdown shown before play,
// the viewer runtime's start at the end of the countdown (viewer mode) and its own buttons, a
// frames-per-second label, and the ways home (the hub) and to the lobby.
//
// A derived controller overrides StartLevel (calling the base, then SkipLoad) and StartGame.
#include <cstdint>

#include "core/Keys.h"
#include "engine/object/Behaviour.h"
#include "vr/XrSteps.h"

namespace engine {
class Camera;
class DistanceFieldLabel;
class GameObject;
class WorldTextLabel;
}  // namespace engine

namespace vr {

class GyroController;
class PLC;

class GMC : public engine::Behaviour {
public:
    static constexpr const char* GEMS = core::GEMS;
    static constexpr float _defaultFieldOfView = kDefaultFieldOfView;

    engine::Camera* _mainCamera = nullptr;
    PLC* PC = nullptr;
    engine::GameObject* MainMenu = nullptr;
    engine::GameObject* GameOverMenu = nullptr;
    GyroController* gyroController = nullptr;  // optional
    engine::GameObject* GameOverUI = nullptr;  // optional
    engine::GameObject* WaitingScreen = nullptr;
    engine::GameObject* Mask = nullptr;
    engine::GameObject* BlackCover = nullptr;
    engine::WorldTextLabel* MessageViewer = nullptr;
    engine::DistanceFieldLabel* StartTimerView = nullptr;
    engine::DistanceFieldLabel* GemViewer = nullptr;  // optional
    engine::DistanceFieldLabel* fps = nullptr;
    bool _isGameOver = false;
    int32_t CloseCounter = 0;
    bool IsLoading = true;
    bool ResumeRequest = false;
    float StartTimer = 5.0f;
    bool ShowStartTimer = false;
    int32_t Level = 0;

    bool _isScreenTouched() const;
    bool _isVrModeEnabled() const;

    virtual void StartLevel(int level);
    virtual void StartGame() {}

    int GetGem() const { return Gems - core::kGemOffset; }
    void AddGem(int gem);
    void CutGem(int cut);
    void UpdateGem();
    void SkipLoad();
    void SetLoad();
    void GoHomeScene();
    void GoHomeButton();
    void ExitVR();

    void OnStart() override;
    void OnFrame() override;

protected:
    void EnterVR();
    void StopXR();

private:
    void StoreGems();
    void ShowCountdown(const char* digit);
    void RunCountdown();

    int32_t c = 0;
    float f = 0.0f;
    int32_t Gems = core::kGemOffset;
};

}  // namespace vr
