#pragma once
// A flat coloured quad in its object's x-y plane, facing along the transform's forward axis.
// Every sprite of a scene goes out in one draw.
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {

class SpriteRenderer : public Behaviour {
public:
    Color color = Color::White();
    Vec2 size{1.0f, 1.0f};  // local units, before the transform's scale

    bool wasDrawn() const { return drawn_; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Renderer;
    bool drawn_ = false;
};

}  // namespace engine
