#pragma once
// What a rig carrying the pooled gun shows of the aim's result: while the ray hits, the gun turns
// to the hit point, its animation, sound and muzzle flash run; on a miss they stop. The rig has
// MachineGun, GunAnimation, GunSound (plays while enabled), MuzzelEffect and IsSound, each
// optional but the flag.
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "games/one/PooledGun.h"

namespace games::one {

template <class Rig>
void ShowAim(Rig& rig, AimResult aim, const engine::RayHit& hit) {
    if (aim == AimResult::Hit) {
        if (rig.MachineGun) rig.MachineGun->LookAt(hit.point, engine::Vec3::Forward());
        if (rig.GunAnimation && !rig.GunAnimation->isPlaying()) rig.GunAnimation->Play();
        if (rig.IsSound && rig.GunSound && !rig.GunSound->enabled()) {
            rig.GunSound->SetEnabled(true);
            rig.GunSound->Play();
        }
        if (rig.MuzzelEffect && !rig.MuzzelEffect->IsActive()) rig.MuzzelEffect->SetActive(true);
    } else if (aim == AimResult::Miss) {
        if (rig.GunAnimation && rig.GunAnimation->isPlaying()) rig.GunAnimation->Stop();
        if (rig.IsSound && rig.GunSound && rig.GunSound->enabled()) rig.GunSound->SetEnabled(false);
        if (rig.MuzzelEffect && rig.MuzzelEffect->IsActive()) rig.MuzzelEffect->SetActive(false);
    }
}

}  // namespace games::one
