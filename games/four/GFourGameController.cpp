#include "games/four/GFourGameController.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "games/four/GFourPlayerController.h"
#include "vr/GyroController.h"
#include "vr/Sdk.h"

namespace games::four {

void GFourGameController::StartLevel(int level) {
    GMC::StartLevel(level);
    SkipLoad();
}

engine::GameObject* GFourGameController::Track(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < Laps.size() ? Laps[static_cast<std::size_t>(index)] : nullptr;
}

void GFourGameController::TurnHolder(float heading) {
    if (vr::CurrentSdk() == 1 && CamHolder) CamHolder->SetEulerAngles({0.0f, heading, 0.0f});
}

// The ride itself: in phone mode the view is turned about to face the way the car goes.
void GFourGameController::RideOff() {
    TurnHolder(180.0f);
    if (CarController) CarController->StartCar(LapIndex);
}

void GFourGameController::StartGame() {
    if (!isStartLap) {
        if (LobbyPointer) LobbyPointer->SetActive(true);
        return;
    }
    if (vr::SkipLoadingScreen()) {
        CallLater(&GFourGameController::StartLater, 3.0f);
        return;
    }
    RideOff();
}

void GFourGameController::StartLater() { RideOff(); }

void GFourGameController::StartLap(int index) {
    _mainCamera = MainCamCar;
    LapIndex = index;
    if (LobbyPlayer) LobbyPlayer->SetActive(false);
    if (LapPlayer) LapPlayer->SetActive(true);
    if (CarController) CarController->StopCar();
    TurnHolder(0.0f);
    if (engine::GameObject* track = Track(index)) track->SetActive(true);
    SetLoad();
    isStartLap = true;
    CallLater(&GFourGameController::GyroFix, 2.0f);
}

void GFourGameController::GyroFix() {
    if (gyroController) gyroController->ResetGyro();
}

void GFourGameController::Home() {
    _mainCamera = MainCamLobby;
    if (LobbyPlayer) LobbyPlayer->SetActive(true);
    if (LapPlayer) LapPlayer->SetActive(false);
    if (engine::GameObject* track = Track(LapIndex)) track->SetActive(false);
    if (CarController) CarController->StopCar();
    isStartLap = false;
    if (LobbyPointer) LobbyPointer->SetActive(true);
}

}  // namespace games::four
