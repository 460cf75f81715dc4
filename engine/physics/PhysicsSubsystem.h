#pragma once
// Joins the physics world to the frame: steps it, reports what touched, and replaces it with a
// fresh one when the scene changes. Made on first use by a collider or body.
#include <memory>

#include "engine/runtime/Subsystem.h"

namespace engine {

class PhysicsWorld;

class PhysicsSubsystem : public Subsystem {
public:
    explicit PhysicsSubsystem(Runtime& runtime);
    ~PhysicsSubsystem() override;

    PhysicsWorld& world() { return *world_; }

    void PhysicsStep(Runtime& runtime, float step) override;
    void SceneUnloading(Runtime& runtime, int sceneId) override;
    // Every collider and body of the scene switched off at its start is kept ready in the world,
    // shape and all, so switching it on in play makes nothing.
    void SceneActivated(Runtime& runtime, int sceneId) override;

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
