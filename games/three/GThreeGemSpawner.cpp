/*
 * Runs a timer against a random gap; once it is passed, the gem is reactivated at the position
 * saved in OnStart, even if it is still active elsewhere.
 */
#include "games/three/GThreeGemSpawner.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"

namespace games::three {

void GThreeGemSpawner::OnStart() {
    if (Gem) GemPosition = Gem->position();
    SpawnGap = random().Range(30.0f, 100.0f);
}

void GThreeGemSpawner::OnFrame() {
    Timer += time().deltaTime;
    if (!(Timer > SpawnGap)) return;
    Timer = 0.0f;
    SpawnGap = random().Range(30.0f, 100.0f);
    if (!Gem) return;
    Gem->gameObject().SetActive(true);
    Gem->SetPosition(GemPosition);
}

}  // namespace games::three
