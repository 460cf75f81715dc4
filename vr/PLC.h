#pragma once
// The base of every player rig. In phone mode it owns the two eye cameras: the split screen
// (or a single full view), the inset that trims each eye from its outer edge in steps of 0.05,
// and two lists of objects that belong to one view or the other. It also reads the stored sound
// setting for the rigs that play sounds.
#include <cstdint>
#include <vector>

#include "core/Keys.h"
#include "engine/object/Behaviour.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace vr {

class GMC;

class PLC : public engine::Behaviour {
public:
    static constexpr const char* VrCamState = core::VrCamState;
    static constexpr const char* VrModeState = core::VrModeState;
    static constexpr const char* SOUND_SETTINGS = core::SOUND_SETTINGS;

    engine::GameObject* Volume = nullptr;  // optional
    std::vector<engine::Camera*> VrCams;   // [0] left eye (the single view), [1] right eye
    engine::GameObject* BackBlack = nullptr;
    std::vector<engine::GameObject*> TurnOnbjects;    // stereo view only
    std::vector<engine::GameObject*> TurnOffObjects;  // single view only
    GMC* Gmc = nullptr;

    // Phone mode only: reads the stored view settings and applies them.
    void InitializeVrCam();
    void SetVrCamState();
    // Bound to buttons: flip stereo/single (stored), step the inset (kept or not).
    void VrModeSetup();
    void TempVrCamSetUp();
    void VrCamSetUp();
    bool GetSoundSetting();

    void OnStart() override;

    float camState() const { return CamState; }
    int32_t vrState() const { return VrState; }

protected:
    float CamState = 0.0f;
    int32_t VrState = 0;

private:
    void StepInset();
};

}  // namespace vr
