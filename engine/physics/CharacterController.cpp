/*
 * Keeps the capsule's size above zero and turns each move into a sweep by the physics world,
 * remembering the grounding and speed that came of it.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void CharacterController::SetRadius(float r) {
    radius_ = std::max(r, 1e-3f);
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    height_ = std::max(h, 2e-3f);
    ShapeChanged();
}

uint32_t CharacterController::Move(Vec3 motion) {
    if (!isActiveAndEnabled() || !physicsWorld()) return kMovedFreely;
    const Vec3 before = transform().position();
    bool grounded = false;
    const uint32_t flags = physicsWorld()->MoveController(*this, motion, grounded);
    grounded_ = grounded;
    const float dt = time().deltaTime;
    // Uses the distance really covered: 0.1 units in a 0.02 s frame gives 5, and a zero-length
    // frame gives zero.
    velocity_ = dt > 0.0f ? (transform().position() - before) / dt : Vec3{};
    return flags;
}

}  // namespace engine
