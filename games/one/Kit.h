#pragma once
// The pieces of the shared game kit that Game One stands on: the player rig base (eye cameras
// in phone mode, the sound setting), the gyroscope view and the viewer runtime link. Kept small,
// and here only until the shared kit is in the tree.
#include <cstdint>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/object/Behaviour.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace games::one {

// 0: the viewer runtime renders the scene; 1: our own split screen. Viewer mode without the
// app-wide object (a scene opened on its own).
int32_t RenderingMode();
bool SkipLoadingScreen();

// The player rig base: the two eye cameras of phone mode and the stored view settings.
class PLC : public engine::Behaviour {
public:
    static constexpr const char* VrCamState = "VR_CAM";
    static constexpr const char* VrModeState = "VR_MODE";
    static constexpr const char* SOUND_SETTINGS = "sound_settings";

    engine::GameObject* Volume = nullptr;  // optional
    std::vector<engine::Camera*> VrCams;   // left eye (also the single view), right eye
    engine::GameObject* BackBlack = nullptr;
    std::vector<engine::GameObject*> TurnOnbjects;
    std::vector<engine::GameObject*> TurnOffObjects;

    void InitializeVrCam();
    void SetVrCamState();
    bool GetSoundSetting() const;
    void OnStart() override { InitializeVrCam(); }

protected:
    float CamState = 0.0f;
    int32_t VrState = 0;
};

// Turns its object with the phone's attitude, relative to the heading it was last reset to.
class GyroController : public engine::Behaviour {
public:
    void ResetGyro();
    void OnStart() override;
    void OnFrame() override;

private:
    engine::Quat offset_ = engine::Quat::Identity();
};

// The viewer runtime as the game controllers use it.
namespace viewer {
void InitializeLoader();
bool InitializationDone();
bool HasActiveLoader();
void StartSubsystems();
void StopSubsystems();
void DeinitializeLoader();
bool IsInitialized();
bool CloseButtonPressed();
bool SettingsButtonPressed();
bool TriggerHeld();
bool HasNewParameters();
void ReloadParameters();
void ScanProfile();
void Recenter();
void UpdateScreenParameters();
}  // namespace viewer

}  // namespace games::one
