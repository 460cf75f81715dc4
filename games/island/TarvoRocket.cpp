/*
 * Steps a rocket each frame toward an aim point worked out anew from its own and its target's
 * position, until it is within kHit. Arrived then explodes it and settles the outcome for the
 * target or the boat. Explode halts the flight and schedules Finish, which puts the object away
 * with its flight state restored for the next launch.
 */
#include "games/island/TarvoRocket.h"

#include <cassert>

#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "games/island/TarvoBoat.h"
#include "games/island/TarvoDiamond.h"

namespace games::island {

// Looked up on first use and kept; while none is found, each call searches again.
engine::MeshRenderer* TarvoRocket::Body() {
    if (!body_) body_ = gameObject().GetInChildren<engine::MeshRenderer>(true);
    return body_;
}

void TarvoRocket::OnFrame() {
    if (*ForceStop) gameObject().SetActive(false);
    if (!AllowMove) return;
    assert(Target && "a rocket in flight needs a target");
    engine::Transform& t = transform();
    const engine::Vec3 p = t.position(), target = Target->position();
    const float d = engine::Distance(target, p);
    // Halfway across, a third of the distance left above the target: the arc climbs, then falls.
    const engine::Vec3 aim{(target.x + p.x) * 0.5f, target.y + d / 3.0f, (target.z + p.z) * 0.5f};
    // From x 0 to a target at x 30, both at height 0, d is 30 and the aim is x 15, height 10.
    const engine::Vec3 next = engine::MoveTowards(p, aim, Speed * time().deltaTime);
    // Half the step is taken, so Speed 10 gives at most 5 units a second; the full step is the
    // point to face.
    t.SetPosition(p + (next - p) * 0.5f);
    t.LookAt(next);
    if (engine::Distance(t.position(), target) < kHit) Arrived();
}

void TarvoRocket::Arrived() {
    Explode();
    if (Player) {
        engine::GameObject& hit = Target->gameObject();
        if (auto* rocket = hit.Get<TarvoRocket>()) {
            // Explode, not Arrived: the intercepted rocket blows up without its own effect on the
            // boat.
            rocket->Explode();
        } else if (auto* diamond = hit.Get<TarvoDiamond>()) {
            diamond->CrashDiamond();
        }
        return;
    }
    // Only a player aboard is thrown off: toggling the boat would board one standing ashore.
    if (Boat && Boat->OnBoat) Boat->Boat();
    if (OtherCollider) OtherCollider->SetEnabled(false);
    if (EnemyBoat) EnemyBoat->War = false;
    if (Boat) Boat->Fire = false;
}

void TarvoRocket::Explode() {
    // Keeps OnFrame from arriving a second time while the explosion runs.
    AllowMove = false;
    if (engine::MeshRenderer* r = Body()) r->SetEnabled(false);
    if (Explotion) Explotion->SetActive(true);
    if (Audio) Audio->Play();
    CallLater(&TarvoRocket::Finish, kExplosionTime);
}

void TarvoRocket::Finish() {
    AllowMove = true;
    if (engine::MeshRenderer* r = Body()) r->SetEnabled(true);
    if (Explotion) Explotion->SetActive(false);
    gameObject().SetActive(false);
}

}  // namespace games::island
