#pragma once
// Game Six's stage: nine square cells of pillars, each 100 on a side, that the controller keeps
// re-arranging round the craft so the field never ends. A cell refills its pillars and its bonus
// ring at random when it starts and each time it wraps to the far side.
#include <functional>
#include <vector>

#include "engine/object/Behaviour.h"

namespace engine {
class ClipPlayer;
class GameObject;
class Transform;
}  // namespace engine

namespace games::six {

// A uniform float draw, both ends included: the scene builder's fixed pattern or the game's dice.
using Draw = std::function<float(float, float)>;

// Marks a pillar: something that ends the flight.
class GameSixPiller : public engine::Behaviour {};

class GameSixCellController : public engine::Behaviour {
public:
    std::vector<engine::Transform*> Pillers;
    engine::Transform* Ring = nullptr;

    // Draws the ring (shown on 19 draws in 100) and each pillar's place and girth anew.
    void ResetCell();
    void OnStart() override { ResetCell(); }

    // Lays out a freshly built cell's children once, as the cell is put together.
    static void LayOut(engine::GameObject& cell, const Draw& draw);
};

// A little figure that plays its animation now and then: after 5 s, then every 5 to 8 s.
class six_worker : public engine::Behaviour {
public:
    engine::ClipPlayer* anim = nullptr;
    float delay = 5.0f;
    float counter = 0.0f;

    void OnFrame() override;

    // Stacks the children under child 0, 0.4 apart, and names them "1", "11", "111", ...
    static void LayOut(engine::GameObject& column);
};

// A row of planks of mixed widths; it does nothing while the game runs.
class worker : public engine::Behaviour {
public:
    static void LayOut(engine::GameObject& row, const Draw& draw);
};

}  // namespace games::six
