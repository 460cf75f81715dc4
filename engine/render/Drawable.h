#pragma once
// What mesh renderers and sprites share: a place in the renderer's draw list, kept across frames.
// The list hears from the transform when the object moves and from the component when its mesh
// or material changes, so a frame in which nothing changed costs nothing per object.
#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace engine {

class Material;
class Mesh;
class Renderer;

// Where and how an object is drawn this frame.
struct DrawPlace {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model;
    Color color = Color::White();
};

class Drawable : public Behaviour, private TransformWatcher {
public:
    // Some camera drew it in the last drawn frame (false once it is switched off).
    bool wasDrawn() const;

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    // The draw list takes the new look at the next frame.
    void Changed();

private:
    friend class Renderer;
    void TransformMoved() override { Changed(); }
    // False while there is nothing to draw (no mesh or no material).
    virtual bool Place(DrawPlace& out) const = 0;
    // Looks that live in plain fields (a sprite's size and colour) are read again every frame.
    virtual bool placedEveryFrame() const { return false; }

    Renderer* renderer_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
