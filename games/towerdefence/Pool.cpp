/*
 * Reuses a fixed set of objects instead of creating them in play. Take enables a spare, PoolItem
 * counts down and disables it again, and being inactive is what marks it as free. Each disabling
 * raises the item's life number, which lets Mark and Follow tell the object they were given from
 * its later reuse.
 */
#include "games/towerdefence/Pool.h"

#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

namespace games::towerdefence {

using engine::Vec3;

namespace {

engine::Template Pooled(const engine::Template& t) {
    return [t](engine::GameObject& o) {
        // Added before the template runs, so the template's own parts can already find it.
        o.Add<PoolItem>();
        t(o);
    };
}

}  // namespace

void PoolItem::ReleaseAfter(float seconds) {
    if (seconds < 0.0f) seconds = 0.0f;
    // The shorter wait wins: with 3 seconds left, a call for 5 changes nothing and a call for 0
    // ends it in the next late frame.
    if (!releasing() || seconds < remaining_) remaining_ = seconds;
}

void PoolItem::Follow(engine::Transform* t, Vec3 offset) {
    follow_ = t;
    followItem_ = t ? t->gameObject().GetInParent<PoolItem>() : nullptr;
    followLife_ = followItem_ ? followItem_->life() : 0;
    offset_ = offset;
}

void PoolItem::OnEnabled() {
    remaining_ = -1.0f;
    follow_ = nullptr;
}

void PoolItem::OnDisabled() { ++life_; }

void PoolItem::OnLateFrame() {
    if (follow_) {
        // If the followed item was released and taken again, it is active but its life differs, so
        // the effect stays put instead of jumping to the new place.
        const bool there = follow_->gameObject().IsActiveInTree() && (!followItem_ || followItem_->life() == followLife_);
        if (there) transform().SetPosition(follow_->position() + offset_);
        else follow_ = nullptr;
    }
    if (!releasing()) return;
    remaining_ -= time().deltaTime;
    if (remaining_ <= 0.0f) gameObject().SetActive(false);
}

void Mark::Set(engine::Transform* t) {
    t_ = t;
    item_ = t ? t->gameObject().GetInParent<PoolItem>() : nullptr;
    life_ = item_ ? item_->life() : 0;
}

engine::Transform* Mark::Get() const {
    if (!t_ || !t_->gameObject().IsActiveInTree()) return nullptr;
    // An item waiting for its release counts as gone although it is still visible.
    if (item_ && (item_->life() != life_ || item_->releasing())) return nullptr;
    return t_;
}

Pool::Pool(engine::Runtime& rt, const engine::Template& t, int size, const std::string& name) {
    const engine::Template pooled = Pooled(t);
    items_.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        engine::GameObject& o = engine::Physics::CreateSpare(rt, pooled, {0.0f, -50.0f, 0.0f}, engine::Quat::Identity());
        o.SetName(name + std::to_string(i + 1));
        items_.push_back(&o);
    }
}

engine::GameObject* Pool::Take(Vec3 position, engine::Quat rotation) {
    for (std::size_t k = 0; k < items_.size(); ++k) {
        // The search starts after the last one taken: with 3 items and next_ at 2 it tries 2, 0,
        // 1. An empty pool skips the loop, so there is no modulo by zero.
        const std::size_t i = (next_ + k) % items_.size();
        engine::GameObject* o = items_[i];
        if (o->IsActive()) continue;
        next_ = (i + 1) % items_.size();
        // Placed before enabling, since the bullets' OnEnabled records the position as their
        // starting point.
        o->transform().SetPositionAndRotation(position, rotation);
        o->SetActive(true);
        return o;
    }
    return nullptr;
}

int Pool::out() const {
    int n = 0;
    for (const engine::GameObject* o : items_) n += o->IsActive() ? 1 : 0;
    return n;
}

engine::GameObject* Effect(Pool* pool, Vec3 at, Vec3 up, float seconds) {
    if (!pool) return nullptr;
    const engine::Quat rotation = up.EqualsZero() ? engine::Quat::Identity() : engine::Quat::FromToRotation(Vec3::Up(), up);
    engine::GameObject* e = pool->Take(at, rotation);
    if (e) e->GetInParent<PoolItem>()->ReleaseAfter(seconds);
    return e;
}

}  // namespace games::towerdefence
