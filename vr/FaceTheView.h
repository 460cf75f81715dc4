#pragma once
// A menu that comes up wherever the player is facing, level with the eyes: each time its object
// is shown it moves `distance` ahead of the view along the view's heading and turns to face it.
#include "engine/object/Behaviour.h"

namespace vr {

class FaceTheView : public engine::Behaviour {
public:
    engine::Transform* view = nullptr;
    float distance = 3.0f;

    void OnEnabled() override;
};

}  // namespace vr
