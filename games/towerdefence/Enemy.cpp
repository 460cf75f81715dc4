/*
 * Drives an insect through walking, attacking and dying. Speed is the switch: contact sets it to
 * zero, the target's fall restores it from previous_Speed, and death zeroes it again. EnemyTarget
 * is what it is attacking now, while target is handed to the spit. Damage is dealt from clip
 * events, not from the frame update.
 */
#include "games/towerdefence/Enemy.h"

#include "engine/anim/AnimationController.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "games/towerdefence/Bullets.h"
#include "games/towerdefence/Health.h"

namespace games::towerdefence {

using engine::Vec3;

namespace {
constexpr float kReached = 0.5f;
constexpr float kRemoveAfterDeath = 5.0f;
}  // namespace

bool StepPath(engine::Transform& self, const std::vector<engine::Transform*>& waypoints, int32_t& index, float step,
              bool look) {
    if (index >= static_cast<int32_t>(waypoints.size())) return false;
    const Vec3 to = waypoints[static_cast<std::size_t>(index)]->position();
    self.SetPosition(engine::MoveTowards(self.position(), to, step));
    if (look) self.LookAt(to);
    // Moving on within 0.5 cuts corners slightly: from 0.6 away, a step of 0.2 leaves 0.4 and the
    // next waypoint is taken. The step that reaches the last one still returns true; the following
    // call returns false.
    if (engine::Distance(self.position(), to) < kReached) ++index;
    return true;
}

void Enemy::OnWake() {
    anim = gameObject().Get<engine::AnimationController>();
    if (Enemybug) Enemy_Hp = Enemybug->Get<EnemyHp>();
    // Must be stored before OnEnabled, which copies it back into Speed.
    previous_Speed = Speed;
}

// A pooled insect starts each walk afresh.
void Enemy::OnEnabled() {
    Speed = previous_Speed;
    curWaypointIndex = 0;
    target.Clear();
    EnemyTarget.Clear();
    dying_ = false;
    if (anim) {
        anim->SetBool("RUN", true);
        anim->SetBool("Attack", false);
        anim->SetBool("Death", false);
        anim->SetBool("Victory", false);
        anim->Play("Run");
    }
}

void Enemy::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.CompareTag("Castle") && !o.CompareTag("Tank")) return;
    Speed = 0.0f;
    EnemyTarget.Set(&o.transform());
    target.Set(&o.transform());
    const Vec3 at = o.transform().position();
    // Looking at the target's x and z but at its own height turns the insect without tilting it.
    transform().LookAt({at.x, transform().position().y, at.z});
    if (anim) {
        anim->SetBool("RUN", false);
        anim->SetBool("Attack", true);
    }
}

void Enemy::OnFrame() {
    // Facing the path is switched off while there is a target, since StepPath runs even at zero
    // speed and would turn the insect away.
    if (!StepPath(transform(), waypoints, curWaypointIndex, Speed * time().deltaTime, !EnemyTarget) && anim)
        anim->SetBool("Victory", true);
    if (Enemy_Hp && Enemy_Hp->EnemyHP <= 0) {
        Speed = 0.0f;
        if (!dying_) {
            dying_ = true;
            // Once this countdown starts, Mark::Get gives null for the insect, so bullets chasing
            // it finish at its last position.
            if (auto* item = gameObject().Get<PoolItem>()) item->ReleaseAfter(kRemoveAfterDeath);
        }
        if (anim) anim->SetBool("Death", true);
    }
    // TowerHP gives this tag to a fallen tank as well, so either kind of target sends the insect
    // walking again.
    if (engine::Transform* t = EnemyTarget.Get(); t && t->gameObject().CompareTag("Castle_Destroyed")) {
        if (anim) {
            anim->SetBool("Attack", false);
            anim->SetBool("RUN", true);
        }
        EnemyTarget.Clear();
        Speed = previous_Speed;
    }
}

void Enemy::Shooting() {
    if (!bullet || !shootElement) return;
    engine::GameObject* b = bullet->Take(shootElement->position(), engine::Quat::Identity());
    if (!b) return;
    auto* spit = b->Get<EnemyBullet>();
    // A reused spit still holds the target and shooter of its last flight, so both are written at
    // each shot.
    spit->target = target;
    spit->twr = this;
}

void Enemy::GetDamage() {
    engine::Transform* t = EnemyTarget.Get();
    if (!t) return;
    TowerHP* hp = t->gameObject().Get<TowerHP>();
    if (!hp) return;
    if (t->gameObject().CompareTag("Castle")) hp->Dmg_2(Creature_Damage);
    if (t->gameObject().CompareTag("Tank")) hp->Dmg_2(Creature_Damage);
}

}  // namespace games::towerdefence
