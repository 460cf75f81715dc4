#include "games/three/BeatScoreCutter.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Random.h"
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
