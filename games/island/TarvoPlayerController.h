#pragma once
// The explorer rig: walks where the player looks with a constant fall, points the goal arrow at
// the current goal, and picks up keys, the day's chest and diamonds. Keys count for the whole run
// of the app, on every island.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Shared.h"
#include "vr/PLC.h"

namespace engine {
class AudioListener;
class CharacterController;
class Runtime;
class Transform;
}  // namespace engine

namespace games::island {

class TarvoPlayerController : public vr::PLC {
public:
    static constexpr int32_t kChestPay = 50;

    static inline engine::Shared<int32_t> Keys{0};
    bool AllowMove = false;
    engine::CharacterController* characterController = nullptr;
    bool Gravity = true;
    float Speed = 10.0f;
    float IndicatorGap = 10.0f;
    engine::Transform* LookCam = nullptr;
    engine::Transform* CamRotation = nullptr;
    engine::Transform* Indicator = nullptr;
    std::vector<engine::Transform*> Missions;  // the last one is the chest
    engine::AudioListener* Audio_Listener = nullptr;
    int32_t MissionIndex = 0;

    // The day's chest key: the short date (month/day/year) of the moment + "_chest".
    static std::string ChestKey(engine::Runtime& rt);

    void AllowIndicator();

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
};

}  // namespace games::island
