#pragma once
// The automatic gun that fires wherever the player looks. An aim ray along the view, at most
// three times a second; while it hits, bullets leave at a steady rate from a random muzzle,
// taken from a first-in, first-out pool: first the bullets made while the scene was built (or
// made then, when the scene made none), and once all are out, the oldest again. The shooters of
// several games carry one; each sets its own pool size, ray length and layers, and reacts to the
// aim's result in its own way (gun turning, flash, sound).
//
// A rig takes it as a second base next to its player rig base, so the gun's fields sit on the rig.
// The bullet type needs Fire() (launch from where it stands) and must fire itself when its
// object first becomes active.
//
// ShowAim gives the gun the look of the last aim: turned to the hit, barrels spinning, flash
// and sound on while it hits; still and silent when it misses.
#include <limits>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/math/Quat.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"
#include "games/one/FifoRing.h"

namespace games::one {

enum class AimResult { NotYet, Hit, Miss };

template <class BulletT>
class PooledGun {
public:
    static constexpr float kAimInterval = 1.0f / 3.0f;

    // --- Set by each game ------------------------------------------------------------------
    uint32_t mask = engine::kAllLayers;  // layers the aim ray can hit
    float rayLength = std::numeric_limits<float>::infinity();
    bool aimAtTriggers = false;  // whether the aim ray sees trigger colliders (targets nothing walks into)
    int poolSize = 25;
    int muzzleCount = 5;  // muzzles drawn from, the first of BulletPoints
    engine::Template Bullet;  // builds one bullet
    std::vector<engine::Transform*> BulletPoints;
    float RateOfFire = 10.0f;  // shots per second
    engine::Transform* MachineGun = nullptr;     // optional; turned to the hit point
    engine::ClipPlayer* GunAnimation = nullptr;  // optional
    engine::AudioSource* GunSound = nullptr;     // optional; plays while enabled
    engine::GameObject* MuzzelEffect = nullptr;  // optional

    // --- State -----------------------------------------------------------------------------
    bool shoot = false;    // the last aim ray hit something
    float timer = 0.0f;    // since the last shot; keeps growing while the gun is off
    float raytimer = 0.0f; // since the last aim ray
    FifoRing<BulletT*> Bullets;            // the bullets fired so far, oldest first
    std::vector<engine::GameObject*> Spares;  // made ahead, switched off
    std::size_t sparesOut = 0;                // how many of them have been fired

    // Makes the whole pool, switched off, while the scene is built: firing then makes nothing.
    void FillGun(engine::Runtime& rt) {
        Spares.reserve(static_cast<std::size_t>(poolSize));
        while (static_cast<int>(Spares.size()) < poolSize)
            Spares.push_back(&engine::Physics::CreateSpare(rt, Bullet, {}, engine::Quat::Identity()));
    }

    // An empty pool, made once per scene visit.
    void StartGun() { Bullets.Reset(poolSize); }

    // Once per physics step. On the steps that cast the ray, says whether it hit (and where).
    AimResult AimGun(const engine::Transform& eye, float step, engine::RayHit& hit) {
        raytimer += step;
        if (raytimer < kAimInterval) return AimResult::NotYet;
        raytimer = 0.0f;
        shoot = engine::Physics::CastRay(eye.position(), eye.forward(), rayLength, mask, hit, aimAtTriggers);
        return shoot ? AimResult::Hit : AimResult::Miss;
    }

    // After AimGun, on the steps that cast the ray. The sound is switched only when `sound` is on.
    void ShowAim(AimResult aim, const engine::RayHit& hit, bool sound) {
        if (aim == AimResult::Hit) {
            if (MachineGun) MachineGun->LookAt(hit.point, engine::Vec3::Forward());
            if (GunAnimation && !GunAnimation->isPlaying()) GunAnimation->Play();
            if (sound && GunSound && !GunSound->enabled()) {
                GunSound->SetEnabled(true);
                GunSound->Play();
            }
            if (MuzzelEffect && !MuzzelEffect->IsActive()) MuzzelEffect->SetActive(true);
        } else if (aim == AimResult::Miss) {
            if (GunAnimation && GunAnimation->isPlaying()) GunAnimation->Stop();
            if (sound && GunSound && GunSound->enabled()) GunSound->SetEnabled(false);
            if (MuzzelEffect && MuzzelEffect->IsActive()) MuzzelEffect->SetActive(false);
        }
    }

    // Once per frame. The bullet fired on this frame, or null.
    BulletT* FireGun(float dt, engine::Runtime& rt) {
        timer += dt;
        if (!shoot || timer < 1.0f / RateOfFire) return nullptr;
        const int a = rt.random().Range(0, muzzleCount);
        engine::Transform* m = BulletPoints.at(static_cast<std::size_t>(a));
        BulletT* b = nullptr;
        if (Bullets.size() < poolSize) {
            // A new bullet fires itself as it comes out at the muzzle.
            engine::GameObject& o = sparesOut < Spares.size() ? *Spares[sparesOut++]
                                                              : rt.Create(Bullet, m->position(), m->rotation());
            o.transform().SetPositionAndRotation(m->position(), m->rotation());
            o.SetActive(true);
            b = o.GetInChildren<BulletT>(true);
        } else {
            b = Bullets.PopFront();
            engine::Transform& t = b->transform();
            t.SetPosition(m->position());
            t.SetRotation(engine::Quat::Identity());
            t.SetRotation(m->rotation());
            b->Fire();
        }
        if (b) Bullets.PushBack(b);
        timer = 0.0f;
        return b;
    }
};

}  // namespace games::one
