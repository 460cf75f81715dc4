/*
 * Sorts what enters the zone by tag: gem and enemy return early, so anything else, whatever its
 * tag, emits one Minus particle and costs the penalty.
 */
#include "games/three/BeatScoreCutter.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "games/three/GThreePlayerController.h"

namespace games::three {

void BeatScoreCutter::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("gem")) {
        o.SetActive(false);
        return;
    }
    if (o.CompareTag("enemy")) return;
    if (Minus) Minus->Emit(1);
    if (PC) PC->ScoreDown(kMissPenalty);
}

}  // namespace games::three
