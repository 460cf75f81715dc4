#pragma once
// Game Eight's controller: the start countdown of the base, then the start menu; the menus'
// buttons start a run, resume one after game over for 10 gems, or go back to the hub.
#include "vr/GMC.h"

namespace engine {
class GameObject;
}

namespace games::eight {

class GEightPlayerController;

class GEightGameController : public vr::GMC {
public:
    static constexpr int kResumePrice = 10;

    GEightPlayerController* PLC = nullptr;
    engine::GameObject* Pointer = nullptr;
    engine::GameObject* PointViewer = nullptr;
    bool StarGamePlay = false;  // a run has been started in this scene visit

    void StartLevel(int level) override;
    // The countdown is over: the start menu, unless a run is already on.
    void StartGame() override;
    void StartGameButton();
    void ResumeGame();
    void ExitButton();
};

}  // namespace games::eight
