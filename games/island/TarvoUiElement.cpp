/*
 * Fills a dwell from trigger entry to exit and, once it is full, flips State and writes the speed
 * of the attached rig. Stopping sets that speed to 0, so the walking speed is remembered at start
 * to be given back later.
 */
#include "games/island/TarvoUiElement.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "games/island/TarvoPlayerController.h"
#include "games/island/TarvoPlayerShooter.h"

namespace games::island {

void TarvoUiElement::Tint(engine::Color c) const {
    if (engine::SpriteRenderer* s = Shown()) s->color = c;
}

void TarvoUiElement::OnStart() {
    SpriteColor = {0.0f, 0.0f, 0.0f, 1.0f};
    if (PC) PlayerSpeed = PC->Speed;
    // With both rigs set, this one's speed wins and is later given to both.
    if (PS) PlayerSpeed = PS->Speed;
    State = true;
}

void TarvoUiElement::OnTriggerEntered(engine::Collider&) {
    AllowProgress = true;
    progress = 0.0f;
    SpriteColor.r = SpriteColor.g = SpriteColor.b = 0.0f;
    Tint({0.0f, 0.0f, 0.0f, SpriteColor.a});
}

void TarvoUiElement::OnFrame() {
    if (!AllowProgress) return;
    progress += ProgressSpeed * time().deltaTime;
    SpriteColor.r = progress;
    Tint(SpriteColor);
    if (progress < 1.0f) return;
    // A gaze that stays on doesn't flip again; it has to leave and come back.
    AllowProgress = false;
    progress = 0.0f;
    State = !State;
    if (PC) PC->Speed = State ? PlayerSpeed : 0.0f;
    if (PS) PS->Speed = State ? PlayerSpeed : 0.0f;
}

void TarvoUiElement::OnTriggerLeft(engine::Collider&) {
    AllowProgress = false;
    SpriteColor.r = 0.0f;
    if (Run) Run->gameObject().SetActive(!State);
    if (Stop) Stop->gameObject().SetActive(State);
    // Shown already follows the new State, so this blackens the picture just switched on.
    Tint(SpriteColor);
}

}  // namespace games::island
