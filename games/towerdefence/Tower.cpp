/*
 * Runs a tower and the range that feeds it targets. TowerTrigger locks on to one enemy and writes
 * it into the tower's target; Tower turns its head towards that mark and acts on it when the shot
 * timer runs out. A shooting tower sends a pooled bullet, while a catcher starts its attack
 * animation, whose event calls GetDamage. The target is looked up again at each of these steps,
 * because it may have gone in between.
 */
#include "games/towerdefence/Tower.h"

#include "engine/anim/AnimationController.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "games/towerdefence/Bullets.h"
#include "games/towerdefence/Health.h"
#include "games/towerdefence/TankEnemy.h"

namespace games::towerdefence {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr float kExplosionSeconds = 3.0f;

bool Aimable(const engine::GameObject& o) { return o.CompareTag("enemyBug") || o.CompareTag("Tank"); }

}  // namespace

void Tower::OnStart() {
    anim_2 = gameObject().Get<engine::AnimationController>();
    if (LookAtObj) homeY = LookAtObj->localEulerAngles().y;
    if (Towerbug) TowerHp = Towerbug->Get<TowerHP>();
}

void Tower::OnFrame() {
    const float dt = time().deltaTime;
    engine::Transform* t = target.Get();
    if (LookAtObj) {
        if (t) {
            Vec3 to = t->position() - LookAtObj->position();
            // Dropping the height difference leaves a pure turn about the vertical axis. Straight
            // above or below, nothing is left to look along, hence the zero test.
            to.y = 0.0f;
            if (!to.EqualsZero())
                LookAtObj->SetRotation(engine::Slerp(LookAtObj->rotation(), Quat::LookRotation(to), 5.0f * dt));
        } else {
            // With no target the head drifts back to its starting yaw, at a fifth of the tracking
            // rate: at dt 0.02 it covers 0.02 of the remaining turn, against 0.1 when tracking.
            LookAtObj->SetLocalRotation(engine::Slerp(LookAtObj->localRotation(), Quat::Euler(0.0f, homeY, 0.0f), dt));
            for (int32_t k = 0; k < ShootFX_size && k < static_cast<int32_t>(ShootFX.size()); ++k)
                if (ShootFX[static_cast<std::size_t>(k)]) ShootFX[static_cast<std::size_t>(k)]->Stop();
        }
    }
    // The wait is armed with or without a target, so an enemy that enters halfway through it is
    // shot at when the rest has passed.
    if (!isShoot) {
        isShoot = true;
        shotDue_ = time().time + shootDelay;
    }
    // This clears target itself, and Shoot reads the mark afresh, so a dead enemy is not snatched
    // at later in the same frame.
    if (Catcher && (!t || t->gameObject().CompareTag("Dead"))) StopCatcherAttack();
    if (TowerHp && TowerHp->CastleHp <= 0) {
        gameObject().SetActive(false);
        Effect(DestroyParticle, Towerbug->transform().position(), impactNormal_2, kExplosionSeconds);
        return;
    }
    if (time().time >= shotDue_) Shoot();
}

void Tower::Shoot() {
    if (engine::Transform* t = target.Get()) {
        if (!Catcher) {
            if (bullet && shootElement)
                if (engine::GameObject* b = bullet->Take(shootElement->position(), Quat::Identity())) {
                    auto* tb = b->Get<TowerBullet>();
                    tb->target.Set(t);
                    // The bullet is told its tower as well as its target.
                    tb->twr = this;
                    for (int32_t k = 0; k < ShootFX_size && k < static_cast<int32_t>(ShootFX.size()); ++k)
                        PlayBurst(ShootFX[static_cast<std::size_t>(k)]);
                }
        } else if (anim_2) {
            anim_2->SetBool("Attack", true);
            anim_2->SetBool("T_pose", false);
        }
    }
    isShoot = false;
}

void Tower::StopCatcherAttack() {
    target.Clear();
    if (anim_2) {
        anim_2->SetBool("Attack", false);
        anim_2->SetBool("T_pose", true);
    }
}

// Hits whatever is the target when the arm lands; if the mark was cleared during the swing, nobody
// is hurt.
void Tower::GetDamage() {
    if (engine::Transform* t = target.Get())
        if (auto* hp = t->gameObject().Get<EnemyHp>()) hp->Dmg(dmg);
}

void TowerTrigger::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    // While locked, later arrivals are ignored, so the tower does not switch between enemies.
    if (lockE || !twr || !Aimable(o)) return;
    twr->target.Set(&o.transform());
    curTarget.Set(&o.transform());
    lockE = true;
}

void TowerTrigger::OnFrame() {
    engine::Transform* t = curTarget.Get();
    if (t && t->gameObject().CompareTag("Dead")) {
        lockE = false;
        if (twr) twr->target.Clear();
    }
    // An enemy that vanished without a leave event would otherwise hold the lock for good.
    if (!t) lockE = false;
}

void TowerTrigger::OnTriggerLeft(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    // Another enemy leaving the range must not break the lock on the current one.
    if (!Aimable(o) || !curTarget.Is(o)) return;
    lockE = false;
    if (twr) twr->target.Clear();
}

}  // namespace games::towerdefence
