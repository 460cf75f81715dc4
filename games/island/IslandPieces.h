#pragma once
// The island's working pieces as the scenes build them: each function makes one piece with its
// model, colliders and behaviour wired, and returns the behaviour for the scene to bind.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/object/GameObject.h"

namespace engine {
class CharacterController;
class Material;
class Runtime;
class Transform;
}  // namespace engine

namespace games::island {

class BeeSpawner;
class DoorController;
class SwitchController;
class TarvoBoat;
class TarvoCorki;
class TarvoDiamond;
class TarvoEnemy;
class TarvoEnemyBoat;
class TarvoEnemyTrigger;
class TarvoGameController;
class TarvoPlayerController;
class TarvoPlayerShooter;
class TarvoRocket;
class TarvoTeleporter;
class TarvoTrap;
class TarvoUiElement;

namespace pieces {

using engine::GameObject;
using engine::Vec3;

// A wandering creature, its areas (three spots round each centre) and the key it drops.
TarvoEnemy& BuildCreature(engine::Runtime& rt, const std::string& name, const std::vector<Vec3>& areas);
// A trap on the ground; sprung by the switch the scene binds.
TarvoTrap& BuildTrap(engine::Runtime& rt, const std::string& name, Vec3 at);
// A floor switch: a plate that sinks under the player, marked in the colour of what it works.
SwitchController& BuildSwitch(engine::Runtime& rt, const std::string& name, Vec3 at,
                              const std::shared_ptr<engine::Material>& mark);
// A rocket with its body, blast and sound, put away (the player's interceptor or an enemy's).
TarvoRocket& BuildRocket(engine::Runtime& rt, const std::string& name, bool players);
// A diamond in its glowing shell, and the places a new shell may come up.
TarvoDiamond& BuildDiamond(engine::Runtime& rt, const std::string& name, Vec3 at, const std::vector<Vec3>& spawns,
                           TarvoGameController& gc);

struct Harbour {
    TarvoBoat* boat = nullptr;
    TarvoEnemyBoat* enemy = nullptr;
    TarvoEnemyTrigger* zone = nullptr;
};
// The player's boat moored at `mooring` (facing out along `heading`), the enemy boat at
// `enemyAt`, the war zone between them, a boarding switch on the jetty; all wired.
Harbour BuildHarbour(engine::Runtime& rt, Vec3 mooring, float heading, Vec3 enemyAt, TarvoPlayerController& pc,
                     engine::Transform& heading_follower, GameObject& pointer);

// The ride creature standing at `at`, its ride along `path` (from its stand), the landing place at
// the path's end; a switch in front of it starts the ride.
TarvoCorki& BuildCorki(engine::Runtime& rt, Vec3 at, float heading, const std::vector<Vec3>& path,
                       TarvoPlayerController& pc, engine::CharacterController& controller);
// A pad that puts the player at `to`.
TarvoTeleporter& BuildTeleporter(engine::Runtime& rt, const std::string& name, Vec3 at, Vec3 to);
// A gate whose door opens for `keys` keys; a switch in front knocks.
DoorController& BuildDoor(engine::Runtime& rt, Vec3 at, float heading, int keys);

// A swarm parked in its hive, released when the rig enters the zone round `at`.
BeeSpawner& BuildSwarm(engine::Runtime& rt, const std::string& name, Vec3 at, Vec3 hive, int bees,
                       engine::Transform& rig);
// Butterflies flitting in a box round `at`.
void BuildButterflies(engine::Runtime& rt, const std::string& name, Vec3 at, Vec3 halfSize, int count);
// The run/stop control under the view, on the heading follower.
TarvoUiElement& BuildRunStop(engine::Runtime& rt, GameObject& heading, TarvoPlayerShooter& ps);

}  // namespace pieces
}  // namespace games::island
