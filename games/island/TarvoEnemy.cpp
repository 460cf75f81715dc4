/*
 * Drives a creature through idling, walking and death, with State deciding what a frame does. The
 * dead state matches neither branch of OnFrame, so the creature does nothing there until the
 * delayed ResetEnemy makes it idle again in the next area.
 */
#include "games/island/TarvoEnemy.h"

#include "engine/anim/AnimationController.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"

namespace games::island {

void TarvoEnemy::SetAnimation(int32_t state) {
    if (EnemyAnimator) EnemyAnimator->SetInteger("state", state);
}

void TarvoEnemy::OnStart() {
    IdleTime = random().Range(3.0f, 5.0f);
    SetAnimation(kIdle);
    if (Agent) Agent->SetStopped(true);
    State = kIdle;
}

void TarvoEnemy::OnFrame() {
    if (State == kIdle) {
        IdleTime -= time().deltaTime;
        if (IdleTime >= 0.0f) return;
        // The current area must exist and needs at least one child to choose from.
        engine::Transform* area = SpawnPoints[static_cast<std::size_t>(SpawnIndex)];
        engine::Transform* spot = area->Child(random().Range(0, area->childCount()));
        if (Agent && spot) Agent->SetDestination(spot->position());
        SetAnimation(kWalk);
        State = kWalk;
        if (Agent) {
            Agent->SetStopped(false);
            Agent->SetSpeed(WalkSpeed);
        }
    } else if (State == kWalk) {
        // Without an agent there is no distance to wait for, so the walk ends on the next frame.
        if (Agent && Agent->remainingDistance() >= kArrived) return;
        log().Debug("===========here============");
        if (Agent) Agent->SetStopped(true);
        State = kIdle;
        IdleTime = random().Range(3.0f, 5.0f);
        SetAnimation(kIdle);
    }
}

void TarvoEnemy::Die() {
    State = kDead;
    SetAnimation(kDead);
    if (Agent) Agent->SetStopped(true);
    // Stays off from death until ResetEnemy has moved the creature away.
    if (TrapTrigger) TrapTrigger->SetEnabled(false);
    CallLater(&TarvoEnemy::ResetEnemy, kResetDelay);
}

void TarvoEnemy::ResetEnemy() {
    IdleTime = random().Range(3.0f, 5.0f);
    SetAnimation(kIdle);
    State = kIdle;
    SpawnIndex += 1;
    // Wraps round to the first area: with three areas the index runs 0, 1, 2, 0.
    if (SpawnIndex == static_cast<int32_t>(SpawnPoints.size())) SpawnIndex = 0;
    // The agent is off while the transform is written directly, so that it does not steer from the
    // old place during the jump.
    if (Agent) Agent->SetEnabled(false);
    if (Key) {
        Key->gameObject().SetActive(true);
        // Must come before the creature is moved, as its transform still holds the place of death
        // here.
        Key->SetPosition(transform().position());
    }
    const engine::Transform* area = SpawnPoints[static_cast<std::size_t>(SpawnIndex)];
    transform().SetPositionAndRotation(area->position(), area->rotation());
    if (Agent) Agent->SetEnabled(true);
    if (TrapTrigger) TrapTrigger->SetEnabled(true);
}

}  // namespace games::island
