#pragma once
// Draws the scene at the end of every frame: each live camera in depth order into its viewport,
// then the UI canvases on top. Objects that share a mesh and a material go out in one instanced
// draw, so draw calls grow with materials, not with objects.
//
// The draw list is kept from frame to frame, sorted, and updated only for what moved, appeared or
// vanished; a view whose camera and list did not change draws last frame's culled instances
// again without touching them. The UI and the flat 3D geometry read every texture from one array
// texture and tell plain, distance-field and solid quads apart per vertex, so all of a frame's
// screen UI goes out in one draw, in the UI's own order.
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
#include "engine/render/ViewerIcons.h"
#include "engine/render/ViewerProfile.h"
#include "engine/runtime/Subsystem.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Behaviour;
class Camera;
class Drawable;
class Light;
class Material;
class Mesh;
class TrailRenderer;
class ParticleSystem;
class Runtime;

struct RenderStats {
    int drawCalls = 0;                  // every draw of the frame, scene and UI
    int objectsDrawn = 0;               // mesh renderers and sprites, summed over the views
    std::vector<int> viewDrawCalls;     // scene draws of each camera (or eye) view, in order
    int screenDrawCalls = 0;            // the UI canvases and overlays over the whole window
    int drawCallsPerEye = 0;            // the busiest view with what lies over it (UI, lens pass)
    int uiQuads = 0;                    // screen and world UI quads sent (fully clear ones are not)
};

// One object of a view's draw, as the draw list sent it.
struct DrawnObject {
    const Behaviour* source = nullptr;
    const Material* material = nullptr;
    const Mesh* mesh = nullptr;
    Mat4 model;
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
    // Room in the draw list for every drawable the scene holds (trails and particles too), pool
    // members switched off included, so their first coming out in play grows no list.
    void SceneActivated(Runtime& rt, int sceneId) override;
    // Draws the scene as it stands, without moving anything (screenshots redraw with this).
    // A picture just like the last one drawn is not drawn again: a still screen (a menu nobody
    // touches) costs next to nothing, which a software rasterizer, or a phone's battery, feels.
    void Draw(Runtime& rt);
    // Whether the last Draw made a new picture (the window swaps only those).
    bool drewPicture() const { return drewPicture_; }
    // The next Draw draws even a picture like the last (the window was uncovered, a screenshot
    // reads the back buffer, a benchmark times the drawing).
    void Redraw() { redraw_ = true; }
    // The window's back buffer as RGBA, rows from the bottom; empty without GL.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    // Figures of the last drawn frame.
    const RenderStats& stats() const { return stats_; }
    // What view `index` (in drawing order) of the last frame drew, in draw order.
    std::vector<DrawnObject> DrawnInView(std::size_t index) const;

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
    void Register(Drawable* d);
    void Unregister(Drawable* d);
    void Register(TrailRenderer* t);
    void Unregister(TrailRenderer* t);
    void Register(ParticleSystem* p);
    void Unregister(ParticleSystem* p);

    // Live cameras, lowest depth first (the order they switched on among equals).
    const std::vector<Camera*>& CamerasInOrder() const;

    struct Gpu;  // GL objects, only while attached

private:
    friend class Drawable;
    void Changed(int slot);  // the drawable's look or place changed: redo it next frame
    bool WasDrawn(int slot) const;

    struct View {
        Mat4 view, projection, viewProjection;
        Vec3 eye, right, up;
        uint32_t cullingMask = 0xFFFFFFFFu;
    };
    struct Item;       // a mesh renderer or sprite as last placed
    struct ViewCache;  // one view's culled instances, kept while its camera and the list stand

    void UpdateItems();
    void Place(uint32_t slot);
    bool Before(uint32_t a, uint32_t b) const;
    void Unlist(uint32_t slot);
    void List(uint32_t slot);
    // Objects of one mesh share a draw whatever their material: the listed materials sit in
    // slots, a group of kMaterialGroup at a time in the mesh shader (its arrays' size), and each
    // instance names its slot in the group.
    static constexpr uint32_t kMaterialGroup = 64;
    struct MaterialSlot {
        uint64_t id = 0;
        const Material* material = nullptr;
        uint32_t users = 0;  // listed objects drawn with it
    };
    uint32_t MaterialSlotFor(const Material& m);
    void UploadMaterials(uint32_t group);
    void CheckBlending();
    ViewCache& Cull(const View& v);
    void MakeRoom(std::size_t drawables);
    struct Pass;  // one view of the frame: where it goes and what it culled
    void CollectScreenLists(Runtime& rt, int w, int h);
    static bool OnScreen(const UiQuad& q, int w, int h);  // quads that would leave no mark are dropped
    void DrawWithGl(Runtime& rt, int w, int h, bool stereo);
    // The bytes that decide the picture besides the flat vertices: size, views, batches, light.
    void PictureKey(std::vector<unsigned char>& key, int w, int h, bool stereo) const;
    void GatherWorld(Runtime& rt, Pass& pass);
    void DrawPass(const Pass& p);
    View MakeView(const Camera& cam, Vec3 eyeOffset, float fov, float aspect) const;

    std::vector<Camera*> cameras_;
    // Reused every frame, so drawing allocates nothing once the scene has settled.
    mutable std::vector<Camera*> orderedCameras_;
    std::vector<const UiDrawList*> screenLists_;
    UiDrawList stereoMarks_;
    std::vector<Light*> lights_;
    std::vector<TrailRenderer*> trails_;
    std::vector<ParticleSystem*> particles_;
    std::vector<const UiDrawList*> overlays_;

    // The draw list: slots stay put while their drawable lives; `order_` lists the placed ones
    // solid first, then by material, mesh and the drawable's age, as a fresh sort would.
    std::vector<Item> items_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> order_;
    std::vector<uint32_t> changed_;     // slots to place again at the next frame
    std::vector<uint32_t> everyFrame_;  // slots placed every frame
    struct Run {
        const Material* material;
        bool blended;
    };
    std::vector<Run> runs_;  // the list's materials in order, to see one turn see-through
    std::vector<MaterialSlot> materialSlots_;
    // The world's panels and texts, one piece per model, in the order a view draws them.
    struct FlatPiece {
        std::size_t first, count;  // in the UI's world quads
        float distance;            // from the eye
        bool over;                 // drawn over the scene
    };
    std::vector<FlatPiece> pieces_;
    bool runsStale_ = false;
    uint64_t listVersion_ = 0;  // bumped whenever what the list draws changes
    std::vector<ViewCache> views_;
    std::vector<Pass> passes_;
    std::size_t viewCount_ = 0;      // views drawn so far this frame
    std::size_t lastViewCount_ = 0;
    RenderStats stats_;
    // The last picture drawn: its key and its figures, for a frame that draws nothing new.
    std::vector<unsigned char> pictureKey_, lastPictureKey_;
    RenderStats lastDrawnStats_;
    bool drewPicture_ = false;
    bool redraw_ = true;

    bool stereo_ = false;
    ViewerProfile profile_;
    ViewerIcons icons_;
    Camera* stereoCamera_ = nullptr;
    bool closePressed_ = false;
    bool settingsPressed_ = false;

    std::unique_ptr<Gpu> gpu_;
};

}  // namespace engine
