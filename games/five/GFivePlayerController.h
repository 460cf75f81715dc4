#pragma once
// Game Five's walker: a rig (on vr::PLC) that a nav-mesh agent carries from viewpoint to
// viewpoint, drawn at random, standing `ViewTime` at each so the player can look round.
#include <vector>

#include "vr/PLC.h"

namespace engine {
class NavAgent;
class Transform;
}  // namespace engine

namespace games::five {

class GFiveGameController;

class GFivePlayerController : public vr::PLC {
public:
    GFiveGameController* GC = nullptr;
    std::vector<engine::Transform*> Points;  // the viewpoints
    engine::NavAgent* agent = nullptr;
    float ViewTime = 0.0f;
    float viewTimer = 0.0f;
    bool GameRunning = false;

    // The walk begins: off to a viewpoint.
    void StartGame();

    void OnStart() override;
    void OnFrame() override;

private:
    void GoToAnyPoint();
};

}  // namespace games::five
