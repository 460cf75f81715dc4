#pragma once
// An upright capsule that walks: Move() sweeps it through the world, sliding along walls and
// floors and never passing through them. It counts as a kinematic body for triggers and contacts.
//
// While disabled it is out of the world: setting the transform then simply places it.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum MoveFlags : uint32_t {
    kMovedFreely = 0,
    kHitSides = 1u << 0,
    kHitAbove = 1u << 1,
    kHitBelow = 1u << 2,
};

class CharacterController : public Collider {
public:
    CharacterController() : Collider(Shape::Controller) {}

    float radius() const { return radius_; }
    float height() const { return height_; }  // end to end
    void SetRadius(float r);
    void SetHeight(float h);
    // Floors steeper than this (degrees) are walls.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    // The gap kept between the capsule and what it touches.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float w) { skinWidth_ = w; }
    // Layers (bit i: layer i) whose solid colliders stop and push the capsule; the others it
    // walks through, as a walker a swarm flies into is not shoved along by it.
    uint32_t blockingLayers() const { return blockingLayers_; }
    void SetBlockingLayers(uint32_t mask) { blockingLayers_ = mask; }

    // Moves by `motion` (world units, not per second). Returns the MoveFlags of what it hit.
    uint32_t Move(Vec3 motion);
    bool isGrounded() const { return grounded_; }
    // What the last Move achieved, per second of the frame it ran in.
    Vec3 velocity() const { return velocity_; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.01f;
    uint32_t blockingLayers_ = 0xFFFFFFFFu;
    bool grounded_ = false;
    Vec3 velocity_;
};

}  // namespace engine
