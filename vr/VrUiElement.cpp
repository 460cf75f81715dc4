/*
 * Runs the gaze button: entering the trigger starts the timer, each frame fills the bar, and
 * leaving early resets both.
 */
#include "vr/VrUiElement.h"

#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace vr {

void VrUiElement::SetFillWidth(float width) {
    if (Progress) Progress->size.x = width;
}

void VrUiElement::OnTriggerEntered(engine::Collider&) {
    selecting = true;
    if (ProgressBar) ProgressBar->SetActive(true);
    SetFillWidth(0.0f);
}

void VrUiElement::OnTriggerLeft(engine::Collider&) {
    selecting = false;
    time_counter = 0.0f;
    if (ProgressBar) ProgressBar->SetActive(false);
}

void VrUiElement::OnFrame() {
    if (!selecting) return;
    time_counter += time().deltaTime;
    // With the default values, 1.5 s of gaze fills 1.5 * 1 / 3 = half the bar.
    SetFillWidth(time_counter * ProgressLength / SelectionTimer);
    if (time_counter >= SelectionTimer) {
        // Cleared before the action runs, so the button fires once and the gaze must leave and
        // enter again to restart it.
        selecting = false;
        time_counter = 0.0f;
        if (SelfOff) gameObject().SetActive(false);
        if (ProgressBar) ProgressBar->SetActive(false);
        OnSelectSuccess.Run();
    }
}

}  // namespace vr
