#pragma once
// The in-viewer lobby: gaze buttons load the next game directly, without taking the phone out
// of the viewer. "Lobby" is the phone-mode scene, "LobbyCB" the viewer-mode one. Entering it
// makes every game loaded before the next return to the hub skip its start countdown.
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "vr/XrSteps.h"
#include "services/viewer/ViewerRuntime.h"
#include "vr/PLC.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace vr {

class GyroController;

class Lobby : public engine::Behaviour {
public:
    static constexpr const char* GEMS = core::GEMS;
    static constexpr float _defaultFieldOfView = kDefaultFieldOfView;

    engine::Camera* _mainCamera = nullptr;
    std::string SceneName;

    // Bound to the lobby's gaze buttons.
    void LoadScene(const std::string& s);
    void ExitButton();
    void GoHomeScene();
    void ExitVR();

    void OnStart() override;
    void OnFrame() override;

private:
    void StopXR();
};

class LobbyPlayer : public PLC {
public:
    engine::GameObject* Pointer = nullptr;
    engine::GameObject* PointViewer = nullptr;
    GyroController* GC = nullptr;

    void OnStart() override;
};

// The viewer-setup scene's one component: starts the viewer at once, lets the player choose a
// viewer profile with the settings button, and goes back to the hub on close or Escape.
class ViewerLoader : public engine::Behaviour {
public:
    void GoHomeScene();
    void StopXR();

    void OnStart() override;
    void OnFrame() override;

    bool hasLoader() const { return loader != nullptr; }

private:
    void ShutDownAndGoHome();

    std::unique_ptr<services::ViewerRuntimeLoader> loader;
};

}  // namespace vr
