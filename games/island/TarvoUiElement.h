#pragma once
// The run/stop control under the view: a dwell of 1 / ProgressSpeed seconds flips the rig between
// walking and standing, the shown picture reddening as the dwell fills; the pictures swap only
// when the gaze leaves.
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"

namespace engine {
class SpriteRenderer;
}

namespace games::island {

class TarvoPlayerController;
class TarvoPlayerShooter;

class TarvoUiElement : public engine::Behaviour {
public:
    TarvoPlayerController* PC = nullptr;  // optional
    TarvoPlayerShooter* PS = nullptr;     // optional
    float ProgressSpeed = 1.0f;
    engine::SpriteRenderer* Run = nullptr;   // shown while the player stands
    engine::SpriteRenderer* Stop = nullptr;  // shown while the player walks
    float progress = 0.0f;
    bool AllowProgress = false;
    float PlayerSpeed = 0.0f;
    bool State = true;  // the player walks
    engine::Color SpriteColor{0.0f, 0.0f, 0.0f, 1.0f};

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;

private:
    engine::SpriteRenderer* Shown() const { return State ? Stop : Run; }
    void Tint(engine::Color c) const;
};

}  // namespace games::island
