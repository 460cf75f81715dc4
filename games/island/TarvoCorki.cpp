/*
 * Seats the rider, starts the ride and, when EndofRide is called, sets the rider down. Both moves
 * write the player's position directly, so the character controller is switched off around them.
 */
#include "games/island/TarvoCorki.h"

#include "engine/anim/AnimationController.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CharacterController.h"

namespace games::island {

void TarvoCorki::OnStart() {
    if (PlayerPoint) PlayerPoint->ReserveChildren(1);  // the rider sits there in play
}

void TarvoCorki::RideCorki() {
    Player->SetParent(PlayerPoint);
    PlayerController->SetEnabled(false);
    Player->SetLocalPosition({0.0f, 0.0f, 0.0f});
    PlayerController->SetEnabled(true);
    CorkiAnimator->SetTrigger("start");
}

void TarvoCorki::LandPlayer() {
    while (PlayerPoint->childCount() > 0) PlayerPoint->Child(0)->SetParent(nullptr);
    // By now the seat is empty, so the creature no longer carries the player along.
    PlayerController->SetEnabled(false);
    Player->SetPosition(PlayerLandingPoint->position());
    PlayerController->SetEnabled(true);
}

void corki_animation::EndofRide() { corki->LandPlayer(); }

}  // namespace games::island
