/*
 * Passes a component's settings, pushes and moves on to the physics world. Each settings setter
 * stores its value first, then Changed has the world rebuild the Bullet body from these fields
 * before its next step or query. Forces and moves wait in their fields until a step uses and
 * clears them; velocities go straight to the world, or stay here while there is none.
 */
#include "engine/physics/Body.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void Body::OnAttached() {
    world_ = &runtime().EnsureSubsystem<PhysicsSubsystem>(runtime()).world();
    world_->Attached(*this);
}

void Body::OnEnabled() {
    world_ = &runtime().EnsureSubsystem<PhysicsSubsystem>(runtime()).world();
    world_->AddBody(*this);
}

void Body::OnDisabled() {
    if (world_) world_->RemoveBody(*this);
}

Body::~Body() {
    // RemoveBody parks the slot in spare_, so the next line has to come after it to free the
    // Bullet body.
    if (world_ && slot_) world_->RemoveBody(*this);
    if (world_ && spare_) world_->ForgetSpare(*this);
    if (world_) world_->Detached(*this);
}

void Body::Changed() {
    if (world_ && slot_) world_->BodyChanged(*this);
}

void Body::SetMass(float kg) {
    // The floor keeps divisions by mass finite: 0 or -5 is stored as 0.0001.
    mass_ = std::max(kg, 1e-4f);
    Changed();
}

void Body::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    Changed();
}

void Body::SetKinematic(bool on) {
    if (kinematic_ == on) return;
    if (on) {
        velocity_ = {};
        angularVelocity_ = {};
    }
    kinematic_ = on;
    Changed();
}

void Body::SetDrag(float d) {
    drag_ = std::clamp(d, 0.0f, 1.0f);
    Changed();
}

void Body::SetAngularDrag(float d) {
    angularDrag_ = std::clamp(d, 0.0f, 1.0f);
    Changed();
}

void Body::SetLockRotation(bool on) {
    if (lockRotation_ == on) return;
    lockRotation_ = on;
    // Locking stops contacts and torques from adding spin, but spin the body already has must be
    // cleared here.
    if (on) SetAngularVelocity({});
    Changed();
}

Vec3 Body::velocity() const { return world_ ? world_->Velocity(*this) : velocity_; }
void Body::SetVelocity(Vec3 v) {
    if (world_)
        world_->SetVelocity(*this, v);
    else
        velocity_ = v;
}

Vec3 Body::angularVelocity() const { return world_ ? world_->AngularVelocity(*this) : angularVelocity_; }
void Body::SetAngularVelocity(Vec3 w) {
    if (world_)
        world_->SetAngularVelocity(*this, w);
    else
        angularVelocity_ = w;
}

void Body::SetVelocityZero() {
    SetVelocity({});
    SetAngularVelocity({});
}

void Body::AddForce(Vec3 force, ForceMode mode) {
    if (kinematic_) return;
    if (mode == ForceMode::Force) {
        force_ += force;
        // A world at rest skips its step, and the force would sit unused without this mark.
        if (world_) world_->BodyPushed();
        return;
    }
    if (world_)
        world_->ApplyImpulse(*this, force);
    else
        velocity_ += force / mass_;
}

void Body::MoveTo(Vec3 position) {
    if (world_) world_->BodyPushed();
    hasMove_ = true;
    // The last call before a step wins, so this also drops a rotation asked for by an earlier
    // MoveTo.
    moveRotates_ = false;
    movePosition_ = position;
}

void Body::MoveTo(Vec3 position, Quat rotation) {
    if (world_) world_->BodyPushed();
    hasMove_ = true;
    moveRotates_ = true;
    movePosition_ = position;
    moveRotation_ = Normalize(rotation);
}

bool Body::isSleeping() const { return world_ && world_->IsSleeping(*this); }

void Body::WakeUp() {
    if (world_) world_->WakeUp(*this);
}

}  // namespace engine
