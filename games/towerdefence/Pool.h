#pragma once
// The set's pools: every bullet, shell, effect and unit is made when the scene is built and only
// switched on and off in play. A unit "destroyed" goes back to its pool; a `Mark` taken on it
// before then no longer finds it, even once the pool hands the same object out again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"

namespace games::towerdefence {

// On every pooled object: its lifetime and how many times it has gone back to the pool.
class PoolItem : public engine::Behaviour {
public:
    // Back to the pool after `seconds` (0: at the end of this frame). An earlier time wins.
    void ReleaseAfter(float seconds);
    void Release() { ReleaseAfter(0.0f); }
    bool releasing() const { return remaining_ >= 0.0f; }
    uint32_t life() const { return life_; }
    // Keeps the object where `t` is while t's object stays out (an effect on what it hit).
    void Follow(engine::Transform* t, engine::Vec3 offset);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    float remaining_ = -1.0f;
    uint32_t life_ = 0;
    engine::Transform* follow_ = nullptr;
    PoolItem* followItem_ = nullptr;
    uint32_t followLife_ = 0;
    engine::Vec3 offset_;
};

// Something aimed at: a transform, and the life it had when it was picked. Objects that are not
// pooled (castles, towers, the player's tank) exist while they are switched on.
class Mark {
public:
    Mark() = default;
    explicit Mark(engine::Transform* t) { Set(t); }
    void Set(engine::Transform* t);
    void Clear() { t_ = nullptr; }
    // Null once the object went back to its pool or was switched off.
    engine::Transform* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool Is(const engine::GameObject& o) const { return Get() == &o.transform(); }

private:
    engine::Transform* t_ = nullptr;
    PoolItem* item_ = nullptr;
    uint32_t life_ = 0;
};

// A fixed set of objects built from one template when the scene is built, named name1, name2, ...
// Each carries a PoolItem, added ahead of what the template adds.
class Pool {
public:
    Pool() = default;
    Pool(engine::Runtime& rt, const engine::Template& t, int size, const std::string& name);
    // A free object switched on at a place, or null when all are out (the shot or effect is
    // skipped rather than anything made during play).
    engine::GameObject* Take(engine::Vec3 position, engine::Quat rotation);
    int size() const { return static_cast<int>(items_.size()); }
    int out() const;
    engine::GameObject& at(int i) const { return *items_[static_cast<std::size_t>(i)]; }

private:
    std::vector<engine::GameObject*> items_;
    std::size_t next_ = 0;
};

// Takes an effect from `pool` at a place with its up axis along `up`, back after `seconds`.
engine::GameObject* Effect(Pool* pool, engine::Vec3 at, engine::Vec3 up, float seconds);

}  // namespace games::towerdefence
