#pragma once
// Sends the obstacles and diamonds down the two lanes: every SpawnGap of distance travelled,
// one obstacle in a random lane, or (one time in ten) an obstacle in one lane and a diamond in
// the other. The objects are a fixed set made with the scene, cycled oldest first.
//
// GSevenMover rides on each obstacle and diamond and carries it towards the player while the
// run moves.
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Shared.h"
#include "games/one/FifoRing.h"

namespace games::seven {

class GSevenSpawner : public engine::Behaviour {
public:
    // Shared by every spawner and mover of the app's run.
    static inline engine::Shared<bool> AllowMove{false};
    static inline engine::Shared<float> Speed{10.0f};  // units per second

    std::vector<engine::Transform*> Obstacles;  // tagged "enemy"
    std::vector<engine::Transform*> Diamonds;   // tagged "gem"
    bool AllowSpawm = true;
    std::vector<engine::Transform*> SpawnPoints;  // [0] and [1]: the starts of the two lanes
    float MoveSpeed = 10.0f;
    float SpawnGap = 1.0f;  // distance between two sendings
    games::one::FifoRing<engine::Transform*> Knifes;
    games::one::FifoRing<engine::Transform*> Gems;
    float Gaptracker = 0.0f;

    // Hides every obstacle and diamond and stops them.
    void Reset();
    void StartMoving() { *AllowMove = true; }
    void StopMoving() { *AllowMove = false; }
    void SetSpawn(bool spawn) { AllowSpawm = spawn; }

    void OnStart() override;
    void OnFrame() override;

private:
    // Takes the oldest of a queue to a lane's start, shows it and puts it back at the tail.
    void Send(games::one::FifoRing<engine::Transform*>& queue, int lane);
};

class GSevenMover : public engine::Behaviour {
public:
    void OnFrame() override;
};

}  // namespace games::seven
