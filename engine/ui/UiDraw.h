#pragma once
// What the UI and text code hands to the renderer each frame: flat lists of coloured, optionally
// textured quads. The UI side fills them; the renderer only draws them, so neither needs the
// other's internals.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"

namespace engine {

// A single-channel texture the renderer uploads once per `version` (glyph atlases are these).
struct UiTexture {
    int id = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height bytes, row 0 at the top
    uint64_t version = 0;         // bumped when pixels change
    bool distanceField = false;   // pixels are a signed distance field (edge at 128)
};

struct UiQuad {
    Rect rect;                     // screen pixels, origin at the bottom left of the window
    Rect uv;                       // texture coordinates (0..1) when textured
    Color color = Color::White();
    const UiTexture* texture = nullptr;  // null: a solid colour
};
// uv convention (screen and world quads): the rect's bottom-left corner samples (uv.x, uv.y) and
// its top-right corner (uv.xMax(), uv.yMax()); v = 0 is pixel row 0, so a texture uploaded
// row 0 first needs no flip. Glyph atlases store each glyph bottom row first to match.

// Screen-space quads for one canvas, in drawing order (first is at the back).
struct UiDrawList {
    int sortOrder = 0;
    std::vector<UiQuad> quads;
    void Clear() { quads.clear(); }
};

// A quad placed in the 3D scene (text in the world): `rect` is in the object's local units and
// `model` places it.
struct WorldQuad {
    Mat4 model;
    Rect rect;
    Rect uv;
    Color color = Color::White();
    const UiTexture* texture = nullptr;
    int layer = 0;
    bool overScene = false;  // drawn over whatever stands nearer (a head-locked HUD)
};

// Every frame the UI side fills this; the renderer reads it after the late-frame hooks.
struct UiFrame {
    std::vector<UiDrawList> canvases;   // drawn after the 3D views, in sortOrder
    std::vector<WorldQuad> worldQuads;  // drawn with the 3D scene by every camera
};

// Implemented by the UI's subsystem; the renderer finds it with Runtime::FindSubsystem.
class UiFrameSource {
public:
    virtual ~UiFrameSource() = default;
    virtual const UiFrame& uiFrame() const = 0;
};

}  // namespace engine
