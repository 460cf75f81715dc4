#include "games/eight/GEightBulletController.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"
#include "games/eight/GEightEnemyController.h"

namespace games::eight {

void GEightBulletController::Fire() {
    if (collider) collider->SetEnabled(true);
    if (Tail) {
        Tail->Clear();  // no streak back to where the bullet stopped last time
        Tail->SetEnabled(true);
    }
    if (Effect) Effect->SetActive(false);
    if (BulletBody) BulletBody->AddForce(transform().forward() * Force);
    CallLater(&GEightBulletController::Die, kLifetime);
}

void GEightBulletController::Die() {
    if (collider) collider->SetEnabled(false);
    if (Tail) Tail->SetEnabled(false);
    if (Effect) Effect->SetActive(true);
    if (BulletBody) BulletBody->SetVelocityZero();
}

void GEightBulletController::OnContact(const engine::Contact& c) {
    if (!c.other) return;
    const engine::GameObject& hit = c.other->gameObject();
    const bool body = hit.CompareTag("enemy");
    if (!body && !hit.CompareTag("WeakPoint")) return;  // scenery: the bullet flies on
    // The creature's controller sits on the top of its hierarchy.
    if (auto* enemy = c.other->transform().Root().gameObject().Get<GEightEnemyController>()) {
        if (body)
            enemy->TakeDamage();
        else
            enemy->TakeSeriousDamage();
    }
    Die();
}

}  // namespace games::eight
