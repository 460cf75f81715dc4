#pragma once
// The base of every UI element that draws: images and labels. The UI subsystem walks each
// canvas and asks its graphics for quads at the rectangle layout gave them.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiElement.h"

namespace engine {

// Where a canvas's quads go: the screen list, or world quads for a canvas placed in the scene.
struct UiEmit {
    UiDrawList* screen = nullptr;
    std::vector<WorldQuad>* world = nullptr;
    Mat4 model;
    int layer = 0;
    bool overScene = false;

    void Add(const UiQuad& q) {
        if (screen) screen->quads.push_back(q);
        if (world) world->push_back(WorldQuad{model, q.rect, q.uv, q.color, q.texture, layer, overScene});
    }
};

class UiGraphic : public UiElement {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { Set(color_, c); }
    // Takes touches (and so covers what is behind it).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { Set(raycastTarget_, on); }

    // rect: the element's rectangle in canvas units (screen pixels for screen canvases);
    // scale: canvas units per reference pixel at this element.
    virtual void Emit(const Rect& rect, Vec2 scale, UiEmit& out) = 0;

protected:
    explicit UiGraphic(bool raycastTarget = true) : raycastTarget_(raycastTarget) {}

private:
    Color color_ = Color::White();
    bool raycastTarget_;
};

}  // namespace engine
