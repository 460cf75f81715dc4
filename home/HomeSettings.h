#pragma once
// The hub's settings panel: the sound switch, the stereo-view switch and the language list.
// Showing the panel sets the switches from the store; setting a toggle raises its binding, and
// the operations are written so these echoes do no harm.
#include <cstdint>
#include <vector>

#include "core/Keys.h"
#include "engine/object/Behaviour.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace home {

class HomeSettings : public engine::Behaviour {
public:
    static constexpr const char* VrModeState = core::VrModeState;
    static constexpr const char* SOUND_SETTINGS = core::SOUND_SETTINGS;

    // Set with the scene.
    std::vector<engine::Toggle*> Languages;  // seven, in language-number order; start switched off
    engine::Toggle* SoundSwitch = nullptr;
    engine::Toggle* VrModeSwitch = nullptr;
    // Captioned sections, switched off and on after a language change to fill their texts anew.
    engine::GameObject* Sound = nullptr;
    engine::GameObject* Settings = nullptr;
    engine::GameObject* Language = nullptr;
    engine::GameObject* Rate = nullptr;

    bool VrState = true;
    bool IsSound = true;
    // The next language change is the echo of showing the panel.
    bool FirstApproch = true;

    void OnEnabled() override;

    void SoundOption();
    void ModeSwitchAction();
    void SelectLanguage(int32_t index);
    void ChangeLanguage(int32_t index);
};

}  // namespace home
