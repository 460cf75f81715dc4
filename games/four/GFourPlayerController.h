#pragma once
// Game Four's car: a rig (on vr::PLC) inside a car that its animation controller carries round
// the picked lap, with the engine's hum while it rides.
#include "vr/PLC.h"

namespace engine {
class AnimationController;
class AudioSource;
}  // namespace engine

namespace games::four {

class GFourPlayerController : public vr::PLC {
public:
    // The integer "lap" picks a lap clip and starts it; the trigger "end" brings the car to rest.
    static constexpr const char* kLap = "lap";
    static constexpr const char* kEnd = "end";
    // The value of "lap" while the car stands: no lap clip answers to it.
    static constexpr int kAtRest = -1;

    engine::AnimationController* Car_Animator = nullptr;
    engine::AudioSource* CarSound = nullptr;  // the engine, switched by enabling the source
    bool IsSound = true;

    void StartCar(int index);
    void StopCar();
    // Bound to the end of each lap clip.
    void Restart();

    void OnStart() override;
};

}  // namespace games::four
