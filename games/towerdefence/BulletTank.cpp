/*
 * Turns a shell's first contact with a castle, insect or building into a ray strike, and poses
 * enemy models in lanes. The contact only sets off the strike; damage goes to what the ray finds.
 * Pooled shells are reused, so enabling resets their state, and the muzzle must be set before
 * contact or nothing is struck.
 */
#include "games/towerdefence/BulletTank.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "games/towerdefence/Health.h"

namespace games::towerdefence {

namespace {
constexpr float kLineLength = 1000.0f;
constexpr float kImpactSeconds = 2.0f;
}  // namespace

void BulletTank::OnEnabled() {
    TankDamage = 10;
    struck_ = false;
}

void BulletTank::OnTriggerEntered(engine::Collider& other) {
    const engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Castle") || o.CompareTag("enemyBug") || o.CompareTag("Building")) Hit_2();
}

void BulletTank::Hit_2() {
    if (struck_ || !ShootElement) return;
    struck_ = true;
    // The ray takes the muzzle's pose at this moment, not the one it had at firing.
    engine::Physics::CastRayAll(ShootElement->position(), ShootElement->forward(), kLineLength, engine::kAllLayers, hits_,
                                true);
    for (const engine::RayHit& hit : hits_) {
        engine::GameObject& o = *hit.object;
        if (o.CompareTag("Building")) {
            Impact(hit);
        } else if (o.CompareTag("Castle")) {
            Impact(hit);
            if (auto* hp = o.Get<TowerHP>()) hp->Dmg_2(TankDamage);
        } else if (o.CompareTag("enemyBug")) {
            Impact(hit);
            if (auto* hp = o.Get<EnemyHp>()) hp->Dmg(TankDamage);
        }
    }
}

void BulletTank::Impact(const engine::RayHit& hit) {
    gameObject().Get<PoolItem>()->Release();
    Effect(impactParticle, hit.point, hit.normal, kImpactSeconds);
}

void EnemyPoser::OnEnabled() {
    const int lane = random().Range(0, 3);
    Speed = random().Range(0.5f, 1.5f);
    const float x = lane == 1 ? -SideReach : lane == 2 ? SideReach : 0.0f;
    transform().SetLocalPosition({x, Height, 0.0f});
}

void EnemyPoser::OnFrame() {
    if (!Dynamic) return;
    engine::Vec3 p = transform().localPosition();
    p.x += Speed * time().deltaTime * Direction;
    transform().SetLocalPosition(p);
    // The edge sets the sign outright instead of flipping it, so a model still outside next frame
    // keeps heading inward. With SideReach 1, a step of 0.15 from 0.9 reaches 1.05 and the next
    // returns to 0.9.
    if (p.x > SideReach) Direction = -1.0f;
    else if (p.x < -SideReach) Direction = 1.0f;
}

}  // namespace games::towerdefence
