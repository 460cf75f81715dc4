#pragma once
// A part of the engine that joins the frame: physics and navigation, rendering, audio, the
// viewer runtime. The runtime calls these at fixed points of each frame.

namespace engine {

class Runtime;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // After input is sampled, before any hook.
    virtual void BeginFrame(Runtime&) {}
    // After the behaviours' physics-step hooks of one step: step the world, report contacts.
    virtual void PhysicsStep(Runtime&, float /*step*/) {}
    // After the late-frame hooks, before removals and scene changes.
    virtual void LateFrame(Runtime&) {}
    // Last thing of a frame, when the scene is settled: drawing, sound.
    virtual void EndFrame(Runtime&) {}
    // The active scene is about to be replaced (its objects still exist), and has been replaced.
    virtual void SceneUnloading(Runtime&, int /*sceneId*/) {}
    virtual void SceneActivated(Runtime&, int /*sceneId*/) {}
    // An orderly exit, before the window and the rest of the platform close: finish what runs
    // on threads of its own.
    virtual void Shutdown(Runtime&) {}
};

}  // namespace engine
