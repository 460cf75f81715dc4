/*
 * Swaps a shell and its glow for the diamond and back again, paying one gem for each loot.
 */
#include "games/island/TarvoDiamond.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "games/island/TarvoGameController.h"

namespace games::island {

void TarvoDiamond::CrashDiamond() {
    if (Diamond) Diamond->SetActive(true);
    if (Keeper) Keeper->SetActive(false);
    if (Glow) Glow->SetActive(false);
}

void TarvoDiamond::LootDiamond() {
    if (Diamond) Diamond->SetActive(false);
    if (Keeper) Keeper->SetActive(true);
    if (Glow) Glow->SetActive(true);
    // Without spawn points the new shell comes up where the old one was, and the gem is still
    // added.
    if (!SpawnPoints.empty()) {
        const int i = random().Range(0, static_cast<int>(SpawnPoints.size()));
        transform().SetPosition(SpawnPoints[static_cast<std::size_t>(i)]->position());
    }
    if (GC) GC->AddGem(1);
}

}  // namespace games::island
