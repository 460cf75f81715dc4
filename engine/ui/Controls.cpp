/*
 * Runs the bindings of buttons and toggles inside a press scope naming the pressed object, and
 * keeps a toggle's checkmark in step with its value.
 */
#include "engine/ui/Controls.h"

#include "engine/object/GameObject.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

bool Button::Press() {
    if (!isActiveAndEnabled() || !interactable) return false;
    UiEvents::PressScope scope(gameObject());
    onPress_.Run();
    return true;
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // Shown before the bindings run, so they see the new state.
    ShowState();
    onValueChanged_.Run(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

bool Toggle::Press() {
    if (!isActiveAndEnabled() || !interactable) return false;
    UiEvents::PressScope scope(gameObject());
    SetIsOn(!isOn_);
    return true;
}

// Applies the initial value to the checkmark.
void Toggle::OnStart() { ShowState(); }

void Toggle::ShowState() {
    if (checkmark) checkmark->SetEnabled(isOn_);
}

}  // namespace engine
