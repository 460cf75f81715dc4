#pragma once
// The UI's part of the frame. After the late hooks it lays out the active canvases that changed
// and fills the UiFrame the renderer draws (an unchanged canvas keeps its quads); on the frame a
// touch (or a left click) begins it presses the control under it.
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/runtime/Subsystem.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Canvas;
class GameObject;
class Runtime;
class Transform;
class WorldTextLabel;

class UiSystem : public Subsystem, public UiFrameSource {
public:
    // The runtime's UI subsystem, made on first use.
    static UiSystem& Of(Runtime& runtime);

    const UiFrame& uiFrame() const override { return frame_; }

    void BeginFrame(Runtime& runtime) override;
    void LateFrame(Runtime& runtime) override;
    // Bakes the glyphs the new scene's texts may show, so its frames render none.
    void SceneActivated(Runtime& runtime, int sceneId) override;

    // Lays out the canvases that changed and refills the frame now (the frame does this after the
    // late hooks).
    void Layout(Runtime& runtime);
    // Something in the tree under this top-level transform changed: its canvases are laid out
    // again at the next layout.
    void TreeChanged(const Transform& tree);
    // The topmost element under a screen point that takes touches, as of the last layout.
    GameObject* HitTest(Vec2 screenPoint) const;
    // What a touch beginning at the point does: the nearest control at or above the element hit
    // is pressed. False when nothing took the press.
    bool Click(Runtime& runtime, Vec2 screenPoint);

    void Register(Canvas& c);
    void Unregister(Canvas& c);
    void Register(WorldTextLabel& t);
    void Unregister(WorldTextLabel& t);

private:
    void Visit(GameObject& o, const Rect& rect, Vec2 unit, UiEmit& out, Canvas& root, std::size_t depth);
    // Room for every canvas and panel of the scene, shown or not, so one that turns on in play
    // lays out without allocating.
    struct Room {
        std::size_t canvases = 0, worldTexts = 0, worldQuads = 0;
        std::size_t screenQuads = 0;  // of the biggest canvas on the screen
    };
    struct Subtree {
        std::size_t graphics = 0, quads = 0;  // quads: a label's as many as its text has room for
    };
    Subtree MakeRoom(GameObject& o, bool inCanvas, std::size_t depth, Room& room);

    std::vector<Canvas*> canvases_;
    std::vector<WorldTextLabel*> worldTexts_;
    UiFrame frame_;
    std::vector<const Canvas*> listOwners_;  // the canvas each of frame_.canvases was laid out for
    // Quad lists of screen canvases no longer shown, kept with their room for the next one.
    std::vector<std::vector<UiQuad>> spareQuads_;
    std::vector<const Transform*> changedTrees_;  // since the last layout; compared, never followed
    // Reused every frame, so layout allocates nothing once the screen has settled.
    std::vector<Canvas*> roots_;  // in drawing order
    std::vector<Vec2> touchPoints_;
    std::vector<std::vector<Rect>> placedByDepth_;
    std::vector<std::vector<HorizontalLayoutGroup::Child>> rowByDepth_;
};

}  // namespace engine
