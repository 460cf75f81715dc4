#include "engine/ui/Controls.h"

#include "engine/object/GameObject.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

bool Button::Press() {
    if (!isActiveAndEnabled() || !interactable) return false;
    UiEvents::PressScope scope(gameObject());
    // A copy: a binding may add bindings, or switch screens and drop this button's list.
    const auto bindings = onPress;
    for (const auto& f : bindings)
        if (f) f();
    return true;
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    const auto bindings = onValueChanged;
    for (const auto& f : bindings)
        if (f) f(on);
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

void Toggle::OnStart() { ShowState(); }

void Toggle::ShowState() {
    if (checkmark) checkmark->SetEnabled(isOn_);
}

}  // namespace engine
