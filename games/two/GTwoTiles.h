#pragma once
// The path's floor tiles (2 x 2 units, top at y = 0) and the small motions of their pieces.
//
// Children by index: 0 the four edge curbs (-x, +x, back, front), 1 the jump pad with its
// "left_jumper" and "right_jumper" colliders, 2 the start-and-finish gate (its child 0), 3 the
// gem (child 0, "gem") and the end point (child 1, "EndPoint"), 4 to 7 the obstacle variants
// with their "enemy" and "WeakPoint" parts; then the floor slab itself. The tile carries a solid
// floor and a trigger above it, both tagged "ground".
#include "engine/object/Behaviour.h"
#include "engine/runtime/Runtime.h"

namespace games::two {

// Spins, slides or bobs its object: gems turn, obstacles sweep the tile.
class GTwoMotion : public engine::Behaviour {
public:
    enum class Kind { Spin, Slide, Bob };
    Kind kind = Kind::Spin;
    float rate = 90.0f;     // degrees per second (spin) or cycles per second (slide, bob)
    float amount = 0.5f;    // units of travel (slide, bob)
    float phase = 0.0f;

    void OnWake() override;
    void OnFrame() override;

private:
    engine::Vec3 home_;
    float clock_ = 0.0f;
};

// The template of tile variant 0 or 1 (they differ in their floor's look).
engine::Template BrickTemplate(int variant);
// Gives a tile the floor of variant 0 or 1: a tile made ahead takes the look drawn for it.
void DressBrick(engine::GameObject& tile, int variant);

}  // namespace games::two
