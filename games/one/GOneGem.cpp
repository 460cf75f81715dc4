/*
 * Collects a gem when an object tagged "Fire" enters its trigger: the parent is hidden first, then
 * the controller credits the gem.
 */
#include "games/one/GOneGem.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "games/one/GOneGameController.h"

namespace games::one {

void GOneGem::OnTriggerEntered(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Fire")) return;
    if (engine::GameObject* shown = gameObject().parentObject()) shown->SetActive(false);
    if (GC) GC->GetGem();
}

}  // namespace games::one
