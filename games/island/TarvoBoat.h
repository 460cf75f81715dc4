#pragma once
// The naval pieces: the player's boat (boarding, leaving, its rocket defence while at war), the
// enemy boat that keeps one rocket in the air while at war, and the war zone that hears the
// player come in on the boat and go out.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "games/island/Bindings.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace games::island {

class TarvoBoat : public engine::Behaviour {
public:
    engine::Transform* Player = nullptr;  // the explorer rig
    engine::Transform* _Parent = nullptr;      // what the boat hangs from while boarded
    engine::Transform* BoatKeeper = nullptr;   // and while moored
    engine::Vec3 _Position;
    engine::Vec3 _Rotation;
    engine::GameObject* Boundary = nullptr;  // optional
    bool CancelGravity = false;
    bool CancelUI = false;
    engine::GameObject* UiPointer = nullptr;
    float UpdateSpeed = 0.0f;
    bool Fire = false;
    float FireDistance = 20.0f;
    std::vector<engine::MeshRenderer*> EnemyRockets;  // the enemy rockets' bodies
    std::vector<engine::Transform*> MyRockets;        // the interceptors, paired by index
    engine::Transform* RocketPoint = nullptr;
    engine::Vec3 StartPosition;
    engine::Vec3 StartRotation;
    bool OnBoat = false;
    // The player's speed from before boarding, given back on leaving.
    float SaveSpeed = 0.0f;

    // Boards when ashore, leaves when aboard.
    void Boat();
    void DeclareWar(bool war) { Fire = war; }

    void OnStart() override;
    void OnFrame() override;
};

class TarvoEnemyBoat : public engine::Behaviour {
public:
    bool War = false;
    engine::GameObject* Rocket = nullptr;
    engine::Transform* RocketPoint = nullptr;

    void DeclareWar(bool war) { War = war; }

    void OnFrame() override;
};

class TarvoEnemyTrigger : public engine::Behaviour {
public:
    static constexpr float kAboard = 3.0f;  // the player this close to the boat is on it

    engine::Transform* Player = nullptr;
    engine::Transform* Boat = nullptr;
    Bindings OnEnter;
    Bindings OnExit;

    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
};

}  // namespace games::island
