#pragma once
// A button pressed by looking at it. The gaze pointer (a small collider in front of the
// player's camera) entering its trigger starts a progress bar; staying SelectionTimer seconds
// fires the bound action once; looking away early cancels.
#include <functional>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Bindings.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace vr {

class VrUiElement : public engine::Behaviour {
public:
    engine::GameObject* ProgressBar = nullptr;
    engine::SpriteRenderer* Progress = nullptr;
    float ProgressLength = 1.0f;
    float SelectionTimer = 3.0f;
    bool SelfOff = false;
    engine::Bindings<> OnSelectSuccess;

    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
    void OnFrame() override;

    bool isSelecting() const { return selecting; }
    float elapsed() const { return time_counter; }

private:
    void SetFillWidth(float width);

    bool selecting = false;
    float time_counter = 0.0f;
};

}  // namespace vr
