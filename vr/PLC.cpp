/*
 * Reads the stored view settings in phone mode and sets up the two eye cameras to match, side by
 * side or as one full view. The button handlers change CamState or VrState, raise the black cover
 * and schedule SetVrCamState, which applies the new layout shortly afterwards and takes the cover
 * away.
 */
#include "vr/PLC.h"

#include <cassert>

#include "core/AllMaster.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "vr/Sdk.h"

namespace vr {

void PLC::OnStart() { InitializeVrCam(); }

void PLC::InitializeVrCam() {
    if (CurrentSdk() != 1) return;
    CamState = prefs().GetFloat(VrCamState);
    VrState = prefs().GetInt(VrModeState);
    SetVrCamState();
}

void PLC::SetVrCamState() {
    assert(VrCams.size() >= 2 && "a rig needs its two eye cameras");
    if (Volume) Volume->SetActive(true);
    if (VrState != 0) {
        VrCams[1]->SetEnabled(false);
        VrCams[0]->SetViewport({0.0f, 0.0f, 1.0f, 1.0f});
        if (BackBlack) BackBlack->SetActive(false);
        for (engine::GameObject* o : TurnOnbjects) o->SetActive(false);
        for (engine::GameObject* o : TurnOffObjects) o->SetActive(true);
    } else {
        VrCams[1]->SetEnabled(true);
        // The inset is cut from the outer edges only, so the halves still meet in the middle. At
        // 0.05 the left eye covers 0.05 to 0.5 and the right eye 0.5 to 0.95.
        VrCams[0]->SetViewport({CamState, 0.0f, 0.5f - CamState, 1.0f});
        VrCams[1]->SetViewport({0.5f, 0.0f, 0.5f - CamState, 1.0f});
        if (BackBlack) BackBlack->SetActive(false);
        for (engine::GameObject* o : TurnOnbjects) o->SetActive(true);
        for (engine::GameObject* o : TurnOffObjects) o->SetActive(false);
    }
}

// Cycles through 0, 0.05, 0.10 and 0.15, then back to 0. The limit of 0.16 leaves room for float
// rounding at 0.15.
void PLC::StepInset() {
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

// Nothing is stored here, so the next InitializeVrCam in phone mode brings back the saved inset.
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

bool PLC::GetSoundSetting() { return prefs().GetInt(SOUND_SETTINGS) == 0; }

}  // namespace vr
