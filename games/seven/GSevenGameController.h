#pragma once
// The dodge run's controller: one countdown, then the start menu; a run started, resumed for
// 5 gems after a crash (the score kept), the tutorial shown for the first seconds of a run, the
// fence sliding by only while the run is on, and the way home.
#include "vr/GMC.h"

namespace engine {
class AnimationController;
}

namespace games::seven {

class GSevenPlayerController;
class GSevenSpawner;

class GSevenGameController : public vr::GMC {
public:
    static constexpr int kResumePrice = 5;
    static constexpr float kTutorialTime = 6.0f;

    GSevenPlayerController* PLC = nullptr;
    engine::GameObject* Tutorial = nullptr;
    GSevenSpawner* Spawner = nullptr;
    engine::AnimationController* FanceAnimator = nullptr;
    engine::GameObject* Pointer = nullptr;
    engine::GameObject* PointViewer = nullptr;
    bool StarGamePlay = false;

    void StartLevel(int level) override;
    void StartGame() override;

    // Menu buttons.
    void StartGameButton();
    void ResumeGameButton();
    void ExitButton() { GoHomeScene(); }
    void StopTutorial();

private:
    void BeginRun();
};

}  // namespace games::seven
