#pragma once
// A diamond in a glowing shell: an interceptor rocket cracks the shell, the explorer loots the
// diamond for a gem, and a new shell comes up at one of the spawn points (maybe the same one).
#include <vector>

#include "engine/object/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace games::island {

class TarvoGameController;

class TarvoDiamond : public engine::Behaviour {
public:
    TarvoGameController* GC = nullptr;
    engine::GameObject* Diamond = nullptr;  // a direct child, its collider tagged "Diamond"
    engine::GameObject* Keeper = nullptr;   // the shell
    engine::GameObject* Glow = nullptr;
    std::vector<engine::Transform*> SpawnPoints;

    void CrashDiamond();
    void LootDiamond();
};

}  // namespace games::island
