#pragma once
// Parts of the pooled gun that every game carrying it builds alike: the bullet (a small glowing
// capsule on a light body without gravity, a short trail, and an inactive "Impact" child for the
// hit effect, driven by the game's bullet controller) and the barrels' turn while it fires.
#include <memory>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"

namespace games::one {

// `dressImpact` puts the game's effect on the impact object before it is switched off.
template <class Controller, class DressImpact>
Controller& BuildGunBullet(engine::GameObject& o, std::shared_ptr<engine::Material> look, int layer, float trailTime,
                           DressImpact&& dressImpact) {
    o.SetName("Bullet");
    o.SetTag("Fire");
    o.SetLayer(layer);
    auto& body = o.Add<engine::Body>();
    body.SetUseGravity(false);
    body.SetMass(0.05f);
    auto& box = o.Add<engine::BoxCollider>();
    box.SetSize({0.08f, 0.08f, 0.3f});
    o.Add<engine::MeshRenderer>(engine::Mesh::Capsule(), std::move(look));
    o.transform().SetLocalScale({0.05f, 0.05f, 0.12f});
    auto& trail = o.Add<engine::TrailRenderer>();
    trail.time = trailTime;
    trail.startWidth = 0.05f;
    trail.color = engine::Color::FromHex(0xFFD060);
    engine::GameObject& impact = o.runtime().CreateObject("Impact", &o.transform());
    std::forward<DressImpact>(dressImpact)(impact);
    impact.SetActive(false);
    auto& b = o.Add<Controller>();
    b.BulletBody = &body;
    b.collider = &box;
    b.Tail = &trail;
    b.Effect = &impact;
    b.Force = 150.0f;  // 60 m/s after the first step
    return b;
}

// The barrels (the gun's child "Barrel") turn a third of a round every 0.08 s, looped; the gun's
// aim plays the clip while it hits.
inline engine::ClipPlayer& AddBarrelSpin(engine::GameObject& gun) {
    auto spin = std::make_shared<engine::AnimationClip>(0.24f, true);
    engine::TransformTrack& track = spin->Track("Barrel");
    for (int k = 0; k <= 3; ++k) {
        const float step = static_cast<float>(k);
        track.RotationKey(0.08f * step, engine::Quat::Euler(0.0f, 0.0f, 120.0f * step));
    }
    return gun.Add<engine::ClipPlayer>(spin, false);
}

}  // namespace games::one
