/*
 * Answers ray queries and settings through the current runtime's physics world, and prepares
 * pooled objects ahead of use. With no runtime or physics subsystem, queries report a miss, no
 * hits or default gravity without making a world; setting gravity and reserving do make one,
 * because something has to hold the result.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
PhysicsWorld* CurrentWorld() {
    if (!Runtime::HasCurrent()) return nullptr;
    auto* s = Runtime::Current().FindSubsystem<PhysicsSubsystem>();
    return s ? &s->world() : nullptr;
}
}  // namespace

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    // From 10 above a level plane, a ray straight down gives 10 and true; straight up gives -10
    // and false. Starting on the plane also gives false.
    enter = -GetDistanceToPoint(ray.origin) / along;
    return enter > 0.0f;
}

bool Physics::CastRay(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, RayHit& hit, bool hitTriggers) {
    PhysicsWorld* w = CurrentWorld();
    return w && w->CastRay(origin, direction, maxDistance, mask, hit, hitTriggers);
}

int Physics::CastRayAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, std::vector<RayHit>& hits,
                        bool hitTriggers) {
    // Cleared before the world is looked up, so old hits do not survive when there is none.
    hits.clear();
    PhysicsWorld* w = CurrentWorld();
    return w ? w->CastRayAll(origin, direction, maxDistance, mask, hits, hitTriggers) : 0;
}

Vec3 Physics::gravity() {
    PhysicsWorld* w = CurrentWorld();
    return w ? w->gravity() : Vec3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(Vec3 g) {
    Runtime& rt = Runtime::Current();
    rt.EnsureSubsystem<PhysicsSubsystem>(rt).world().SetGravity(g);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = CurrentWorld()) w->Prepare(true);
}

GameObject& Physics::CreateSpare(Runtime& rt, const Template& t, Vec3 position, Quat rotation) {
    PhysicsWorld& w = rt.EnsureSubsystem<PhysicsSubsystem>(rt).world();
    // Marks the end of the attached lists: with 5 colliders listed, ReserveAttached starts at
    // index 5 and cuts the list back to 5, leaving the earlier ones for the scene's start.
    const PhysicsWorld::AttachedMark before = w.attachedSoFar();
    GameObject& o = rt.Create(
        [&t](GameObject& made) {
            t(made);
            made.SetActive(false);  // before the template's hooks could run
        },
        position, rotation);
    w.ReserveAttached(before);  // what the template attached, without walking its objects
    return o;
}

void Physics::Reserve(GameObject& object) {
    Runtime& rt = object.runtime();
    PhysicsWorld& w = rt.EnsureSubsystem<PhysicsSubsystem>(rt).world();
    for (const auto& comp : object.components()) {
        // Components that already have a slot or a spare are passed over, so a repeated call makes
        // nothing new.
        if (auto* c = As<Collider>(comp.get())) w.Reserve(*c);
        if (auto* b = As<Body>(comp.get())) w.Reserve(*b);
    }
    for (Transform* child : object.transform().children()) Reserve(child->gameObject());
}

}  // namespace engine
