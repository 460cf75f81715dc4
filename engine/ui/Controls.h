#pragma once
// Buttons and toggles. A press, from a touch or from a script, always goes through Press(), so
// both see the same checks and the same "element just pressed".
#include <functional>

#include "engine/object/Bindings.h"

#include "engine/object/Behaviour.h"
#include "engine/object/Interact.h"

namespace engine {

class UiGraphic;


class Button : public Behaviour, public Pressable {
public:
    bool interactable = true;
    void AddPressBinding(std::function<void()> f) { onPress_.Add(std::move(f)); }
    // Runs the bindings in order; false (and nothing runs) when hidden, disabled or not interactable.
    bool Press() override;

private:
    Bindings<> onPress_;
};

class Toggle : public Behaviour, public Pressable {
public:
    bool interactable = true;
    UiGraphic* checkmark = nullptr;  // enabled while on

    void AddValueBinding(std::function<void(bool)> f) { onValueChanged_.Add(std::move(f)); }
    bool isOn() const { return isOn_; }
    // Fires the bindings once when the value changes, not when it stays.
    void SetIsOn(bool on);
    // For restoring saved settings: no binding runs.
    void SetIsOnWithoutNotify(bool on);
    // Flips the value.
    bool Press() override;

    void OnStart() override;

private:
    void ShowState();
    Bindings<bool> onValueChanged_;
    bool isOn_ = false;
};

}  // namespace engine
