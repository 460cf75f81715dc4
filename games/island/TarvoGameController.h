#pragma once
// The island's controller: straight into the start countdown, and at its end the rig walks.
#include "vr/GMC.h"

namespace games::island {

class TarvoPlayerController;
class TarvoPlayerShooter;

class TarvoGameController : public vr::GMC {
public:
    TarvoPlayerController* Player = nullptr;       // optional
    TarvoPlayerShooter* PlayerShooter = nullptr;   // optional

    void StartLevel(int level) override;
    void StartGame() override;
};

}  // namespace games::island
