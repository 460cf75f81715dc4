#pragma once
// Recentring at any moment of a scene: a touch, or the viewer's trigger, held for a second
// brings the world back in front of the player. The view fades to black, is recentred (the
// gyroscope's reset in phone mode, the viewer's head tracking in viewer mode) and fades back in,
// so the jump is never seen. A short touch stays a tap for the scene (vr::ScreenTouched).
// kit::BuildRig puts one on every rig's head, so every scene built with the kit has it.
#include "engine/input/LongPress.h"
#include "engine/object/Behaviour.h"

namespace engine {
class SpriteRenderer;
}
namespace services {
class ViewerRuntime;
}

namespace vr {

class GyroController;

class ViewRecenter : public engine::Behaviour {
public:
    static constexpr float kFadeOutSeconds = 0.15f;
    static constexpr float kFadeInSeconds = 0.25f;

    GyroController* gyro = nullptr;          // phone mode; without it the viewer recentres
    engine::SpriteRenderer* fade = nullptr;  // black, in front of the eyes; inactive between fades

    void OnStart() override;
    void OnFrame() override;

    bool fading() const { return fadeTime_ >= 0.0f; }

private:
    void Recentre();

    services::ViewerRuntime* viewer_ = nullptr;
    engine::LongPress trigger_;
    float fadeTime_ = -1.0f;  // seconds into the fade; below 0 when none runs
    bool recentred_ = false;
};

}  // namespace vr
