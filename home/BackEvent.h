#pragma once
// Game Four's back key in phone mode: every frame the back key is held, the game controller on
// the same object is asked to go home.
#include "engine/object/Behaviour.h"

namespace home {

// What a game controller offers to leave for the hub.
class GoesHome {
public:
    virtual ~GoesHome() = default;
    virtual void GoHomeScene() = 0;
};

class BackEvent : public engine::Behaviour {
public:
    // The controller on the same object; found when the object wakes if not set with the scene.
    GoesHome* controller = nullptr;

    void OnWake() override;
    void OnFrame() override;
};

}  // namespace home
