/*
 * Sets up the phone's split or single view from stored settings, turns an object with the phone's
 * attitude, and answers for the viewer runtime. The rendering mode comes from the app-wide object
 * and decides whether the stored view is applied. The viewer part works on two flags, loader and
 * running, and expects loading before starting.
 */
#include "games/one/Kit.h"

#include "core/AllMaster.h"
#include "engine/input/DeviceMotion.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Shared.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"

namespace games::one {

int32_t RenderingMode() {
    core::AllMaster* m = *core::AllMaster::master;
    return m ? m->SDK : 0;
}

bool SkipLoadingScreen() {
    core::AllMaster* m = *core::AllMaster::master;
    return m && m->SkipLoadingScreen;
}

// --- Player rig base ---------------------------------------------------------------------------

void PLC::InitializeVrCam() {
    // In viewer mode the cameras and the objects listed for each view stay as the scene set them.
    if (RenderingMode() != 1) return;
    CamState = prefs().GetFloat(VrCamState);
    VrState = prefs().GetInt(VrModeState);
    SetVrCamState();
}

void PLC::SetVrCamState() {
    if (Volume) Volume->SetActive(true);
    if (VrCams.size() < 2 || !VrCams[0] || !VrCams[1]) return;
    if (VrState != 0) {
        VrCams[1]->SetEnabled(false);
        VrCams[0]->SetViewport({0.0f, 0.0f, 1.0f, 1.0f});
        if (BackBlack) BackBlack->SetActive(false);
        for (auto* o : TurnOnbjects) o->SetActive(false);
        for (auto* o : TurnOffObjects) o->SetActive(true);
    } else {
        VrCams[1]->SetEnabled(true);
        // CamState is the margin at each outer edge: at 0.1 the left eye covers 0.1 to 0.5 and the
        // right 0.5 to 0.9, so both stay equally wide and meet in the middle.
        VrCams[0]->SetViewport({CamState, 0.0f, 0.5f - CamState, 1.0f});
        VrCams[1]->SetViewport({0.5f, 0.0f, 0.5f - CamState, 1.0f});
        if (BackBlack) BackBlack->SetActive(false);
        for (auto* o : TurnOnbjects) o->SetActive(true);
        for (auto* o : TurnOffObjects) o->SetActive(false);
    }
}

bool PLC::GetSoundSetting() const { return prefs().GetInt(SOUND_SETTINGS) == 0; }

// --- Gyroscope view ----------------------------------------------------------------------------

void GyroController::OnStart() { input().SetGyroEnabled(true); }

void GyroController::ResetGyro() {
    const engine::Quat view = engine::ViewForDeviceAttitude(input().gyroAttitude());
    // Cancels heading but keeps pitch and roll: a phone at heading 90 gets an offset of -90 and
    // then looks along 0.
    offset_ = engine::Quat::Euler({0.0f, -view.EulerAngles().y, 0.0f});
}

void GyroController::OnFrame() {
    transform().SetLocalRotation(offset_ * engine::ViewForDeviceAttitude(input().gyroAttitude()));
}

// --- Viewer runtime ----------------------------------------------------------------------------
// Without a viewer device the runtime starts at once and draws nothing of its own.

namespace viewer {
namespace {
engine::Shared<bool> loader{false};
engine::Shared<bool> running{false};
}  // namespace

void InitializeLoader() { *loader = true; }
bool InitializationDone() { return true; }
bool HasActiveLoader() { return *loader; }
// Starting before InitializeLoader leaves running false.
void StartSubsystems() { *running = *loader; }
void StopSubsystems() { *running = false; }
void DeinitializeLoader() { *loader = false; }
bool IsInitialized() { return *loader; }
bool CloseButtonPressed() { return false; }
bool SettingsButtonPressed() { return false; }
bool TriggerHeld() { return false; }
bool HasNewParameters() { return false; }
void ReloadParameters() {}
void ScanProfile() {}
void Recenter() {}
void UpdateScreenParameters() {}
}  // namespace viewer

}  // namespace games::one
