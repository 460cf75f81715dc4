#include "games/one/GOneBulletController.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/TrailRenderer.h"

namespace games::one {

void GOneBulletController::Fire() {
    if (collider) collider->SetEnabled(true);
    if (Tail) {
        Tail->Clear();  // no ribbon back to where the bullet stopped last time
        Tail->SetEnabled(true);
    }
    if (Effect) Effect->SetActive(false);
    if (BulletBody) {
        // A pooled bullet can be fired again while still flying: it starts from rest each time so
        // that every shot leaves at the same speed along its muzzle.
        BulletBody->SetVelocityZero();
        BulletBody->AddForce(transform().forward() * Force);
    }
    CallLater(&GOneBulletController::Die, kLifetime);
}

void GOneBulletController::Die() {
    if (collider) collider->SetEnabled(false);
    if (Tail) Tail->SetEnabled(false);
    if (Effect) Effect->SetActive(true);
    if (BulletBody) BulletBody->SetVelocityZero();
}

void GOneBulletController::OnContact(const engine::Contact& c) {
    if (c.other && c.other->gameObject().CompareTag("enemy")) Die();
}

}  // namespace games::one
