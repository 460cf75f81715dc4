#include "home/HomeSettings.h"

#include "core/AllMaster.h"
#include "core/Localize.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Controls.h"

namespace home {

void HomeSettings::OnEnabled() {
    VrState = prefs().GetInt(VrModeState) == 0;
    IsSound = prefs().GetInt(SOUND_SETTINGS) == 0;
    core::AllMaster* m = *core::AllMaster::master;
    const int lang = m ? m->Language : 0;
    if (lang >= 0 && lang < static_cast<int>(Languages.size()) && Languages[lang]) Languages[lang]->SetIsOn(true);
    if (VrModeSwitch) VrModeSwitch->SetIsOn(VrState);
    if (SoundSwitch) SoundSwitch->SetIsOn(IsSound);
}

void HomeSettings::SoundOption() {
    if (!SoundSwitch) return;
    IsSound = SoundSwitch->isOn();
    prefs().SetInt(SOUND_SETTINGS, IsSound ? 0 : 1);
    prefs().Save();
}

void HomeSettings::ModeSwitchAction() {
    if (!VrModeSwitch) return;
    VrState = VrModeSwitch->isOn();
    prefs().SetInt(VrModeState, VrState ? 0 : 1);
    prefs().Save();
}

void HomeSettings::SelectLanguage(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(Languages.size()) || !Languages[index]) return;
    if (Languages[index]->isOn()) ChangeLanguage(index);
}

void HomeSettings::ChangeLanguage(int32_t index) {
    if (FirstApproch) {
        FirstApproch = false;  // the echo of showing the panel
        return;
    }
    if (core::AllMaster* m = *core::AllMaster::master) m->SetLanguage(index);
    for (engine::GameObject* o : {Sound, Settings, Language})
        if (o) o->SetActive(false);
    for (engine::GameObject* o : {Sound, Settings, Language})
        if (o) o->SetActive(true);
    if (Rate) {
        Rate->SetActive(false);
        Rate->SetActive(true);
    }
    core::RefillShownText(runtime());
}

}  // namespace home
