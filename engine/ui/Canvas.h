#pragma once
// A canvas: the root of a tree of UI elements drawn over the 3D views (or, for in-view menus,
// placed in the scene). Elements are sized in reference pixels and the canvas scales them to
// the screen, so the hub looks the same on every phone.
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiElement.h"

namespace engine {

class GameObject;

enum class CanvasSpace {
    Screen,  // over the window; screen pixels, origin bottom left
    World,   // a panel in the scene: referenceSize local units centred on the object
};

class Canvas : public Behaviour {
public:
    int sortOrder = 0;                 // higher canvases draw over lower ones and take touches first
    Vec2 referenceSize{540.0f, 960.0f};  // portrait hub; landscape games use 960 x 540
    float matchWidthOrHeight = 0.0f;   // 0: scale with the width, 1: with the height, between: blend
    bool scaleWithScreen = true;       // false: one reference pixel is one screen pixel
    CanvasSpace space = CanvasSpace::Screen;
    // A world canvas drawn over the scene, whatever stands nearer: a head-locked HUD.
    bool overScene = false;

    // Screen pixels per reference pixel for a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
    // From the last layout.
    float scale() const { return scale_; }
    Rect rect() const { return rect_; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class UiSystem;
    struct Hit {
        GameObject* object;
        Rect rect;
    };
    float scale_ = 1.0f;
    Rect rect_;
    // What the last layout of this canvas, as a root, was made from and gave; the next frame
    // reuses it when none of it changed.
    bool laidOut_ = false;
    CanvasSpace laidOutSpace_ = CanvasSpace::Screen;
    Mat4 laidOutModel_;
    int laidOutLayer_ = 0;
    bool laidOutOverScene_ = false;
    int laidOutLanguage_ = 0;
    std::vector<Hit> hits_;             // in drawing order: the last match is on top
    std::vector<WorldQuad> worldQuads_;  // a world canvas's quads
};

// Where an element sits in its parent. Anchors are fractions of the parent's rectangle; the
// element's pivot sits `offset` reference pixels from the anchor point, and `size` is added
// to the span between the anchors (so with equal anchors it is simply the size).
class UiRect : public UiElement {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 offset() const { return offset_; }
    Vec2 size() const { return size_; }
    void SetAnchorMin(Vec2 a) { Set(anchorMin_, a); }
    void SetAnchorMax(Vec2 a) { Set(anchorMax_, a); }
    void SetPivot(Vec2 p) { Set(pivot_, p); }
    void SetOffset(Vec2 o) { Set(offset_, o); }
    void SetSize(Vec2 s) { Set(size_, s); }

    // Fills the parent, less an inset in reference pixels on every side.
    void Stretch(float inset = 0.0f);
    // One anchor point (e.g. {0.5, 1} for top centre), pivot there too.
    void Anchor(Vec2 anchor, Vec2 offsetFromAnchor, Vec2 sizeInReference);

    // Results of the last layout: the rectangle in canvas units (screen pixels for screen
    // canvases, the object's local scale included) and canvas units per reference pixel here.
    Rect rect() const { return rect_; }
    Vec2 scale() const { return scale_; }

private:
    friend class UiSystem;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 offset_;
    Vec2 size_{100.0f, 100.0f};
    Rect rect_;
    Vec2 scale_{1.0f, 1.0f};
};

}  // namespace engine
