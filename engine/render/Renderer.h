#pragma once
// Draws the scene at the end of every frame: each live camera in depth order into its viewport,
// then the UI canvases on top. Objects that share a mesh and a material go out in one instanced
// draw, so draw calls grow with materials, not with objects.
//
// Without GL (headless runs, most tests) the renderer still culls and batches, so `wasDrawn()`
// and the draw-call figures mean the same thing with and without a window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/render/Gl.h"
#include "engine/render/ViewerProfile.h"
#include "engine/runtime/Subsystem.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class TrailRenderer;
class ParticleSystem;
class Runtime;

struct RenderStats {
    int drawCalls = 0;                  // every draw of the frame, scene and UI
    int objectsDrawn = 0;               // mesh renderers and sprites, summed over the views
    std::vector<int> viewDrawCalls;     // scene draws of each camera (or eye) view, in order
};

class Renderer : public Subsystem {
public:
    Renderer();
    ~Renderer() override;

    // --- GL -----------------------------------------------------------------------------------
    // The window's context must be current. Loads the calls, builds shaders; false and a reason
    // when the context cannot do it.
    bool AttachGl(gl::Loader loader, std::string& error);
    // Frees every GL object while the context still exists; drawing goes back to culling only.
    void DetachGl();
    bool hasGl() const { return gpu_ != nullptr; }
    std::string glDescription() const;

    // --- The frame ----------------------------------------------------------------------------
    void BeginFrame(Runtime& rt) override;  // button presses of the stereo view
    void EndFrame(Runtime& rt) override;    // moves trails and particles, then draws
    // Draws the scene as it stands, without moving anything (screenshots redraw with this).
    void Draw(Runtime& rt);
    // The window's back buffer as RGBA, rows from the bottom; empty without GL.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    const RenderStats& stats() const { return stats_; }

    // Extra screen-space lists drawn over the UI canvases (the help overlay). Not owned.
    void AddOverlay(const UiDrawList* list);
    void RemoveOverlay(const UiDrawList* list);

    // --- Stereo for the viewer ------------------------------------------------------------------
    // Draws `camera` (null: the first camera in depth order) as two eye views through the lens
    // distortion into the window's halves, with the centre marker and the close and settings
    // buttons. Other cameras are not drawn meanwhile.
    void StartStereo(const ViewerProfile& profile, Camera* camera = nullptr);
    void StopStereo();
    bool stereoActive() const { return stereo_; }
    const ViewerProfile& viewerProfile() const { return profile_; }
    bool closePressedThisFrame() const { return closePressed_; }
    bool settingsPressedThisFrame() const { return settingsPressed_; }
    // The buttons in window pixels, origin at the bottom left.
    static Rect CloseButtonRect(int width, int height);
    static Rect SettingsButtonRect(int width, int height);
    // The pointer is over something the renderer itself shows as a button.
    bool OverButton(Vec2 pixel, int width, int height) const;

    // --- Who is drawn (the components call these when they switch on and off) -----------------
    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Light* l);
    void Unregister(Light* l);
    void Register(MeshRenderer* m);
    void Unregister(MeshRenderer* m);
    void Register(SpriteRenderer* s);
    void Unregister(SpriteRenderer* s);
    void Register(TrailRenderer* t);
    void Unregister(TrailRenderer* t);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);

    // Live cameras, lowest depth first (the order they switched on among equals).
    const std::vector<Camera*>& CamerasInOrder() const;
    std::size_t meshRendererCount() const { return meshes_.size(); }

    struct Gpu;  // GL objects, only while attached

private:
    struct View {
        Mat4 view, projection, viewProjection;
        Vec3 eye, right, up;
        uint32_t cullingMask = 0xFFFFFFFFu;
    };
    struct Item;  // a mesh renderer or sprite, placed for this frame

    void PrepareItems();
    void DrawView(Runtime& rt, const View& v, int x, int y, int w, int h, bool clearColor, bool clearDepth,
                  Color clear, unsigned framebuffer);
    void DrawStereo(Runtime& rt, Camera& cam, int w, int h);
    void DrawScreenLists(Runtime& rt, int w, int h);
    View MakeView(const Camera& cam, Vec3 eyeOffset, float fov, float aspect) const;

    std::vector<Camera*> cameras_;
    // Reused every frame, so drawing allocates nothing once the scene has settled.
    mutable std::vector<Camera*> orderedCameras_;
    std::vector<const UiDrawList*> screenLists_;
    UiDrawList stereoMarks_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TrailRenderer*> trails_;
    std::vector<ParticleSystem*> particles_;
    std::vector<const UiDrawList*> overlays_;
    std::vector<Item> items_;  // sorted by mesh and material
    uint64_t order_ = 0;
    RenderStats stats_;

    bool stereo_ = false;
    ViewerProfile profile_;
    Camera* stereoCamera_ = nullptr;
    bool closePressed_ = false;
    bool settingsPressed_ = false;

    std::unique_ptr<Gpu> gpu_;
};

}  // namespace engine
