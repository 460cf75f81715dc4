#pragma once
// Turns its object (the player's head, carrying the camera) with the viewer runtime's head
// tracking. While tracking is off the object keeps the rotation it has.
#include "engine/object/Behaviour.h"

namespace services {

class HeadPoseTracker : public engine::Behaviour {
public:
    void OnFrame() override;
};

}  // namespace services
