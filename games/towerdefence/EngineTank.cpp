/*
 * Turns player input into driving, aiming and firing. Both the physics step and the frame watch
 * the fire button; they share releaseSeen_ and shotOwed_, and the shell itself leaves in a physics
 * step. Fire takes a shell from the pool, gives it the muzzle that BulletTank later casts its ray
 * from, and pushes it off. The frame update also watches the tank's health and shows its wreck.
 */
#include "games/towerdefence/EngineTank.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Body.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "games/towerdefence/BulletTank.h"
#include "games/towerdefence/Health.h"
#include "games/towerdefence/TankEnemy.h"

namespace games::towerdefence {

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kShellImpulse = 20.0f;
constexpr float kShellSeconds = 5.0f;
constexpr float kExplosionSeconds = 3.0f;
}  // namespace

void EngineTank::OnStart() {
    TankEngine = gameObject().Get<engine::Body>();
    if (Towerbug) TowerHp = Towerbug->Get<TowerHP>();
}

void EngineTank::OnPhysicsStep() {
    const int64_t frame = time().frameCount;
    // With two steps in frame 100, the first stores 100 and fires; the second and OnFrame then
    // find 100 and ignore the same release.
    if (input().GetButtonReleased("Fire1") && releaseSeen_ != frame) {
        releaseSeen_ = frame;
        shotOwed_ = true;
    }
    // A flag, not a count: releases in several frames without a step between them give one shell.
    if (shotOwed_) {
        shotOwed_ = false;
        Fire();
    }
    const float dt = time().deltaTime;
    const Vec3 position = transform().position() +
                          transform().forward() * (input().GetAxis("Vertical") * MoveSpeed * dt);
    const Quat rotation =
        transform().rotation() * Quat::Euler(0.0f, input().GetAxis("Horizontal") * RotateSpeed * dt, 0.0f);
    // At full input and a 0.02 s step, the default speeds give 0.04 forward and 1.2 degrees of
    // turn.
    if (TankEngine) TankEngine->MoveTo(position, rotation);
    AimTurret();
}

void EngineTank::OnFrame() {
    if (input().GetButtonReleased("Fire1") && releaseSeen_ != time().frameCount) {
        releaseSeen_ = time().frameCount;
        shotOwed_ = true;
    }
    if (TowerHp && TowerHp->CastleHp <= 0 && !Check) {
        for (engine::GameObject* m : Meshes) m->SetActive(false);
        Effect(DestroyParticle, Towerbug->transform().position(), impactNormal_2, kExplosionSeconds);
        Check = true;
    }
}

void EngineTank::Fire() {
    for (engine::ParticleSystem* fx : ShootFX) PlayBurst(fx);
    if (shootElement.empty()) return;
    engine::Transform* muzzle = shootElement[static_cast<std::size_t>(n)];
    const Quat turret = Tower ? Tower->transform().rotation() : transform().rotation();
    if (bullet)
        if (engine::GameObject* shell = bullet->Take(muzzle->position(), turret)) {
            shell->Get<BulletTank>()->ShootElement = muzzle;
            if (auto* body = shell->Get<engine::Body>()) {
                // A pooled shell may still carry the speed of its last flight, which would add to
                // the impulse.
                body->SetVelocityZero();
                body->AddForce(shell->transform().forward() * kShellImpulse, engine::ForceMode::Impulse);
            }
            // Must come after Take, because enabling the shell clears its countdown. An impact can
            // shorten this wait but not lengthen it.
            shell->Get<PoolItem>()->ReleaseAfter(kShellSeconds);
        }
    // Muzzles take turns, two of them going 0, 1, 0. The turn passes even when the pool had no
    // shell to give.
    n += 1;
    if (n >= static_cast<int32_t>(shootElement.size())) n = 0;
}

// The pointer's ray through the camera, onto the ground plane through the origin.
void EngineTank::AimTurret() {
    if (!cam || !Tower) return;
    const engine::Screen& screen = gameObject().runtime().screen();
    const int w = screen.width(), h = screen.height();
    if (w <= 0 || h <= 0) return;
    const engine::Vec2 p = input().pointerPosition();
    const float tanHalf = std::tan(cam->fieldOfView() * 0.5f * engine::kDeg2Rad);
    // Maps the pointer to -1..1 across the view: at x 600 of 800, nx is 0.5, halfway from the
    // centre to the right edge.
    const float nx = (p.x / static_cast<float>(w)) * 2.0f - 1.0f, ny = (p.y / static_cast<float>(h)) * 2.0f - 1.0f;
    const engine::Transform& view = cam->transform();
    const Vec3 dir = view.forward() + view.right() * (nx * tanHalf * cam->aspect(w, h)) + view.up() * (ny * tanHalf);
    const engine::Ray ray(view.position(), dir);
    float enter = 0.0f;
    if (!engine::Plane(Vec3::Up(), Vec3::Zero()).Raycast(ray, enter)) return;
    const Vec3 hit = ray.GetPoint(enter);
    const Vec3 at = transform().position();
    // The arguments are x then z, so 0 degrees faces +z and a point straight along +x gives 90.
    const float heading = std::atan2(hit.x - at.x, hit.z - at.z) * engine::kRad2Deg;
    Tower->transform().SetRotation(Quat::Euler(0.0f, heading, 0.0f));
}

}  // namespace games::towerdefence
