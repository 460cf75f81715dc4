#pragma once
// Brings the gem back to where it stood when the scene started, every 30 to 100 seconds (drawn
// afresh each time), in every state of the game. What moves it from there is the scene's.
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {
class Transform;
}

namespace games::three {

class GThreeGemSpawner : public engine::Behaviour {
public:
    engine::Transform* Gem = nullptr;
    engine::Vec3 GemPosition;
    float SpawnGap = 0.0f;  // seconds until the gem comes back
    float Timer = 0.0f;

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace games::three
