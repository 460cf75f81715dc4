#include "games/four/GFourPlayerController.h"

#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Runtime.h"

namespace games::four {

void GFourPlayerController::OnStart() {
    InitializeVrCam();
    IsSound = GetSoundSetting();
}

void GFourPlayerController::StartCar(int index) {
    if (Car_Animator) Car_Animator->SetInteger(kLap, index);
    if (IsSound && CarSound) {
        CarSound->SetEnabled(true);
        CarSound->Play();
    }
}

void GFourPlayerController::StopCar() {
    if (Car_Animator) {
        Car_Animator->SetTrigger(kEnd);
        // The controller keeps its parameters while the car is hidden: left at the lap, the
        // lap's own transition would take the car straight out again after "end".
        Car_Animator->SetInteger(kLap, kAtRest);
    }
    if (IsSound && CarSound) CarSound->SetEnabled(false);
}

void GFourPlayerController::Restart() { log().Debug("Restart"); }

}  // namespace games::four
