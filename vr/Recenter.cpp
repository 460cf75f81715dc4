/*
 * Watches for a long press and answers it with a fade to black and back, recentring once in
 * between. fadeTime_ drives the whole sequence: it is negative when idle, and the view is
 * recentred when it reaches kFadeOutSeconds.
 */
#include "vr/Recenter.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "services/viewer/ViewerRuntime.h"
#include "vr/GyroController.h"

namespace vr {

void ViewRecenter::OnStart() { viewer_ = &services::ViewerRuntime::Of(runtime()); }

void ViewRecenter::OnFrame() {
    // Real time: a paused game (time scale 0) still recentres and fades.
    const float dt = time().unscaledDeltaTime;
    trigger_.Update(viewer_->triggerHeld(), {}, dt);
    const bool asked = input().touchPress().held() || trigger_.held();
    // A request during a fade is ignored, so a running fade is never restarted.
    if (asked && !fading()) {
        fadeTime_ = 0.0f;
        recentred_ = false;
        if (fade) fade->gameObject().SetActive(true);
    }
    if (!fading()) return;
    fadeTime_ += dt;
    if (!recentred_ && fadeTime_ >= kFadeOutSeconds) {
        Recentre();
        recentred_ = true;
    }
    const float in = fadeTime_ - kFadeOutSeconds;
    // Alpha rises to 1 over the first 0.15 s and falls over the next 0.25 s: at 0.275 s it is 1 -
    // 0.125 / 0.25 = 0.5.
    const float alpha = recentred_ ? 1.0f - in / kFadeInSeconds : fadeTime_ / kFadeOutSeconds;
    if (recentred_ && alpha <= 0.0f) {
        fadeTime_ = -1.0f;
        if (fade) fade->gameObject().SetActive(false);
        return;
    }
    if (fade) fade->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

void ViewRecenter::Recentre() {
    if (gyro) gyro->ResetGyro();
    else viewer_->Recenter();
    log().Debug("View recentred.");
}

}  // namespace vr
