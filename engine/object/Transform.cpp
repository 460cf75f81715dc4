/*
 * Derives world position, rotation and scale from local values, and only when they are read. The
 * local setters store a value and call Invalidate, which marks this transform and those below it
 * dirty; readers call Refresh, which brings the parents up to date first. World setters convert
 * through the parent and end in the local ones. The caches rest on one rule: below a dirty
 * transform everything is dirty, so any code that changes a local value or the parent must call
 * Invalidate.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void Transform::Invalidate() {
    ++changeCount_;
    // Set before the early return and kept apart from dirty_, because Refresh clears only dirty_
    // and leaves the matrix stale until localToWorld rebuilds it.
    matrixDirty_ = true;
    if (dirty_) return;  // children of a dirty transform are dirty already
    dirty_ = true;
    for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->TransformMoved();
    for (Transform* c : children_) c->Invalidate();
}

void Transform::AddWatcher(TransformWatcher& w) {
    // Unlinking first makes a second add harmless; linking a watcher twice would turn the chain
    // into a loop.
    RemoveWatcher(w);
    w.nextWatcher_ = watchers_;
    watchers_ = &w;
}

void Transform::RemoveWatcher(TransformWatcher& w) {
    for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
        if (*at == &w) {
            *at = w.nextWatcher_;
            w.nextWatcher_ = nullptr;
            return;
        }
}

void Transform::Refresh() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->Refresh();
        const Vec3 ps = parent_->worldScale_;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // With an unrotated parent at x = 10 and scale 2, a local x of 1 lands at 10 + 2 * 1 = 12.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Scale(ps, localPosition_);
        // Scales multiply axis by axis and ignore rotation, so a rotated child of an unevenly
        // scaled parent gets no skew.
        worldScale_ = Scale(ps, localScale_);
    } else {
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(Quat q) {
    localRotation_ = Normalize(q);
    Invalidate();
}
void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    Invalidate();
}

Vec3 Transform::position() const {
    Refresh();
    return worldPosition_;
}
Quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

void Transform::SetPosition(Vec3 p) {
    if (!parent_) return SetLocalPosition(p);
    SetLocalPosition(parent_->InverseTransformPoint(p));
}

void Transform::SetRotation(Quat q) {
    if (!parent_) return SetLocalRotation(q);
    SetLocalRotation(Inverse(parent_->rotation()) * q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Refresh();
    return worldPosition_ + worldRotation_ * Scale(worldScale_, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Refresh();
    Vec3 v = Inverse(worldRotation_) * (world - worldPosition_);
    // An axis scaled to zero has no inverse; it gives 0 rather than an infinity that would spread
    // into local positions.
    auto div = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
    return {div(v.x, worldScale_.x), div(v.y, worldScale_.y), div(v.z, worldScale_.z)};
}

const Mat4& Transform::localToWorld() const {
    Refresh();
    if (matrixDirty_) {
        matrix_ = Mat4::TRS(worldPosition_, worldRotation_, worldScale_);
        matrixDirty_ = false;
    }
    return matrix_;
}

void Transform::LookAt(Vec3 target, Vec3 up) {
    Vec3 dir = target - position();
    if (dir.EqualsZero()) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Translate(Vec3 delta, Space space) {
    // The delta is rotated but not scaled, so its length is in world units in both spaces.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

Transform* Transform::Child(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    const auto at = std::find(s.begin(), s.end(), this);
    index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (at - s.begin() == index) return;
    s.erase(at);
    // The index is the final place, counted after the erase: moving A to 2 in A B C D leaves B C
    // D, then gives B C A D.
    s.insert(s.begin() + index, this);
    Invalidate();  // the order places UI elements: their watchers hear of it as of a move
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachFromParent() {
    // Leaves the cached world values as they were, so the caller has to invalidate them.
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a loop
    // World values and the active state are read while the old parent still applies; after the
    // detach they could not be recovered.
    Vec3 p = position();
    Quat q = rotation();
    Vec3 s = lossyScale();
    Transform* old = parent_;
    bool wasActive = owner_->IsActiveInTree();
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    // Needed even when the local values stay, since the same numbers under another parent mean
    // another place. It also keeps the dirty rule when the new parent is itself dirty.
    Invalidate();
    if (keepWorld) {
        SetPosition(p);
        SetRotation(q);
        if (newParent) {
            Vec3 ps = newParent->lossyScale();
            auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            // A world scale of 2 under a parent of scale 4 becomes a local 0.5; an axis the parent
            // flattens to zero becomes 0.
            SetLocalScale({div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)});
        } else {
            SetLocalScale(s);
        }
    }
    // Comes last, so the runtime sees the finished tree and can compare it with the old parent and
    // active state.
    owner_->runtime().Reparented(*owner_, old, wasActive);
}

}  // namespace engine
