/*
 * Switches a creature between chasing, attacking and lying dead by keeping the agent's enabled
 * state, the Attack flag and the animation parameters in step. Spawn places it and ends in Run;
 * from then on OnFrame renews the destination, the trigger callbacks start attacks, and the clips'
 * end events either repeat the attack or give control back to the chase. TakeSeriousDamage ends
 * the life through Die, which hands the body to the spawner for reuse.
 */
#include "games/eight/GEightEnemyController.h"

#include "engine/anim/AnimationController.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "games/eight/GEightEnemySpawner.h"
#include "games/eight/GEightPlayerController.h"

namespace games::eight {

void GEightEnemyController::OnFrame() {
    // The rig keeps riding, so the way to it is planned again every frame.
    if (!Attack && agent && agent->enabled() && Player) agent->SetDestination(Player->position());
}

void GEightEnemyController::Choose(int clip) {
    if (!Anim) return;
    // The integer outlasts the trigger: when an attack or flinch clip finishes, the transitions
    // read it to return to this clip.
    Anim->SetInteger("choose", clip);
    Anim->SetTrigger("pass");
}

void GEightEnemyController::Run(float speed) {
    if (agent) agent->SetEnabled(true);
    Choose(kRun);
    Attack = false;
    if (agent) agent->SetSpeed(speed);
}

void GEightEnemyController::Walk() {
    if (agent) agent->SetEnabled(true);
    Choose(kWalk);
    Attack = false;
}

void GEightEnemyController::GoIdle() {
    if (agent) agent->SetEnabled(false);
    Choose(kIdle);
    Attack = false;
}

void GEightEnemyController::Spawn(engine::Vec3 location, float speed) {
    Alive = true;
    Health = 100;
    // Die left a reused body's agent switched off, so it is moved first and Run then enables the
    // agent at the new spot.
    transform().SetPosition(location);
    Run(speed);
}

void GEightEnemyController::DoAttack() {
    if (agent) agent->SetEnabled(false);
    if (Anim) Anim->SetTrigger(atk_index ? "atk1" : "atk2");
    Attack = true;
    atk_index = !atk_index;
}

void GEightEnemyController::EndofAttackAnimation() {
    if (atk_position) {
        DoAttack();
        return;
    }
    if (agent) agent->SetEnabled(true);
    Attack = false;
}

void GEightEnemyController::Damage() {
    if (agent) agent->SetEnabled(false);
    if (Anim) Anim->SetTrigger("damage");
    Attack = false;
}

void GEightEnemyController::EndDamageAnimation() {
    if (agent) agent->SetEnabled(true);
    Attack = false;
}

void GEightEnemyController::TakeSeriousDamage() {
    // Health stays 0 until the next Spawn, so another hit on the lying body ends here and cannot
    // queue it twice.
    if (Health <= 0) return;
    Health = 0;
    Die();
    if (Alive && PC) PC->AddScore();
    Alive = false;
}

void GEightEnemyController::Die() {
    if (agent) agent->SetEnabled(false);
    if (Anim) {
        // An attack or flinch asked for on this same frame must not bring the body back up.
        Anim->ResetTrigger("atk1");
        Anim->ResetTrigger("atk2");
        Anim->ResetTrigger("damage");
    }
    Choose(kDeath);
    Attack = false;
    if (Spawner) Spawner->EnqueEnemy(&transform());
}

void GEightEnemyController::OnTriggerEntered(engine::Collider& other) {
    if (!Alive || !other.gameObject().CompareTag("Player")) return;
    atk_position = true;
    DoAttack();
    // The rig is hurt on entering only: attacks repeated while it stays cost nothing more.
    if (auto* pc = other.gameObject().Get<GEightPlayerController>()) pc->GetHurt();
}

void GEightEnemyController::OnTriggerLeft(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) atk_position = false;
}

}  // namespace games::eight
