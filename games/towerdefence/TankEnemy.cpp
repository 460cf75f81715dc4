/*
 * Drives one pooled enemy tank along its waypoints and lets it stop to shell a tank that comes
 * into range. The trigger events set or clear the target and the speed. OnFrame reads both to arm
 * a shot, move, die or fire, in that order. Everything a run changes is put back in OnEnabled, so
 * a tank taken from the pool again starts fresh.
 */
#include "games/towerdefence/TankEnemy.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "games/towerdefence/Bullets.h"
#include "games/towerdefence/Enemy.h"
#include "games/towerdefence/Health.h"

namespace games::towerdefence {

using engine::Vec3;

namespace {
constexpr float kExplosionSeconds = 3.0f;
constexpr int kBurst = 16;
}  // namespace

void PlayBurst(engine::ParticleSystem* effect) {
    if (!effect) return;
    effect->Emit(kBurst);
    if (auto* sound = effect->gameObject().Get<engine::AudioSource>()) sound->Play();
}

void TankEnemy::OnWake() {
    if (Enemybug) Enemy_Hp = Enemybug->Get<EnemyHp>();
    // Kept because stopping sets Speed to 0; MoveAgain and OnEnabled restore it from here.
    previous_Speed = Speed;
}

void TankEnemy::OnEnabled() {
    Speed = previous_Speed;
    curWaypointIndex = 0;
    isShoot = false;
    target.Clear();
    EnemyTarget.Clear();
}

void TankEnemy::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.CompareTag("Tank")) return;
    Speed = 0.0f;
    EnemyTarget.Set(&o.transform());
    target.Set(&o.transform());
    const Vec3 at = o.transform().position();
    // The aim point takes the tank's own height, so the hull turns without tipping up or down.
    transform().LookAt({at.x, transform().position().y, at.z});
}

void TankEnemy::OnTriggerLeft(engine::Collider& other) {
    if (other.gameObject().CompareTag("Tank")) MoveAgain();
}

void TankEnemy::MoveAgain() {
    Speed = previous_Speed;
    EnemyTarget.Clear();
    target.Clear();
    // With the index past the last waypoint there is nothing to face, so the heading stays.
    if (curWaypointIndex < static_cast<int32_t>(waypoints.size()))
        transform().LookAt(waypoints[static_cast<std::size_t>(curWaypointIndex)]->position());
}

void TankEnemy::OnFrame() {
    PoolItem* item = gameObject().Get<PoolItem>();
    // A tank already on its way back to the pool skips the frame, so its death below is not played
    // twice.
    if (item && item->releasing()) return;
    if (engine::Transform* t = target.Get()) {
        if (!isShoot) {
            isShoot = true;
            shotDue_ = time().time + shootDelay;
        }
        if (t->gameObject().CompareTag("Castle_Destroyed")) MoveAgain();
    }
    StepPath(transform(), waypoints, curWaypointIndex, Speed * time().deltaTime, !EnemyTarget);
    if (Enemy_Hp && Enemy_Hp->EnemyHP <= 0) {
        Speed = 0.0f;
        if (item) item->Release();
        Effect(DestroyParticle, Enemybug->transform().position(), impactNormal_2, kExplosionSeconds);
        // Leaving here keeps a tank that has just died from firing a shot that was due.
        return;
    }
    if (isShoot && time().time >= shotDue_) Shoot();
}

void TankEnemy::Shoot() {
    if (engine::Transform* t = target.Get(); t && bullet && shootElement)
        if (engine::GameObject* b = bullet->Take(shootElement->position(), engine::Quat::Identity())) {
            b->Get<TankEnemyBullet>()->target.Set(t);
            for (engine::ParticleSystem* fx : ShootFX) PlayBurst(fx);
        }
    // Cleared even when no bullet went out; the next frame with a target then arms a new wait of
    // shootDelay.
    isShoot = false;
}

}  // namespace games::towerdefence
