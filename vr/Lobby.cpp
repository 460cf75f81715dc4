/*
 * Runs the lobby scenes' frame input and their exits to the Home scene. The lobby drives and stops
 * the viewer through shared helpers, and does so when CurrentSdk() is 0. The viewer loader instead
 * owns a runtime loader, created at start, and polls the viewer's buttons each frame. Both return
 * the screen to portrait on leaving.
 */
#include "vr/Lobby.h"

#include "core/AllMaster.h"
#include "engine/runtime/Runtime.h"
#include "vr/GyroController.h"
#include "vr/Sdk.h"
#include "vr/XrSteps.h"

namespace vr {

void Lobby::OnStart() { SetSkipLoadingScreen(); }

void Lobby::OnFrame() {
    if (input().GetKey(engine::Key::Escape)) GoHomeScene();
    if (CurrentSdk() != 0) return;
    HandleViewer(*this, _mainCamera);
}

void Lobby::LoadScene(const std::string& s) {
    SceneName = s;
    runtime().LoadScene(s);
}

void Lobby::ExitButton() {
    if (CurrentSdk() == 0) StopXR();
    runtime().LoadScene("Home");
    runtime().screen().SetOrientation(engine::Orientation::Portrait);
}

void Lobby::GoHomeScene() {
    if (CurrentSdk() == 0) StopXR();
    runtime().screen().SetOrientation(engine::Orientation::Portrait);
    runtime().LoadScene("Home");
}

void Lobby::ExitVR() { StopXR(); }

// The vr:: prefix is required: unqualified, the name would find this member, which takes no
// arguments.
void Lobby::StopXR() { vr::StopXR(runtime(), _mainCamera); }

void LobbyPlayer::OnStart() {
    // Camera set-up runs even without a GC; the recentring is skipped then.
    InitializeVrCam();
    // Recentre on the heading the player has now; the starting heading stays.
    if (GC) GC->ResetGyro();
}

void ViewerLoader::OnStart() {
    runtime().screen().SetSleepTimeout(engine::Screen::kNeverSleep);
    runtime().screen().SetBrightness(1.0f);
    loader = std::make_unique<services::ViewerRuntimeLoader>(services::ViewerRuntime::Of(runtime()));
    loader->Initialize();
    loader->Start();
}

// Stops the runtime before leaving, unlike GoHomeScene, which just changes orientation and scene.
// A null loader skips the shutdown but still goes home.
void ViewerLoader::ShutDownAndGoHome() {
    if (loader) {
        loader->Deinitialize();
        loader->Stop();
    }
    GoHomeScene();
}

void ViewerLoader::OnFrame() {
    services::ViewerRuntime& viewer = services::ViewerRuntime::Of(runtime());
    viewer.UpdateScreenParameters();
    if (input().GetKey(engine::Key::Escape)) ShutDownAndGoHome();
    if (viewer.settingsButtonPressed()) viewer.ScanViewerProfile();
    if (viewer.closeButtonPressed()) ShutDownAndGoHome();
    // Recentres on every frame the trigger stays held, so the view keeps following until release.
    if (viewer.triggerHeld()) viewer.Recenter();
    if (viewer.hasNewViewerProfile()) viewer.ReloadViewerProfile();
}

void ViewerLoader::GoHomeScene() {
    runtime().screen().SetOrientation(engine::Orientation::Portrait);
    runtime().LoadScene("Home");
}

void ViewerLoader::StopXR() {
    if (!loader) return;
    loader->Deinitialize();
    loader->Stop();
}

}  // namespace vr
