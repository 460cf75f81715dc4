#pragma once
// Starting and stopping the viewer runtime as every game controller and the lobby do it, with
// the fixed log lines, and the per-frame handling of the viewer's own controls. The controllers
// of games that repeat the base controller's behaviour in classes of their own use these too.
#include <cstdint>

#include "engine/time/Sequence.h"

namespace engine {
class Behaviour;
class Camera;
class Input;
class Runtime;
class TextFields;
}  // namespace engine

namespace vr {

// The default vertical field of view the main camera gets back when the viewer stops.
inline constexpr float kDefaultFieldOfView = 60.0f;

// Initialise the loader, wait for it, then start stereo drawing and head tracking.
engine::Sequence StartXR(engine::Runtime& runtime);
// Starts StartXR on the owner, then reloads a newly chosen viewer profile.
void EnterVR(engine::Behaviour& owner);
// Stop the subsystems, deinitialise, give the main camera its full-screen view back.
void StopXR(engine::Runtime& runtime, engine::Camera* mainCamera);
// Viewer mode, once a frame: the close and settings buttons, a new profile and the screen
// parameters while the viewer runs; otherwise a tap starts it again.
void HandleViewer(engine::Behaviour& owner, engine::Camera* mainCamera);

// The HUD's frames-per-second count, once a frame: counts the frame and its time, and once a
// second has passed shows the count (when there is a label) and starts again.
void CountFrames(int32_t& frames, float& seconds, float deltaTime, engine::TextFields* fps);

// A tap ended this frame: a short touch of the screen, let go (one held for a second recentres
// the view instead, and one that lands on the viewer's buttons is theirs).
bool ScreenTouched(const engine::Input& input);

}  // namespace vr
