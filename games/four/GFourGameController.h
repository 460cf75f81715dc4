#pragma once
// Game Four's controller: the opening countdown into the garage, a lap picked there (the car, its
// camera and that lap's track, the countdown again, then the ride), the way back to the garage,
// and the view's recentring around the ride. The back key in phone mode also comes through the
// hub's BackEvent on the same object.
#include <cstdint>
#include <vector>

#include "home/BackEvent.h"
#include "vr/GMC.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace games::four {

class GFourPlayerController;

class GFourGameController : public vr::GMC, public home::GoesHome {
public:
    engine::Camera* MainCamLobby = nullptr;
    engine::Camera* MainCamCar = nullptr;
    engine::GameObject* LobbyPlayer = nullptr;
    engine::GameObject* LapPlayer = nullptr;
    std::vector<engine::GameObject*> Laps;  // one track per lap, by lap number
    engine::GameObject* LobbyPointer = nullptr;
    GFourPlayerController* CarController = nullptr;
    engine::Transform* CamHolder = nullptr;  // turned in phone mode
    bool isStartLap = false;
    int32_t LapIndex = 0;

    void StartLevel(int level) override;
    void StartGame() override;
    // Bound to the garage's lap buttons and the car's garage button.
    void StartLap(int index);
    void Home();
    void StartLater();
    void GyroFix();

    void GoHomeScene() override { GMC::GoHomeScene(); }

private:
    // The lap's track; none for a number with no lap.
    engine::GameObject* Track(int index) const;
    void TurnHolder(float heading);
    void RideOff();
};

}  // namespace games::four
