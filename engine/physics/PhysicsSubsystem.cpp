/*
 * Owns the physics world and passes the runtime's steps and scene changes on to it.
 */
#include "engine/physics/PhysicsSubsystem.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

PhysicsSubsystem::PhysicsSubsystem(Runtime& runtime) : world_(std::make_unique<PhysicsWorld>(runtime)) {}
PhysicsSubsystem::~PhysicsSubsystem() = default;

void PhysicsSubsystem::PhysicsStep(Runtime&, float step) { world_->Step(step); }

void PhysicsSubsystem::SceneActivated(Runtime&, int) {
    // Reserving comes first, as warming runs the spare Bullet objects through the world and they
    // must exist by then.
    world_->ReserveAttached();
    world_->WarmSpares();
    world_->WarmRays();
}

void PhysicsSubsystem::SceneUnloading(Runtime&, int sceneId) { world_->SceneUnloading(sceneId); }

}  // namespace engine
