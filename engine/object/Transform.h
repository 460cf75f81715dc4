#pragma once
// Where an object is: local position, rotation and scale under its parent. World values are
// derived on demand and cached until this transform or one of its parents moves.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Something that keeps a copy of where an object is (a draw list): told once each time the
// transform, or a parent of it, moves after its world values were last read, so the copy is
// brought up to date for what moved only. Watchers chain through the transform; no allocation.
class TransformWatcher {
public:
    virtual void TransformMoved() = 0;

protected:
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* nextWatcher_ = nullptr;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetPositionAndRotation(Vec3 p, Quat q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return Inverse(rotation()) * world; }
    const Mat4& localToWorld() const;

    // Points +z at the target, +y as near the up hint as it can; a zero direction changes nothing.
    void LookAt(Vec3 target, Vec3 up = Vec3::Up());
    void LookAt(const Transform& target, Vec3 up = Vec3::Up()) { LookAt(target.position(), up); }
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void Translate(Vec3 delta, Space space = Space::Self);

    Transform* parent() const { return parent_; }
    // keepWorld: the object stays where it is in the world; otherwise its local values stay.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for `more` children to come (a seat a rider takes in play), so taking them allocates nothing.
    void ReserveChildren(std::size_t more) { children_.reserve(children_.size() + more); }
    Transform* Child(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void SetSiblingIndex(int index);
    Transform& Root();
    bool IsChildOf(const Transform& other) const;  // itself counts

    // Grows with every change to any transform: what mirrors poses skips its scan while it stands.
    static uint64_t changeCount() { return changeCount_; }

    // The watcher must read the world values (position(), localToWorld()) after each call to
    // hear of the next move. Removing one that was never added does nothing.
    void AddWatcher(TransformWatcher& w);
    void RemoveWatcher(TransformWatcher& w);

private:
    friend class GameObject;
    friend class Runtime;
    void Invalidate();
    void Refresh() const;
    void DetachFromParent();

    static inline uint64_t changeCount_ = 0;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformWatcher* watchers_ = nullptr;
    Vec3 localPosition_;
    Quat localRotation_ = Quat::Identity();
    Vec3 localScale_{1.0f, 1.0f, 1.0f};

    mutable bool dirty_ = true;
    mutable bool matrixDirty_ = true;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_{1.0f, 1.0f, 1.0f};
    mutable Mat4 matrix_;
};

}  // namespace engine
