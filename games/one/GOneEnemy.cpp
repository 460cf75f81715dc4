/*
 * Steers a bat at the player each frame and settles how it ends. Die clears SelfActive and
 * ResetEnemy sets it; in between OnFrame does nothing, though the object stays on to show its
 * effect. Speed and toughness are read from the spawner's shared values at each use, so a rise in
 * difficulty also reaches bats already flying.
 */
#include "games/one/GOneEnemy.h"

#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "games/one/GOneEnemySpawner.h"
#include "games/one/GOnePlayerController.h"

namespace games::one {

namespace {
void ShowChild(engine::GameObject& o, int i, bool on) {
    if (engine::GameObject* c = o.Child(i)) c->SetActive(on);
}
}  // namespace

void GOneEnemy::OnStart() {
    // A stored value other than 0 silences the bat.
    if (prefs().GetInt(SOUND_SETTINGS) != 0 && BatSound) BatSound->SetEnabled(false);
}

void GOneEnemy::OnFrame() {
    if (!SelfActive || !Player) return;
    engine::Transform& t = transform();
    const engine::Vec3 target = Player->position();
    t.LookAt(target);
    t.SetPosition(engine::MoveTowards(t.position(), target, *GOneEnemySpawner::EnemySpeed * time().deltaTime));
}

// Undoes each change made by Die and clears the hits, so a recycled bat starts with full health.
void GOneEnemy::ResetEnemy(engine::Vec3 position) {
    gameObject().SetActive(true);
    transform().SetPosition(position);
    SelfActive = true;
    ShowChild(gameObject(), 0, true);
    ShowChild(gameObject(), 1, false);
    if (SelfCollider) SelfCollider->SetEnabled(true);
    DamageTaken = 0.0f;
}

void GOneEnemy::Die() {
    SelfActive = false;
    ShowChild(gameObject(), 0, false);
    ShowChild(gameObject(), 1, true);
    if (SelfCollider) SelfCollider->SetEnabled(false);
}

void GOneEnemy::OnTriggerEntered(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    log().Debug("Kill");
    if (Player)
        if (auto* pc = Player->gameObject().Get<GOnePlayerController>()) pc->GameOver();
    *GOneEnemySpawner::AllowSpawn = false;
    // The bat dies without DoScore, so reaching the player earns nothing.
    Die();
}

void GOneEnemy::OnContact(const engine::Contact& c) {
    if (!c.other || !c.other->gameObject().CompareTag("Fire")) return;
    DamageTaken += 1.0f;
    // Hits count in whole steps while EnemyHealth rises by halves: at 1.0 one hit kills, at 1.5 or
    // 2.0 it takes two.
    if (DamageTaken >= *GOneEnemySpawner::EnemyHealth) {
        Die();
        if (Player)
            if (auto* pc = Player->gameObject().Get<GOnePlayerController>()) pc->DoScore();
    }
}

}  // namespace games::one
