#pragma once
// The ride creature: it seats the explorer, carries them along its ride clip and sets them down
// at the landing place when the clip's end event fires.
#include "engine/object/Behaviour.h"

namespace engine {
class AnimationController;
class CharacterController;
class Transform;
}  // namespace engine

namespace games::island {

class TarvoCorki : public engine::Behaviour {
public:
    engine::Transform* Player = nullptr;
    engine::CharacterController* PlayerController = nullptr;
    engine::Transform* PlayerPoint = nullptr;  // the seat
    engine::AnimationController* CorkiAnimator = nullptr;  // the ride on the trigger "start"
    engine::Transform* PlayerLandingPoint = nullptr;

    void OnStart() override;
    void RideCorki();
    void LandPlayer();
};

// On the creature's animated body: the end of the ride clip calls EndofRide.
class corki_animation : public engine::Behaviour {
public:
    TarvoCorki* corki = nullptr;

    void EndofRide();
};

}  // namespace games::island
