/*
 * Keeps an agent's path state and hands planning and the per-frame walk to NavSubsystem, which
 * fills corners_, tail_ and next_ directly as a friend; disabling the agent drops its path.
 */
#include "engine/nav/NavAgent.h"

#include "engine/nav/NavSubsystem.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

void NavAgent::OnEnabled() {
    nav_ = &runtime().EnsureSubsystem<NavSubsystem>(runtime());
}

void NavAgent::OnDisabled() { ResetPath(); }

bool NavAgent::SetDestination(Vec3 target) {
    if (!isActiveAndEnabled() || !nav_) return false;
    return nav_->Plan(*this, target);
}

void NavAgent::ResetPath() {
    hasPath_ = false;
    arrived_ = false;
    corners_.clear();
    tail_.clear();
    next_ = 0;
}

float NavAgent::remainingDistance() const {
    if (!hasPath_ || next_ >= corners_.size()) return 0.0f;
    // With the next corner 2 away and 5 more behind it, this gives 7.
    return Distance(meshPosition_, corners_[next_]) + tail_[next_];
}

void NavAgent::OnFrame() {
    if (!hasPath_ || stopped_ || !nav_) return;
    nav_->Walk(*this, time().deltaTime);
}

}  // namespace engine
