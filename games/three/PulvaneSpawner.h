#pragma once
// The stream of beat boxes: a fixed pool of boxes cycled through a ring, sent down two lanes one
// by one or in pairs, each coloured and tagged as it goes out (red in lane 0, blue in lane 1,
// black in either); and the mover every box (and the gem) carries towards the player.
// Nothing is made during play: the ring is filled from the pool the first time the spawner runs.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Shared.h"
#include "games/one/FifoRing.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace games::three {

class PulvaneSpawner : public engine::Behaviour {
public:
    // Shared by every box of the program; they keep their last values when the scene is left.
    static inline engine::Shared<bool> AllowMove{false};
    static inline engine::Shared<float> Speed{10.0f};

    std::vector<std::shared_ptr<engine::Material>> PulvaneMats;  // red, blue, black
    std::vector<engine::Transform*> Pulvanees;                  // the box pool
    bool AllowSpawm = true;
    std::vector<engine::Transform*> SpawnPoints;  // lane 0, lane 1
    float PulvaneSpeed = 10.0f;
    float SpawnGap = 1.0f;  // distance the boxes travel between two spawns
    int32_t BlackChance = 0;  // percent
    games::one::FifoRing<engine::Transform*> Boxes;
    float Gaptracker = 0.0f;

    void StartMoving() { *AllowMove = true; }
    void StopMoving() { *AllowMove = false; }
    // Game over: every box hidden, nothing moves.
    void Reset();
    void SetSpawn(bool spawn) { AllowSpawm = spawn; }

    void OnStart() override;
    void OnFrame() override;

private:
    enum Kind { kRed = 0, kBlue = 1, kBlack = 2 };
    void Place(Kind kind, int lane);
};

class PulvaneMover : public engine::Behaviour {
public:
    void OnFrame() override;
};

}  // namespace games::three
