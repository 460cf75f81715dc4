#pragma once
// Makes an object move under physics: its colliders and those of its children (down to the next
// body) move with it. A kinematic body moves only when told to, and pushes others as it goes.
//
// The body follows its transform when code moves the object (checked each step), and the
// transform follows the body after each step.
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {

class PhysicsWorld;
struct BodySlot;

enum class ForceMode {
    Force,    // over the next physics step: gains force * step / mass of speed
    Impulse,  // at once: gains impulse / mass of speed
};

class Body : public Behaviour {
public:
    float mass() const { return mass_; }
    void SetMass(float kg);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool on);
    // Velocity lost per second as a fraction, 0 to 1 (air resistance).
    float drag() const { return drag_; }
    void SetDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    // Keeps the body upright: contacts and torques no longer turn it.
    bool lockRotation() const { return lockRotation_; }
    void SetLockRotation(bool on);

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    void SetVelocityZero();

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Puts the body here during the next physics step, touching what it meets on the way in.
    void MoveTo(Vec3 position);
    void MoveTo(Vec3 position, Quat rotation);

    bool isSleeping() const;
    void WakeUp();

    void OnAttached() override;  // the world exists with the scene, to keep room for it
    void OnEnabled() override;
    void OnDisabled() override;
    ~Body() override;

private:
    friend class PhysicsWorld;
    void Changed();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool lockRotation_ = false;

    // Held here until the world has made the body, then handed over.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    Vec3 force_;
    bool hasMove_ = false;
    bool moveRotates_ = false;
    Vec3 movePosition_;
    Quat moveRotation_;

    PhysicsWorld* world_ = nullptr;
    BodySlot* slot_ = nullptr;
    BodySlot* spare_ = nullptr;  // while switched off: its Bullet body, kept for its return
};

}  // namespace engine
