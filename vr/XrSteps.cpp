#include "vr/XrSteps.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "services/viewer/ViewerRuntime.h"

namespace vr {

engine::Sequence StartXR(engine::Runtime& runtime) {
    engine::Log& log = runtime.log();
    services::ViewerRuntime& viewer = services::ViewerRuntime::Of(runtime);
    log.Debug("Initializing XR...");
    viewer.InitializeLoader();
    // Wait for this try: in the "0" second a failed try is retried on the very next frame, and
    // that retry must not keep this one waiting.
    const int finished = viewer.finishedInitializations();
    co_await engine::Until{[&viewer, finished] {
        return !viewer.initializing() || viewer.finishedInitializations() != finished;
    }};
    if (!viewer.hasActiveLoader()) {
        log.Error("Initializing XR Failed.");
        co_return;
    }
    log.Debug("XR initialized.");
    log.Debug("Starting XR...");
    viewer.StartSubsystems();
    log.Debug("XR started.");
}

void EnterVR(engine::Behaviour& owner) {
    services::ViewerRuntime& viewer = services::ViewerRuntime::Of(owner.runtime());
    // The countdown asks on every frame of its "0": a try in flight, or a viewer already on, is
    // left to itself; a failed try is tried again on the next frame.
    if (!viewer.initializing() && !viewer.isInitialized()) owner.StartSequence(StartXR(owner.runtime()));
    if (viewer.hasNewViewerProfile()) viewer.ReloadViewerProfile();
}

void StopXR(engine::Runtime& runtime, engine::Camera* mainCamera) {
    engine::Log& log = runtime.log();
    services::ViewerRuntime& viewer = services::ViewerRuntime::Of(runtime);
    log.Debug("Stopping XR...");
    viewer.StopSubsystems();
    log.Debug("XR stopped.");
    log.Debug("Deinitializing XR...");
    viewer.DeinitializeLoader();
    log.Debug("XR deinitialized.");
    if (mainCamera) {
        mainCamera->ResetAspect();
        mainCamera->SetFieldOfView(kDefaultFieldOfView);
    }
}

void HandleViewer(engine::Behaviour& owner, engine::Camera* mainCamera) {
    engine::Runtime& rt = owner.runtime();
    services::ViewerRuntime& viewer = services::ViewerRuntime::Of(rt);
    if (viewer.isInitialized()) {
        if (viewer.closeButtonPressed()) StopXR(rt, mainCamera);
        if (viewer.settingsButtonPressed()) viewer.ScanViewerProfile();
        // The trigger recentres when held for a second, faded, through the rig (ViewRecenter).
        if (viewer.hasNewViewerProfile()) viewer.ReloadViewerProfile();
        viewer.UpdateScreenParameters();
    } else if (ScreenTouched(rt.input())) {
        EnterVR(owner);
    }
}

bool ScreenTouched(const engine::Input& input) { return input.touchPress().tapped(); }

void CountFrames(int32_t& frames, float& seconds, float deltaTime, engine::TextFields* fps) {
    ++frames;
    seconds += deltaTime;
    if (seconds < 1.0f) return;
    if (fps) fps->SetText(std::to_string(frames));
    frames = 0;
    seconds = 0.0f;
}

}  // namespace vr
