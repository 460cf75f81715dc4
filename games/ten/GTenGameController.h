#pragma once
// The bee shooter's controller: one countdown, then the run starts by itself and the bees fly.
#include "vr/GMC.h"

namespace games::ten {

class GTenPlayerController;

class GTenGameController : public vr::GMC {
public:
    GTenPlayerController* Player = nullptr;

    void StartLevel(int level) override;
    void StartGame() override;
};

}  // namespace games::ten
