#pragma once
// What the runner needs from the shared VR rig while that kit is not in the tree: the way the
// scene was entered, the phone-mode view turned by the gyroscope and the rig base with its eye
// cameras.
#include <cstdint>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/object/Behaviour.h"

namespace engine {
class Camera;
class GameObject;
class Runtime;
}  // namespace engine

namespace games::two {

// 0: viewer mode, 1: phone mode. Without the app-wide object (a scene started on its own) the
// scene's own mode counts.
int32_t CurrentSdk(int32_t sceneDefault);
bool SkipLoadingScreen();

// Turns its object with the phone's attitude (phone mode); ResetGyro makes the current heading
// the straight-ahead one.
class GyroController : public engine::Behaviour {
public:
    engine::Quat baseRotation = engine::Quat::Identity();

    void ResetGyro();
    void OnStart() override;
    void OnFrame() override;

private:
    engine::Quat Device() const;
    float headingOffset_ = 0.0f;
};

// The rig base: the eye cameras of phone mode and the stored view and sound settings.
class PLC : public engine::Behaviour {
public:
    static constexpr const char* VrCamState = "VR_CAM";
    static constexpr const char* VrModeState = "VR_MODE";
    static constexpr const char* SOUND_SETTINGS = "sound_settings";

    engine::GameObject* Volume = nullptr;  // optional
    std::vector<engine::Camera*> VrCams;
    engine::GameObject* BackBlack = nullptr;
    std::vector<engine::GameObject*> TurnOnbjects;
    std::vector<engine::GameObject*> TurnOffObjects;
    int32_t SceneSdk = 1;  // the mode of the scene when there is no app-wide object

    void InitializeVrCam();
    void SetVrCamState();
    void VrModeSetup();
    void TempVrCamSetUp();
    void VrCamSetUp();
    bool GetSoundSetting() const;

    float camState() const { return CamState; }
    int32_t vrState() const { return VrState; }

private:
    void StepInset();
    float CamState = 0.0f;
    int32_t VrState = 0;
};

}  // namespace games::two
