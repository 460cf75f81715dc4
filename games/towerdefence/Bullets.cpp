/*
 * Flies pooled bullets at a marked target and settles what happens on arrival. Fly moves a bullet
 * in each frame and remembers where the target was, while the trigger callbacks deal the damage.
 * Trigger and arrival can both report the same hit, so a tower's bullet checks whether it is
 * already being released and the other shots check landed_.
 */
#include "games/towerdefence/Bullets.h"

#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "games/towerdefence/Enemy.h"
#include "games/towerdefence/Health.h"
#include "games/towerdefence/Tower.h"

namespace games::towerdefence {

using engine::Vec3;

namespace {

constexpr float kEffectSeconds = 3.0f;

// The object must carry a PoolItem, as there is no null check; Pool adds one to whatever it
// builds.
PoolItem& Item(engine::Behaviour& b) { return *b.gameObject().Get<PoolItem>(); }

// One frame of flight; true when the bullet now sits on where it flies to.
bool Fly(engine::Transform& self, const Mark& target, Vec3& last, float step) {
    if (engine::Transform* t = target.Get()) {
        self.LookAt(t->position());
        self.SetPosition(engine::MoveTowards(self.position(), t->position(), step));
        last = t->position();
        return self.position() == t->position();
    }
    // With no target seen yet, last is still the spawn position from OnEnabled, so the bullet
    // counts as arrived at once.
    self.SetPosition(engine::MoveTowards(self.position(), last, step));
    return self.position() == last;
}

}  // namespace

void TowerBullet::OnEnabled() { lastBulletPosition = transform().position(); }

void TowerBullet::OnFrame() {
    if (Item(*this).releasing()) return;
    if (Fly(transform(), target, lastBulletPosition, Speed * time().deltaTime)) hit();
}

void TowerBullet::hit() {
    PoolItem& self = Item(*this);
    if (self.releasing()) return;
    // Released before the effect is made, so a later trigger or frame finds the bullet releasing
    // and stops early.
    self.Release();
    // A target gone in flight leaves nothing: the bullet just vanishes where it was last seen.
    if (engine::Transform* t = target.Get())
        if (engine::GameObject* e = Effect(impactParticle, t->position(), impactNormal, kEffectSeconds))
            e->Get<PoolItem>()->Follow(t, {});
}

void TowerBullet::OnTriggerEntered(engine::Collider& other) {
    if (Item(*this).releasing() || !target.Is(other.gameObject()) || !twr) return;
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("enemyBug")) {
        if (auto* hp = o.Get<EnemyHp>()) hp->Dmg(twr->dmg);
        hit();
    } else if (o.CompareTag("Tank")) {
        if (auto* hp = o.Get<TowerHP>()) hp->CastleHp -= twr->dmg;
        hit();
    }
}

void HomingShot::OnEnabled() {
    lastBulletPosition = transform().position();
    landed_ = false;
}

void HomingShot::OnFrame() {
    // Read before Fly so that it tells whether this frame's flight began with a live target.
    const bool aimed = static_cast<bool>(target);
    const bool there = Fly(transform(), target, lastBulletPosition, Speed * time().deltaTime);
    // On a live target the trigger tells the arrival; at a last position only once.
    if (aimed || !there || landed_) return;
    landed_ = true;
    Item(*this).ReleaseAfter(i);
    Effect(impactParticle, transform().position(), impactNormal, kEffectSeconds);
}

void HomingShot::OnTriggerEntered(engine::Collider& other) {
    if (landed_ || !target.Is(other.gameObject())) return;
    landed_ = true;
    if (auto* hp = other.gameObject().Get<TowerHP>()) hp->Dmg_2(Damage());
    Item(*this).ReleaseAfter(i);
    // The offset keeps the effect where the shot struck as the target moves: a shot at height 2
    // over a target at height 0 stays 2 above it.
    if (engine::GameObject* e = Effect(impactParticle, transform().position(), impactNormal, kEffectSeconds))
        e->Get<PoolItem>()->Follow(target.Get(), transform().position() - target.Get()->position());
}

// Read at the moment of the hit, so a change to the shooter's damage during the flight counts;
// without a shooter the shot does 0.
int32_t EnemyBullet::Damage() const { return twr ? twr->Creature_Damage : 0; }

}  // namespace games::towerdefence
