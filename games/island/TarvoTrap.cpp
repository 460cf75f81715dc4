/*
 * Handles contacts and calls for the ground pieces. The trap works with two flags: AllowTrap bars
 * a new springing until CloseTrap has run, and TrapPower is the single kill each springing
 * carries. The door has no count of its own but reads the keys shared through
 * TarvoPlayerController.
 */
#include "games/island/TarvoTrap.h"

#include <cassert>

#include "engine/anim/AnimationController.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "games/island/TarvoEnemy.h"
#include "games/island/TarvoPlayerController.h"

namespace games::island {

// Calls made while the trap is still open are dropped, so one CloseTrap is pending at a time.
void TarvoTrap::PlayTrap() {
    if (!AllowTrap) return;
    AllowTrap = false;
    TrapPower = true;
    if (auto* anim = gameObject().Get<engine::AnimationController>()) anim->SetTrigger("Trap");
    if (TrapCollider) TrapCollider->SetEnabled(true);
    CallLater(&TarvoTrap::CloseTrap, TrapActiveTime);
}

void TarvoTrap::CloseTrap() {
    if (TrapCollider) TrapCollider->SetEnabled(false);
    AllowTrap = true;
}

void TarvoTrap::OnTriggerEntered(engine::Collider& other) {
    // Other tags don't spend the kill; a second enemy in the same springing passes unharmed.
    if (!other.gameObject().CompareTag("enemy") || !TrapPower) return;
    TrapPower = false;
    if (auto* enemy = other.gameObject().GetInParent<TarvoEnemy>()) enemy->Die();
}

void SwitchController::OnTriggerEntered(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (engine::Transform* plate = transform().Child(0)) plate->SetLocalPosition({0.0f, 0.1f, 0.0f});
    // Runs on each entry of the player; leaving only raises the plate.
    Invoke(OnPressed);
}

void SwitchController::OnTriggerLeft(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (engine::Transform* plate = transform().Child(0)) plate->SetLocalPosition({0.0f, 0.4f, 0.0f});
}

void TarvoTeleporter::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.CompareTag("Player") || !Location) return;
    auto* controller = o.Get<engine::CharacterController>();
    // The controller stays off while the position is written. The player's rotation is kept.
    if (controller) controller->SetEnabled(false);
    o.transform().SetPosition(Location->position());
    if (controller) controller->SetEnabled(true);
}

void DoorController::DoorExecution() {
    assert(animator && "a door needs its animation controller");
    // With KeyRequired 2, one key sends "key" and two or more send "open". The keys aren't used
    // up.
    animator->SetTrigger(*TarvoPlayerController::Keys < KeyRequired ? "key" : "open");
}

void TurnOff::Off() { gameObject().SetActive(false); }

}  // namespace games::island
