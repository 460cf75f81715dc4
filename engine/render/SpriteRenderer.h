#pragma once
// A flat coloured quad in its object's x-y plane, facing along the transform's forward axis.
// Every sprite of a scene goes out in one draw.
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Drawable.h"

namespace engine {

class SpriteRenderer : public Drawable {
public:
    Color color = Color::White();
    Vec2 size{1.0f, 1.0f};  // local units, before the transform's scale

private:
    bool Place(DrawPlace& out) const override;
    // Sprites are few (gaze progress bars, backings) and grow by plain fields.
    bool placedEveryFrame() const override { return true; }
};

}  // namespace engine
