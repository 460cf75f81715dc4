#pragma once
// The world behind the physics components: its bodies and colliders, the step, the touching
// pairs and the queries. Engine code talks to it; games use the components and Physics.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/Physics.h"

namespace engine {

class Body;
class CharacterController;
class Collider;
class Runtime;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Components come and go -------------------------------------------------------------
    void AddCollider(Collider& c);
    // tellLeft: the triggers it was inside hear it leave.
    void RemoveCollider(Collider& c, bool tellLeft = true);
    void ColliderChanged(Collider& c);
    void AddBody(Body& b);
    void RemoveBody(Body& b);
    void BodyChanged(Body& b);
    // A force or a move is waiting for the next step.
    void BodyPushed();
    // A component not yet switched on: its Bullet shape and body are made now, kept for its start.
    void Reserve(Collider& c);
    void Reserve(Body& b);
    // A component just attached, and one going: the scene's start reserves room for those
    // attached since the last start that are off by then, without walking the whole scene.
    void Attached(Collider& c);
    void Attached(Body& b);
    void Detached(Collider& c);
    void Detached(Body& b);
    struct AttachedMark {
        std::size_t colliders, bodies;
    };
    AttachedMark attachedSoFar() const;
    // Reserves those attached after the mark (all of them by default) and forgets them.
    void ReserveAttached(AttachedMark since = {});
    // Room in Bullet for every spare at once: all go into the world and out again, so their
    // proxies, tree nodes and the world's lists come back from kept memory when they come out.
    void WarmSpares();
    // Bullet makes the broadphase's ray stack on the first ray: one is cast with the scene, so
    // the first ray of play (an aim, a walker finding the floor) takes nothing from the heap.
    void WarmRays();
    // A component going for good: what it kept while switched off is freed.
    void ForgetSpare(Collider& c);
    void ForgetSpare(Body& b);

    // --- The step -------------------------------------------------------------------------
    // Makes what was added or changed, then (when asked) catches up with moved transforms.
    void Prepare(bool syncPoses);
    void Step(float step);
    // The scene's colliders leave without a word; kept colliders inside its triggers hear "left".
    // The physics world is then made afresh with only what was kept.
    void SceneUnloading(int sceneId);

    // --- Queries ------------------------------------------------------------------------------
    bool CastRay(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, RayHit& hit, bool hitTriggers);
    int CastRayAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, std::vector<RayHit>& hits,
                   bool hitTriggers);
    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 g);
    // The top of the static ground straight below `from`, searching `depth` down.
    bool StaticGroundBelow(Vec3 from, float depth, float& height);
    // Static, solid, enabled colliders: what a navigation mesh is baked from.
    void CollectStaticColliders(std::vector<Collider*>& out);
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    // --- Bodies -------------------------------------------------------------------------------
    Vec3 Velocity(const Body& b) const;
    void SetVelocity(Body& b, Vec3 v);
    Vec3 AngularVelocity(const Body& b) const;
    void SetAngularVelocity(Body& b, Vec3 w);
    void ApplyImpulse(Body& b, Vec3 impulse);
    bool IsSleeping(const Body& b) const;
    void WakeUp(Body& b);
    Body* AttachedBody(const Collider& c);

    // --- Walking ------------------------------------------------------------------------------
    uint32_t MoveController(CharacterController& cc, Vec3 motion, bool& grounded);

    struct Impl;

private:
    Vec3 gravity_{0.0f, -9.81f, 0.0f};  // before impl_: the world is made with it
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
