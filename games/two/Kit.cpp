/*
 * Tells which mode the scene runs in, turns the view with the gyroscope and lays out the eye
 * cameras from stored settings. A change of view in PLC puts up the black cover and updates its
 * state at once; SetVrCamState applies that state a tenth of a second later.
 */
#include "games/two/Kit.h"

#include "core/AllMaster.h"
#include "engine/input/DeviceMotion.h"
#include "engine/math/Rect.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"

namespace games::two {

int32_t CurrentSdk(int32_t sceneDefault) {
    core::AllMaster* m = *core::AllMaster::master;
    return m ? m->SDK : sceneDefault;
}

bool SkipLoadingScreen() {
    core::AllMaster* m = *core::AllMaster::master;
    return m && m->SkipLoadingScreen;
}

// --- GyroController ---------------------------------------------------------------------------

engine::Quat GyroController::Device() const { return engine::ViewForDeviceAttitude(input().gyroAttitude()); }

void GyroController::OnStart() { input().SetGyroEnabled(true); }

void GyroController::ResetGyro() { headingOffset_ = Device().EulerAngles().y; }

void GyroController::OnFrame() {
    // The heading is taken off to the left of the device's rotation, so it turns about the upright
    // axis and leaves pitch and roll alone. After a reset at heading 30 this factor is -30, and
    // the view faces along baseRotation.
    gameObject().transform().SetLocalRotation(baseRotation * engine::Quat::Euler({0.0f, -headingOffset_, 0.0f}) *
                                              Device());
}

// --- PLC ----------------------------------------------------------------------------------------

void PLC::InitializeVrCam() {
    if (CurrentSdk(SceneSdk) != 1) return;
    CamState = prefs().GetFloat(VrCamState);
    VrState = prefs().GetInt(VrModeState);
    SetVrCamState();
}

void PLC::SetVrCamState() {
    if (Volume) Volume->SetActive(true);
    if (VrCams.size() < 2) return;
    if (VrState != 0) {
        VrCams[1]->SetEnabled(false);
        VrCams[0]->SetViewport({0.0f, 0.0f, 1.0f, 1.0f});
        if (BackBlack) BackBlack->SetActive(false);
        for (auto* o : TurnOnbjects) o->SetActive(false);
        for (auto* o : TurnOffObjects) o->SetActive(true);
    } else {
        VrCams[1]->SetEnabled(true);
        // CamState trims the outer side of both halves: at 0.05 the pictures cover 0.05 to 0.5 and
        // 0.5 to 0.95 of the width, still meeting in the middle.
        VrCams[0]->SetViewport({CamState, 0.0f, 0.5f - CamState, 1.0f});
        VrCams[1]->SetViewport({0.5f, 0.0f, 0.5f - CamState, 1.0f});
        if (BackBlack) BackBlack->SetActive(false);
        for (auto* o : TurnOnbjects) o->SetActive(true);
        for (auto* o : TurnOffObjects) o->SetActive(false);
    }
}

void PLC::StepInset() {
    // Goes 0, 0.05, 0.1, 0.15 and back to 0. The limit sits a little above 0.15 so that rounding
    // cannot drop that step.
    const float next = CamState + 0.05f;
    CamState = next > 0.16f ? 0.0f : next;
}

void PLC::VrModeSetup() {
    if (BackBlack) BackBlack->SetActive(true);
    VrState = VrState == 0 ? 1 : 0;
    prefs().SetInt(VrModeState, VrState);
    prefs().Save();
    CallLater(&PLC::SetVrCamState, 0.1f);
}

// The new inset is not stored, so the next InitializeVrCam in phone mode brings back the saved
// one; VrCamSetUp takes the same step and keeps it.
void PLC::TempVrCamSetUp() {
    if (BackBlack) BackBlack->SetActive(true);
    StepInset();
    CallLater(&PLC::SetVrCamState, 0.1f);
}

void PLC::VrCamSetUp() {
    if (Volume) Volume->SetActive(false);
    if (BackBlack) BackBlack->SetActive(true);
    StepInset();
    prefs().SetFloat(VrCamState, CamState);
    prefs().Save();
    CallLater(&PLC::SetVrCamState, 0.1f);
}

bool PLC::GetSoundSetting() const { return prefs().GetInt(SOUND_SETTINGS) == 0; }

}  // namespace games::two
