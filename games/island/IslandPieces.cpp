/*
 * Puts together the island's working pieces: creatures, traps, switches, rockets, boats, a ride,
 * doors, bees and more. A builder first makes the objects and their shapes, then the colliders,
 * sounds and clips, and last fills the fields of the game behaviour with pointers to them. Pieces
 * act on each other through lists of actions on switches and zones, whose lambdas hold references
 * to components. Those components must therefore stay alive and at the same address for as long as
 * the lists can run. Several pieces start switched off and wait for the behaviour that was given a
 * pointer to them.
 */
#include "games/island/IslandPieces.h"

#include <cmath>
#include <memory>

#include "core/Localize.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Body.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/time/Time.h"
#include "games/island/IslandKit.h"
#include "games/island/TarvoBee.h"
#include "games/island/TarvoBoat.h"
#include "games/island/TarvoCorki.h"
#include "games/island/TarvoDiamond.h"
#include "games/island/TarvoEnemy.h"
#include "games/island/TarvoPlayerController.h"
#include "games/island/TarvoPlayerShooter.h"
#include "games/island/TarvoRocket.h"
#include "games/island/TarvoTrap.h"
#include "games/island/TarvoUiElement.h"
#include "vr/Kit.h"

namespace games::island::pieces {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using namespace kit;
using vr::kit::BurstOnShow;
using vr::kit::Sparks;

namespace {

// Wings beat about their hinge.
class Flap : public engine::Behaviour {
public:
    // 1 or -1; the sign mirrors the beat, so a left and a right wing rise together.
    float side = 1.0f;
    float speed = 30.0f;  // radians per second
    // Where in the beat the wing starts; different values keep neighbours from beating in step.
    float phase = 0.0f;
    // Degrees to either side of level.
    float sweep = 50.0f;
    // Sets the whole local rotation from the sine of the phase, so the hinge can have no other
    // turn of its own. At a speed of 60 a wing beats about 9.5 times a second.
    void OnFrame() override {
        phase += speed * time().deltaTime;
        transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, side * sweep * std::sin(phase)));
    }
};

// Adds a trigger box, measured in the object's own frame. The box is returned because some callers
// keep it: the trap switches its zone off, the creature hands its zone on.
engine::BoxCollider& Zone(GameObject& o, Vec3 size, Vec3 centre = {}) {
    auto& box = o.Add<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCentre(centre);
    box.SetTrigger(true);
    return box;
}

std::shared_ptr<engine::AnimationClip> Clip(float length, bool loop) {
    return std::make_shared<engine::AnimationClip>(length, loop);
}

}  // namespace

// --- Creatures and traps ----------------------------------------------------------------------

TarvoEnemy& BuildCreature(engine::Runtime& rt, const std::string& name, const std::vector<Vec3>& areas) {
    // Makes the areas and a hidden key first, then the body, its clips and the behaviour that ties
    // them together. `areas` must hold at least one place, since the creature starts on the first.
    const Looks& l = Look();
    std::vector<engine::Transform*> spawnPoints;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        GameObject& area = rt.CreateObject(name + "Area" + std::to_string(i + 1));
        area.transform().SetPosition(areas[i]);
        area.transform().SetRotation(Quat::Euler(0.0f, 120.0f * static_cast<float>(i), 0.0f));
        // Three spots 5 units from the area's middle, at headings 30, 150 and 270. They are set as
        // world positions after parenting, so the area's own turn does not shift them.
        for (int k = 0; k < 3; ++k)
            rt.CreateObject("Spot", &area.transform())
                .transform()
                .SetPosition(areas[i] + vr::kit::Direction(120.0f * static_cast<float>(k) + 30.0f, 0.0f) * 5.0f);
        spawnPoints.push_back(&area.transform());
    }
    GameObject& key = BuildKey(rt, name + "Key", {});
    // Hidden from the start; the creature gets its transform below and the key waits at the origin
    // until then.
    key.SetActive(false);

    GameObject& root = rt.CreateObject(name);
    root.transform().SetPosition(areas.front());
    auto& body = root.Add<engine::Body>();
    // Kinematic and without gravity, so the physics neither pushes the creature nor lets it fall
    // while the agent moves it.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& agent = root.Add<engine::NavAgent>();
    agent.SetTurnSpeed(240.0f);
    // The catching box is a child with its own tag, so the root stays untagged. It reaches from
    // the ground to 1.2.
    GameObject& catchBox = Child(rt, "Catch", root);
    catchBox.SetTag("enemy");
    auto& trapTrigger = Zone(catchBox, {1.2f, 1.2f, 1.4f}, {0.0f, 0.6f, 0.0f});

    // A round furry body on four legs, big eyes and ears.
    GameObject& model = Child(rt, "Model", root);
    Shape(rt, "Fur", model, Mesh::Sphere(), l.fur, {0.0f, 0.8f, 0.0f}, {1.1f, 0.9f, 1.3f});
    GameObject& head = Shape(rt, "Head", model, Mesh::Sphere(), l.fur, {0.0f, 1.25f, 0.6f}, {0.7f, 0.65f, 0.65f});
    for (int s : {-1, 1}) {
        const float x = static_cast<float>(s);
        // Eyes, pupils and ears hang on the scaled head, so their offsets are in head units: 0.22
        // across is about 0.15 in the model.
        Shape(rt, "Eye", head, Mesh::Sphere(), l.white, {0.22f * x, 0.1f, 0.4f}, {0.3f, 0.34f, 0.2f});
        Shape(rt, "Pupil", head, Mesh::Sphere(), l.dark, {0.22f * x, 0.1f, 0.5f}, {0.14f, 0.16f, 0.1f});
        Shape(rt, "Ear", head, Mesh::Cube(), l.fur, {0.32f * x, 0.5f, -0.05f}, {0.14f, 0.45f, 0.12f})
            .transform()
            .SetLocalRotation(Quat::Euler(0.0f, 0.0f, -20.0f * x));
    }
    // These names are used again in the walk clip's track paths, such as "Model/LegFL".
    const char* legs[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};
    for (int i = 0; i < 4; ++i) {
        // Even numbers are on the left and the first two are in front, matching the order of the
        // names: 1 is LegFR at 0.35, 0.35.
        const float x = i % 2 == 0 ? -0.35f : 0.35f, z = i < 2 ? 0.35f : -0.35f;
        // The hip is the pivot. The leg hangs from it by its upper end, from 0.45 down to about
        // 0.01, so turning the hip swings the foot.
        GameObject& hip = Child(rt, legs[i], model, {x, 0.45f, z});
        Shape(rt, "Leg", hip, Mesh::Cylinder(), l.fur, {0.0f, -0.22f, 0.0f}, {0.18f, 0.22f, 0.18f});
    }

    auto idle = Clip(1.6f, true);
    idle->Track("Model").PositionKey(0.0f, {}).PositionKey(0.8f, {0.0f, 0.05f, 0.0f}).PositionKey(1.6f, {});
    auto walk = Clip(0.5f, true);
    for (int i = 0; i < 4; ++i) {
        // Legs 0 and 3, front left and back right, swing together and the other two swing against
        // them, which makes a trot. First and last keys are equal, so the loop closes without a
        // jerk.
        const float s = (i == 0 || i == 3) ? 1.0f : -1.0f;
        walk->Track(std::string("Model/") + legs[i])
            .RotationKey(0.0f, Quat::Euler(30.0f * s, 0.0f, 0.0f))
            .RotationKey(0.25f, Quat::Euler(-30.0f * s, 0.0f, 0.0f))
            .RotationKey(0.5f, Quat::Euler(30.0f * s, 0.0f, 0.0f));
    }
    walk->Track("Model").PositionKey(0.0f, {}).PositionKey(0.125f, {0.0f, 0.08f, 0.0f}).PositionKey(0.25f, {});
    auto death = Clip(0.4f, false);
    death->Track("Model").RotationKey(0.0f, Quat::Identity()).RotationKey(0.4f, Quat::Euler(0.0f, 0.0f, 90.0f));
    death->Track("Model").PositionKey(0.0f, {}).PositionKey(0.4f, {0.0f, 0.3f, 0.0f});
    auto& anim = root.Add<engine::AnimationController>();
    anim.AddState("Idle", idle);
    anim.AddState("Walk", walk);
    anim.AddState("Death", death);
    // One integer, "state", picks the pose, and each is reachable from any other. The values come
    // from TarvoEnemy's own constants, so both sides stay in agreement.
    anim.AddTransitionFromAny("Idle").WhenInteger("state", engine::IntCompare::Equals, TarvoEnemy::kIdle);
    anim.AddTransitionFromAny("Walk").WhenInteger("state", engine::IntCompare::Equals, TarvoEnemy::kWalk);
    anim.AddTransitionFromAny("Death").WhenInteger("state", engine::IntCompare::Equals, TarvoEnemy::kDead);

    auto& e = root.Add<TarvoEnemy>();
    e.EnemyAnimator = &anim;
    e.Agent = &agent;
    e.Key = &key.transform();
    // Moved, not copied; the local list is not used after this.
    e.SpawnPoints = std::move(spawnPoints);
    e.WalkSpeed = 2.5f;
    e.TrapTrigger = &trapTrigger;
    return e;
}

TarvoTrap& BuildTrap(engine::Runtime& rt, const std::string& name, Vec3 at) {
    const Looks& l = Look();
    GameObject& o = rt.CreateObject(name);
    o.transform().SetPosition(at);
    Shape(rt, "Base", o, Mesh::Cylinder(), l.metal, {0.0f, 0.03f, 0.0f}, {2.6f, 0.03f, 2.6f});
    // Two jaws of teeth that snap shut.
    for (int s : {-1, 1}) {
        GameObject& jaw = Child(rt, s < 0 ? "JawL" : "JawR", o, {static_cast<float>(s) * 1.2f, 0.05f, 0.0f});
        // The same 80 degrees as `open` in the clip below. The Open state plays no clip, so the
        // jaws must be built in the pose where Snap starts and ends.
        jaw.transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, static_cast<float>(s) * 80.0f));
        for (int k = 0; k < 5; ++k)
            Shape(rt, "Tooth", jaw, Mesh::Cube(), l.metal,
                  {-static_cast<float>(s) * 0.1f, 0.45f, -1.0f + 0.5f * static_cast<float>(k)}, {0.08f, 0.9f, 0.12f});
    }
    auto snap = Clip(0.5f, false);
    for (int s : {-1, 1}) {
        const Quat open = Quat::Euler(0.0f, 0.0f, static_cast<float>(s) * 80.0f);
        // The jaws go from 80 degrees to 5 in a tenth of a second and take the other 0.4 to come
        // back, so the bite is quick and the reopening slow.
        snap->Track(s < 0 ? "JawL" : "JawR")
            .RotationKey(0.0f, open)
            .RotationKey(0.1f, Quat::Euler(0.0f, 0.0f, static_cast<float>(s) * 5.0f))
            .RotationKey(0.5f, open);
    }
    auto& anim = o.Add<engine::AnimationController>();
    anim.AddState("Open", nullptr);
    anim.AddState("Snap", snap);
    anim.AddTransition("Open", "Snap").WhenTrigger("Trap");
    anim.AddTransition("Snap", "Open").WhenFinished();
    auto& zone = Zone(o, {3.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f});
    // Off until it is enabled through the pointer that the trap gets below, so walking over a trap
    // at rest sets off nothing here.
    zone.SetEnabled(false);
    auto& trap = o.Add<TarvoTrap>();
    trap.TrapCollider = &zone;
    return trap;
}

// Builds a pressure plate with a click, and leaves what it does to the caller, who adds actions to
// OnPressed. The whole switch is sunk by 0.3, so the rim's top is level with `at` and the plate's
// middle stands 0.1 above it.
SwitchController& BuildSwitch(engine::Runtime& rt, const std::string& name, Vec3 at,
                              const std::shared_ptr<Material>& mark) {
    const Looks& l = Look();
    GameObject& o = rt.CreateObject(name);
    o.transform().SetPosition(at + Vec3{0.0f, -0.3f, 0.0f});
    GameObject& top = Child(rt, "Plate", o, {0.0f, 0.4f, 0.0f});
    Shape(rt, "Top", top, Mesh::Cube(), l.gold, {}, {1.6f, 0.15f, 1.6f});
    // The mark in the plate's middle tells what the switch does.
    Shape(rt, "Mark", top, Mesh::Cube(), mark, {0.0f, 0.08f, 0.0f}, {0.7f, 0.02f, 0.7f});
    Shape(rt, "Rim", o, Mesh::Cube(), l.dark, {0.0f, 0.2f, 0.0f}, {2.0f, 0.2f, 2.0f});
    Zone(o, {1.8f, 2.0f, 1.8f}, {0.0f, 1.2f, 0.0f});
    auto& click = o.Add<engine::AudioSource>();
    click.SetClip("click");
    auto& sw = o.Add<SwitchController>();
    // Bound first, so the click comes before the actions that callers append when the list runs in
    // order. The sound source sits on the same object as the switch.
    sw.OnPressed.push_back([&click] { click.Play(); });
    return sw;
}

// --- Rockets and diamonds -----------------------------------------------------------------------

TarvoRocket& BuildRocket(engine::Runtime& rt, const std::string& name, bool players) {
    // Builds one rocket in either of two liveries: white with a red nose for the player, red with
    // a dark one for the enemy. Target and boats are left for the caller to fill in.
    const Looks& l = Look();
    GameObject& o = rt.CreateObject(name);
    // Child 0, the rocket's visible body; its first renderer is what an explosion hides.
    GameObject& body = Shape(rt, "Body", o, Mesh::Capsule(), players ? l.white : l.red, {}, {0.3f, 0.3f, 0.9f});
    Shape(rt, "Nose", body, Mesh::Sphere(), players ? l.red : l.dark, {0.0f, 0.0f, 0.42f}, {0.9f, 0.9f, 0.3f});
    // Each fin is a blade right through the body, so three of them at 0, 60 and 120 degrees show
    // as six.
    for (int k = 0; k < 3; ++k) {
        GameObject& fin = Shape(rt, "Fin", body, Mesh::Cube(), l.dark, {0.0f, 0.0f, -0.38f}, {0.08f, 1.6f, 0.25f});
        fin.transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, 60.0f * static_cast<float>(k)));
    }
    GameObject& trail = Child(rt, "Exhaust", body, {0.0f, 0.0f, -0.6f});
    Sparks(trail, Color::FromHex(0xFFB040), 1.0f, 0.12f, 0.3f).rate = 30.0f;
    trail.Get<engine::ParticleSystem>()->spread = 15.0f;
    trail.Get<engine::ParticleSystem>()->Play();
    // Hangs beside the body and not under it, so the blast can show while the body is hidden.
    GameObject& blast = Child(rt, "Explosion", o);
    Shape(rt, "Fireball", blast, Mesh::Sphere(), l.flash, {}, {1.6f, 1.6f, 1.6f});
    Sparks(blast, Color::FromHex(0xFF7A30), 6.0f, 0.25f, 0.8f);
    blast.Add<BurstOnShow>().count = 30;
    blast.SetActive(false);
    auto& boom = o.Add<engine::AudioSource>();
    boom.SetClip("hit");
    boom.spatial = true;
    auto& r = o.Add<TarvoRocket>();
    r.Player = players;
    // The player's rocket is more than twice as fast, which lets it reach an enemy rocket already
    // on its way.
    r.Speed = players ? 30.0f : 14.0f;
    r.Explotion = &blast;
    r.Audio = &boom;
    // Put away last, when all its parts are in place; the rocket stays out of sight until
    // something activates it.
    o.SetActive(false);
    return r;
}

// Builds the shell, its glow and the gem inside as three separate children, so that TarvoDiamond
// can show or hide each through its own pointer. `spawns` are world positions; an empty list adds
// no spawn points.
TarvoDiamond& BuildDiamond(engine::Runtime& rt, const std::string& name, Vec3 at, const std::vector<Vec3>& spawns,
                           TarvoGameController& gc) {
    const Looks& l = Look();
    GameObject& o = rt.CreateObject(name);
    o.transform().SetPosition(at);
    auto& d = o.Add<TarvoDiamond>();
    d.GC = &gc;
    GameObject& gem = Child(rt, "Gem", o, {0.0f, 1.0f, 0.0f});
    gem.SetTag("Diamond");
    auto& zone = gem.Add<engine::SphereCollider>();
    zone.SetRadius(1.0f);
    zone.SetTrigger(true);
    GameObject& stone = Shape(rt, "Stone", gem, Mesh::Cube(), l.crystal, {}, {0.45f, 0.45f, 0.45f});
    // The tilt is on the stone and the spin on the gem above it, so the cube keeps standing on a
    // corner as it turns.
    stone.transform().SetLocalRotation(Quat::Euler(45.0f, 0.0f, 45.0f));
    gem.Add<Spin>();
    // The pick-up zone is on this same object, so hiding the gem also takes the zone out of play.
    gem.SetActive(false);
    d.Diamond = &gem;
    GameObject& shell = Child(rt, "Shell", o);
    Shape(rt, "Lower", shell, Mesh::Sphere(), l.shell, {0.0f, 0.4f, 0.0f}, {1.4f, 0.6f, 1.2f});
    GameObject& upper = Shape(rt, "Upper", shell, Mesh::Sphere(), l.shell, {0.0f, 0.75f, -0.1f}, {1.35f, 0.5f, 1.15f});
    upper.transform().SetLocalRotation(Quat::Euler(-12.0f, 0.0f, 0.0f));
    d.Keeper = &shell;
    GameObject& glow = Shape(rt, "Glow", o, Mesh::Sphere(), l.glow, {0.0f, 0.6f, 0.0f}, {2.2f, 1.6f, 2.0f});
    glow.Add<Bob>().height = 0.08f;
    d.Glow = &glow;
    // The spots hang on an object of their own, so they stay where they are when the diamond
    // moves.
    GameObject& spots = rt.CreateObject(name + "Spots");
    for (Vec3 s : spawns) {
        GameObject& spot = Child(rt, "Spot", spots);
        spot.transform().SetPosition(s);
        d.SpawnPoints.push_back(&spot.transform());
    }
    return d;
}

// --- Boats --------------------------------------------------------------------------------------

namespace {

// The looks shared by both boats; it adds meshes but no colliders or behaviour.
GameObject& BoatModel(engine::Runtime& rt, GameObject& parent, std::shared_ptr<Material> hull,
                      std::shared_ptr<Material> sail) {
    const Looks& l = Look();
    GameObject& m = Child(rt, "Model", parent);
    Shape(rt, "Hull", m, Mesh::Cube(), hull, {0.0f, 0.25f, 0.0f}, {1.8f, 0.5f, 3.6f});
    // A square of 1.27 turned by 45 degrees is about 1.8 from corner to corner, the width of the
    // hull, so half of it shows in front as a pointed bow.
    GameObject& bow = Shape(rt, "Bow", m, Mesh::Cube(), hull, {0.0f, 0.25f, 1.9f}, {1.27f, 0.5f, 1.27f});
    bow.transform().SetLocalRotation(Quat::Euler(0.0f, 45.0f, 0.0f));
    Shape(rt, "Mast", m, Mesh::Cylinder(), l.bark, {0.0f, 1.8f, 0.4f}, {0.1f, 1.6f, 0.1f});
    Shape(rt, "Sail", m, Mesh::Cube(), sail, {0.0f, 2.0f, -0.2f}, {0.04f, 2.2f, 1.3f});
    return m;
}

}  // namespace

// Builds both boats, then the rockets, which need pointers to both, then the war zone, whose
// actions refer to all of these. The order matters because each step takes addresses from the ones
// before. The result holds plain pointers and owns nothing.
Harbour BuildHarbour(engine::Runtime& rt, Vec3 mooring, float heading, Vec3 enemyAt, TarvoPlayerController& pc,
                     engine::Transform& follower, GameObject& pointer) {
    const Looks& l = Look();
    Harbour h;
    GameObject& keeper = rt.CreateObject("Mooring");
    keeper.transform().SetPosition(mooring);
    keeper.transform().SetRotation(Quat::Euler(0.0f, heading, 0.0f));
    // The boat starts at the keeper's origin, so the keeper's position and heading are the boat's
    // berth.
    GameObject& boatObject = Child(rt, "Boat", keeper);
    BoatModel(rt, boatObject, l.wood, l.white);
    GameObject& point = Child(rt, "RocketPoint", boatObject, {0.0f, 1.2f, 1.5f});
    auto& boat = boatObject.Add<TarvoBoat>();
    h.boat = &boat;
    boat.Player = &pc.transform();
    boat._Parent = &follower;
    boat.BoatKeeper = &keeper.transform();
    boat._Position = {0.0f, -1.85f, 0.4f};
    boat._Rotation = {};
    boat.CancelGravity = true;
    boat.CancelUI = true;
    boat.UiPointer = &pointer;
    boat.UpdateSpeed = 14.0f;
    boat.RocketPoint = &point.transform();

    GameObject& enemyObject = rt.CreateObject("EnemyBoat");
    enemyObject.transform().SetPosition(enemyAt);
    // The bow points at the mooring. The two places must differ, or there is no direction to look
    // along.
    enemyObject.transform().SetRotation(Quat::LookRotation(mooring - enemyAt));
    enemyObject.transform().SetLocalScale({1.4f, 1.4f, 1.4f});
    BoatModel(rt, enemyObject, l.dark, l.red);
    // The offset grows with the boat's scale of 1.4, so the launch point ends up 1.96 above the
    // water line and 1.68 ahead.
    GameObject& launch = Child(rt, "RocketPoint", enemyObject, {0.0f, 1.4f, 1.2f});
    auto& enemy = enemyObject.Add<TarvoEnemyBoat>();
    h.enemy = &enemy;
    enemy.RocketPoint = &launch.transform();
    TarvoRocket& rocket = BuildRocket(rt, "EnemyRocket", false);
    rocket.Boat = &boat;
    rocket.EnemyBoat = &enemy;
    rocket.Target = &boatObject.transform();
    enemy.Rocket = &rocket.gameObject();
    TarvoRocket& interceptor = BuildRocket(rt, "Interceptor", true);
    // Relies on the rocket's body being its first child, as BuildRocket makes it; another child
    // added before it there would be picked here instead.
    boat.EnemyRockets = {rocket.gameObject().transform().Child(0)->gameObject().Get<engine::MeshRenderer>()};
    boat.MyRockets = {&interceptor.transform()};

    // Between the shore and the enemy: sailing in declares war, sailing out ends it and puts the
    // rockets away.
    GameObject& zoneObject = rt.CreateObject("WarZone");
    const Vec3 mid = (mooring + enemyAt) * 0.5f;
    zoneObject.transform().SetPosition({mid.x, 2.0f, mid.z});
    zoneObject.transform().SetRotation(Quat::LookRotation(enemyAt - mooring));
    // Centred between the boats and 0.6 of the distance long, so a fifth stays free at either end:
    // for boats 60 apart it is 36 long and starts 12 from each.
    Zone(zoneObject, {24.0f, 6.0f, engine::Distance(mooring, enemyAt) * 0.6f});
    auto& zone = zoneObject.Add<TarvoEnemyTrigger>();
    h.zone = &zone;
    zone.Player = &pc.transform();
    zone.Boat = &boatObject.transform();
    // Both boats are told, each through its own action; the boats outlive this function, as the
    // runtime holds their objects.
    zone.OnEnter = {[&boat] { boat.DeclareWar(true); }, [&enemy] { enemy.DeclareWar(true); }};
    zone.OnExit = {[&boat] { boat.DeclareWar(false); }, [&enemy] { enemy.DeclareWar(false); },
                   [&rocket] { rocket.NonStop(true); }};

    // Buoys round the water, up while aboard: the boat keeps off the beach but at the jetty.
    GameObject& boundary = rt.CreateObject("Boundary");
    const Vec3 centre{0.0f, 0.0f, 0.0f};
    // Distances are taken from the world's origin, so the island must be centred there. A mooring
    // 40 out puts the ring at 34, inside the berth.
    const float r = engine::Distance(centre, Vec3{mooring.x, 0.0f, mooring.z}) - 6.0f;
    for (int i = 0; i < 24; ++i) {
        const float a = 15.0f * static_cast<float>(i);
        // The angle between buoy and heading, folded to 0 to 180 so that it works across north:
        // for buoy 345 and heading 10 it is 335, then 25.
        float off = std::fmod(std::fabs(a - heading) + 360.0f, 360.0f);
        if (off > 180.0f) off = 360.0f - off;
        // Leaves a gap at the jetty. For a heading of 0 the buoys at 345, 0 and 15 are left out
        // and the ones at 330 and 30 stay.
        if (off < 20.0f) continue;
        GameObject& wall = Child(rt, "Buoy", boundary);
        wall.transform().SetPosition(vr::kit::Direction(a, 0.0f) * r + Vec3{0.0f, 2.0f, 0.0f});
        wall.transform().SetRotation(Quat::Euler(0.0f, a, 0.0f));
        // Neighbours are 15 degrees apart, about 0.26 of the radius, so walls of 0.27 overlap a
        // little and leave no slit to sail through.
        wall.Add<engine::BoxCollider>().SetSize({r * 0.27f, 4.0f, 0.5f});
        Shape(rt, "Float", wall, Mesh::Sphere(), l.red, {0.0f, -1.9f, 0.0f}, {0.6f, 0.6f, 0.6f});
    }
    boundary.SetActive(false);
    boat.Boundary = &boundary;

    // The jetty's end: step on to board, step on again to land.
    SwitchController& board = BuildSwitch(rt, "BoardSwitch", mooring - vr::kit::Direction(heading, 0.0f) * 4.0f,
                                          Look().sea);
    // Each press makes the same call, so telling boarding from landing is up to the boat.
    board.OnPressed.push_back([&boat] { boat.Boat(); });
    return h;
}

// --- The ride creature, pads and doors -------------------------------------------------------------

TarvoCorki& BuildCorki(engine::Runtime& rt, Vec3 at, float heading, const std::vector<Vec3>& path,
                       TarvoPlayerController& pc, engine::CharacterController& controller) {
    // `path` is in world coordinates and must hold at least one point, since its last one sets the
    // landing place.
    const Looks& l = Look();
    GameObject& o = rt.CreateObject("Corki");
    o.transform().SetPosition(at);
    o.transform().SetRotation(Quat::Euler(0.0f, heading, 0.0f));
    // A big sea turtle with a saddle on its shell.
    GameObject& body = Child(rt, "Body", o);
    const auto& green = l.leaf;
    const auto& shellLook = l.bark;
    Shape(rt, "Shell", body, Mesh::Sphere(), shellLook, {0.0f, 0.9f, 0.0f}, {2.6f, 1.3f, 3.2f});
    Shape(rt, "Belly", body, Mesh::Sphere(), green, {0.0f, 0.55f, 0.0f}, {2.4f, 0.6f, 3.0f});
    GameObject& neck = Shape(rt, "Neck", body, Mesh::Cylinder(), green, {0.0f, 1.1f, 1.8f}, {0.45f, 0.5f, 0.45f});
    neck.transform().SetLocalRotation(Quat::Euler(50.0f, 0.0f, 0.0f));
    GameObject& head = Shape(rt, "Head", body, Mesh::Sphere(), green, {0.0f, 1.5f, 2.3f}, {0.8f, 0.7f, 0.9f});
    for (int s : {-1, 1}) {
        Shape(rt, "Eye", head, Mesh::Sphere(), l.dark, {0.3f * static_cast<float>(s), 0.15f, 0.3f}, {0.18f, 0.2f, 0.18f});
        for (float z : {1.0f, -1.0f})
            Shape(rt, "Flipper", body, Mesh::Cube(), green, {1.3f * static_cast<float>(s), 0.4f, z}, {1.0f, 0.12f, 0.5f});
    }
    // The rider stands on the saddle, so the ride carries them instead of dropping them through.
    Shape(rt, "Saddle", body, Mesh::Cube(), l.red, {0.0f, 1.55f, 0.0f}, {0.9f, 0.1f, 0.9f}).Add<engine::BoxCollider>();
    // The saddle's top is at 1.6, its middle at 1.55 plus half its thickness; the rest is how far
    // the rider's point stands above it.
    GameObject& seat = Child(rt, "Seat", body, {0.0f, 1.6f + 1.85f, 0.0f});
    GameObject& landing = rt.CreateObject("CorkiLanding");
    // Its own object in the world, not a child of the creature, so it stays by the end of the path
    // when the body goes home.
    landing.transform().SetPosition(path.back() + Vec3{2.5f, 1.96f, 0.0f});

    // Sits on the body and is linked to the creature on the root. It must exist before the ride
    // clip, which stores its address for the closing event.
    auto& end = body.Add<corki_animation>();
    auto& corki = o.Add<TarvoCorki>();
    end.corki = &corki;
    // The ride: along the path (in the creature's own frame), then the walk back home.
    const engine::Quat inverse = engine::Inverse(o.transform().rotation());
    const float leg = 3.0f;
    // Three seconds for each leg, the first one from the standing place to path[0]. Three points
    // give a clip of 9 seconds with keys at 0, 3, 6 and 9.
    auto ride = Clip(leg * static_cast<float>(path.size()), false);
    auto back = Clip(leg * static_cast<float>(path.size()), false);
    engine::TransformTrack& out = ride->Track("Body");
    engine::TransformTrack& home = back->Track("Body");
    out.PositionKey(0.0f, {});
    home.PositionKey(back->length(), {});
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vec3 local = inverse * (path[i] - at);
        out.PositionKey(leg * static_cast<float>(i + 1), local);
        // The same points in reverse time: of three, path[2] is at 0, path[1] at 3 and path[0] at
        // 6, so the way home begins where the ride ended. The keys go in from last to first.
        home.PositionKey(back->length() - leg * static_cast<float>(i + 1), local);
    }
    // Set at the very end of the clip, so EndofRide is called as the body reaches the last point,
    // around the change to Home.
    ride->AddEvent(engine::ClipEvent::Call(ride->length(), &end, &corki_animation::EndofRide));
    auto& anim = o.Add<engine::AnimationController>();
    anim.AddState("Stand", nullptr);
    anim.AddState("Ride", ride);
    anim.AddState("Home", back);
    anim.AddTransition("Stand", "Ride").WhenTrigger("start");
    anim.AddTransition("Ride", "Home").WhenFinished();
    anim.AddTransition("Home", "Stand").WhenFinished();
    corki.Player = &pc.transform();
    corki.PlayerController = &controller;
    corki.PlayerPoint = &seat.transform();
    corki.CorkiAnimator = &anim;
    corki.PlayerLandingPoint = &landing.transform();

    SwitchController& call = BuildSwitch(rt, "CorkiSwitch", at + vr::kit::Direction(heading + 90.0f, 0.0f) * 3.5f,
                                         Look().leaf);
    call.OnPressed.push_back([&corki, &anim] {
        // Presses during the ride or the way home are ignored; starting then would set off a
        // creature that is not at its place.
        if (anim.currentState() == "Stand") corki.RideCorki();
    });
    return corki;
}

// The pad and its exit are separate objects, so `to` can be anywhere. The exit point is 1.96 above
// `to`, and the mark hangs 1.9 below it to lie just over the ground.
TarvoTeleporter& BuildTeleporter(engine::Runtime& rt, const std::string& name, Vec3 at, Vec3 to) {
    const auto& pad = Look().glow;
    GameObject& o = rt.CreateObject(name);
    o.transform().SetPosition(at);
    Shape(rt, "Pad", o, Mesh::Cylinder(), pad, {0.0f, 0.05f, 0.0f}, {2.2f, 0.05f, 2.2f});
    GameObject& ring = Shape(rt, "Ring", o, Mesh::Sphere(), pad, {0.0f, 1.2f, 0.0f}, {2.3f, 2.4f, 2.3f});
    ring.Add<Bob>().height = 0.1f;
    Zone(o, {1.6f, 2.0f, 1.6f}, {0.0f, 1.0f, 0.0f});
    GameObject& exit = rt.CreateObject(name + "Exit");
    exit.transform().SetPosition(to + Vec3{0.0f, 1.96f, 0.0f});
    Shape(rt, "Mark", exit, Mesh::Cylinder(), pad, {0.0f, -1.9f, 0.0f}, {1.2f, 0.03f, 1.2f});
    auto& t = o.Add<TarvoTeleporter>();
    t.Location = &exit.transform();
    return t;
}

// The gate is laid out so that its parts meet: the posts' inner faces are at 1.6 either side, the
// door is 3.1 wide between them, and the walls begin at 2.4 where the posts end. `keys` goes both
// to the sign and to the door's own count.
DoorController& BuildDoor(engine::Runtime& rt, Vec3 at, float heading, int keys) {
    const Looks& l = Look();
    GameObject& gate = rt.CreateObject("Gate");
    gate.transform().SetPosition(at);
    gate.transform().SetRotation(Quat::Euler(0.0f, heading, 0.0f));
    for (int s : {-1, 1}) {
        GameObject& post = Shape(rt, "Post", gate, Mesh::Cube(), l.rock, {2.0f * static_cast<float>(s), 2.0f, 0.0f},
                                 {0.8f, 4.0f, 0.8f});
        post.Add<engine::BoxCollider>();
        GameObject& wall = Shape(rt, "Wall", gate, Mesh::Cube(), l.rock, {6.4f * static_cast<float>(s), 1.5f, 0.0f},
                                 {8.0f, 3.0f, 0.6f});
        wall.Add<engine::BoxCollider>();
    }
    Shape(rt, "Lintel", gate, Mesh::Cube(), l.rock, {0.0f, 4.2f, 0.0f}, {4.8f, 0.6f, 0.9f});
    GameObject& hinge = Child(rt, "Hinge", gate, {-1.55f, 0.0f, 0.0f});
    // Offset by half its width from the hinge at -1.55, the door hangs centred in the opening and
    // swings about its left edge. Its collider is on the same object and swings with it.
    GameObject& door = Shape(rt, "Door", hinge, Mesh::Cube(), l.wood, {1.55f, 1.8f, 0.0f}, {3.1f, 3.6f, 0.25f});
    door.Add<engine::BoxCollider>();
    Shape(rt, "Lock", hinge, Mesh::Cube(), l.gold, {2.6f, 1.6f, 0.2f}, {0.35f, 0.45f, 0.12f});
    auto& words = Child(rt, "Keys", gate, {0.0f, 4.2f, 0.5f}).Add<engine::WorldTextLabel>();
    words.SetText(std::to_string(keys) + " " + core::Word("island_keys", "keys"));
    words.SetSize(0.35f);
    words.color = Look().gold->color;

    auto knock = Clip(0.6f, false);
    knock->Track("Hinge")
        .RotationKey(0.0f, Quat::Identity())
        .RotationKey(0.15f, Quat::Euler(0.0f, -4.0f, 0.0f))
        .RotationKey(0.3f, Quat::Euler(0.0f, 3.0f, 0.0f))
        .RotationKey(0.6f, Quat::Identity());
    // Starts and ends at the scale the lock was built with; changing one without the other would
    // make the lock jump at each knock.
    knock->Track("Hinge/Lock").ScaleKey(0.0f, {0.35f, 0.45f, 0.12f}).ScaleKey(0.3f, {0.6f, 0.7f, 0.2f}).ScaleKey(0.6f, {0.35f, 0.45f, 0.12f});
    auto opening = Clip(1.2f, false);
    opening->Track("Hinge").RotationKey(0.0f, Quat::Identity()).RotationKey(1.2f, Quat::Euler(0.0f, -100.0f, 0.0f));
    auto open = Clip(1.0f, false);
    // Holds the angle where Opening ends, so the door stays put once it is open.
    open->Track("Hinge").RotationKey(0.0f, Quat::Euler(0.0f, -100.0f, 0.0f));
    auto& anim = gate.Add<engine::AnimationController>();
    anim.AddState("Shut", nullptr);
    anim.AddState("Knock", knock);
    anim.AddState("Opening", opening);
    anim.AddState("Open", open);
    anim.AddTransition("Shut", "Knock").WhenTrigger("key");
    anim.AddTransition("Knock", "Shut").WhenFinished();
    // The way to Opening leaves from Shut alone, so a knock has to finish before the door can
    // open.
    anim.AddTransition("Shut", "Opening").WhenTrigger("open");
    anim.AddTransition("Opening", "Open").WhenFinished();
    auto& dc = gate.Add<DoorController>();
    dc.KeyRequired = keys;
    dc.animator = &anim;
    SwitchController& knocker = BuildSwitch(rt, "DoorSwitch", at + vr::kit::Direction(heading + 180.0f, 0.0f) * 3.0f,
                                            Look().wood);
    knocker.OnPressed.push_back([&dc] { dc.DoorExecution(); });
    return dc;
}

// --- Armed islands ----------------------------------------------------------------------------------

BeeSpawner& BuildSwarm(engine::Runtime& rt, const std::string& name, Vec3 at, Vec3 hive, int bees,
                       engine::Transform& rig) {
    // Builds the zone that calls the bees, the hive and the bees themselves as three separate
    // objects, so the zone can lie away from the hive. The bees wait under one keeper, which the
    // spawner gets.
    const Looks& l = Look();
    GameObject& zoneObject = rt.CreateObject(name);
    zoneObject.transform().SetPosition(at);
    Zone(zoneObject, {10.0f, 4.0f, 10.0f}, {0.0f, 2.0f, 0.0f});
    auto& spawner = zoneObject.Add<BeeSpawner>();
    GameObject& nest = rt.CreateObject(name + "Hive");
    nest.transform().SetPosition(hive);
    for (int k = 0; k < 4; ++k) {
        // Widths of 1.4, 1.1, 0.8 and 0.5 going up give the hive its rounded taper.
        const float s = 1.4f - 0.3f * static_cast<float>(k);
        Shape(rt, "Ring", nest, Mesh::Sphere(), l.straw, {0.0f, 2.2f + 0.45f * static_cast<float>(k), 0.0f}, {s, 0.55f, s});
    }
    Shape(rt, "Door", nest, Mesh::Sphere(), l.dark, {0.0f, 2.4f, 0.62f}, {0.35f, 0.3f, 0.2f});
    GameObject& keeper = rt.CreateObject(name + "Bees");
    spawner.BeeKeper = &keeper.transform();
    for (int i = 0; i < bees; ++i) {
        GameObject& bee = Child(rt, "Bee" + std::to_string(i + 1), keeper);
        bee.SetLayer(kAimLayer);
        // Spreads the bees evenly round the hive: four of them start at headings 0, 90, 180 and
        // 270. With no bees the loop does not run, so nothing is divided by zero.
        bee.transform().SetPosition(hive + Vec3{0.0f, 2.6f, 0.0f} + vr::kit::Direction(360.0f * static_cast<float>(i) / static_cast<float>(bees), 10.0f) * 1.4f);
        auto& body = bee.Add<engine::Body>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        // A trigger: the aim ray and bullets find it, the rig never bumps into it.
        auto& sting = bee.Add<engine::SphereCollider>();
        sting.SetRadius(0.45f);
        sting.SetTrigger(true);
        GameObject& model = Child(rt, "Model", bee, {}, {0.6f, 0.6f, 0.6f});
        Shape(rt, "Body", model, Mesh::Sphere(), l.bee, {}, {0.55f, 0.5f, 0.8f});
        for (float z : {-0.12f, 0.12f}) Shape(rt, "Stripe", model, Mesh::Sphere(), l.dark, {0.0f, 0.0f, z}, {0.57f, 0.52f, 0.1f});
        Shape(rt, "Head", model, Mesh::Sphere(), l.dark, {0.0f, 0.05f, 0.45f}, {0.35f, 0.35f, 0.3f});
        Shape(rt, "Sting", model, Mesh::Cube(), l.dark, {0.0f, 0.0f, -0.45f}, {0.05f, 0.05f, 0.2f});
        for (int s : {-1, 1}) {
            GameObject& hinge = Child(rt, s < 0 ? "WingL" : "WingR", model, {0.12f * static_cast<float>(s), 0.25f, 0.0f});
            auto& flap = hinge.Add<Flap>();
            flap.side = static_cast<float>(s);
            flap.speed = 60.0f;
            // A different start for each bee, so the swarm's wings do not beat in step.
            flap.phase = static_cast<float>(i);
            Shape(rt, "Wing", hinge, Mesh::Sphere(), l.wing, {0.3f * static_cast<float>(s), 0.0f, 0.0f}, {0.6f, 0.04f, 0.3f});
        }
        auto& buzz = bee.Add<engine::AudioSource>();
        buzz.SetClip("whoosh");
        buzz.loop = true;
        buzz.playOnStart = true;
        buzz.spatial = true;
        buzz.volume = 0.25f;
        auto& b = bee.Add<TarvoBee>();
        b.Player = &rig;
        // Speeds run through 3.5, 3.75 and 4.0 and start again, while the time below grows by 0.35
        // with each bee, so the swarm does not act as one.
        b.Speed = 3.5f + 0.25f * static_cast<float>(i % 3);
        b.AllowTime = 0.8f + 0.35f * static_cast<float>(i);
        spawner.Bees.push_back(&bee.transform());
    }
    // Switching off the keeper puts the whole swarm away at once, meshes, stings and buzzing
    // included.
    keeper.SetActive(false);
    return spawner;
}

void BuildButterflies(engine::Runtime& rt, const std::string& name, Vec3 at, Vec3 halfSize, int count) {
    const Looks& l = Look();
    GameObject& group = rt.CreateObject(name);
    std::vector<engine::Transform*> corners;
    // The middles of the area's four sides, in the order -x, +x, +z, -z, and not its corners. The
    // butterflies share these same markers.
    const Vec3 ends[4] = {{-halfSize.x, 0, 0}, {halfSize.x, 0, 0}, {0, 0, halfSize.z}, {0, 0, -halfSize.z}};
    for (const Vec3& e : ends) {
        GameObject& c = Child(rt, "Corner", group);
        c.transform().SetPosition(at + e);
        corners.push_back(&c.transform());
    }
    for (int i = 0; i < count; ++i) {
        GameObject& b = Child(rt, "Butterfly" + std::to_string(i + 1), group);
        // Spreads the starting places over three columns and two rows, each butterfly 0.3 higher
        // than the one before. Number 5 starts at 0.3 of the half width to the right, 2.5 up and
        // 0.2 of the half depth forward.
        b.transform().SetPosition(at + Vec3{halfSize.x * 0.3f * static_cast<float>(i % 3 - 1), 1.0f + 0.3f * static_cast<float>(i),
                                            halfSize.z * 0.2f * static_cast<float>(i % 2)});
        Shape(rt, "Body", b, Mesh::Capsule(), l.dark, {}, {0.06f, 0.06f, 0.3f});
        for (int s : {-1, 1}) {
            GameObject& hinge = Child(rt, s < 0 ? "WingL" : "WingR", b);
            auto& flap = hinge.Add<Flap>();
            flap.side = static_cast<float>(s);
            flap.speed = 25.0f;
            flap.sweep = 60.0f;
            Shape(rt, "Upper", hinge, Mesh::Cube(), l.butterfly, {0.22f * static_cast<float>(s), 0.0f, 0.06f},
                  {0.4f, 0.02f, 0.28f});
            Shape(rt, "Lower", hinge, Mesh::Cube(), l.butterfly, {0.16f * static_cast<float>(s), 0.0f, -0.14f},
                  {0.28f, 0.02f, 0.2f});
        }
        auto& fly = b.Add<tarvo_butterfly>();
        fly.Boundary = corners;
        fly.Height = 2.5f;
    }
}

// Puts a sign in front of the player, 25 degrees below eye level, with two pictures in the same
// place of which one shows at a time. It hangs on `heading` and so turns with it.
TarvoUiElement& BuildRunStop(engine::Runtime& rt, GameObject& heading, TarvoPlayerShooter& ps) {
    const Vec3 dir = vr::kit::Direction(0.0f, -25.0f);
    GameObject& o = Child(rt, "RunStop", heading, dir * vr::kit::kPointerDistance);
    // Looking along the line from the viewer, the sign is seen square on and not from above.
    o.transform().SetLocalRotation(Quat::LookRotation(dir));
    Zone(o, {0.7f, 0.7f, 0.3f});
    auto& ui = o.Add<TarvoUiElement>();
    auto picture = [&](const char* name, const char* key, const char* fallback, bool shown) {
        GameObject& p = Child(rt, name, o);
        auto& s = p.Add<engine::SpriteRenderer>();
        s.size = {0.6f, 0.6f};
        s.color = Color(0.0f, 0.0f, 0.0f, 1.0f);
        // A hundredth nearer to the viewer than the picture, so the word is not lost in it.
        auto& label = Child(rt, "Word", p, {0.0f, 0.0f, -0.01f}).Add<engine::WorldTextLabel>();
        label.SetText(core::Word(key, fallback));
        label.SetSize(0.14f);
        p.SetActive(shown);
        return &s;
    };
    // STOP is the one shown at first, and the behaviour gets both pictures so it can swap them.
    ui.Stop = picture("Stop", "island_stop", "STOP", true);
    ui.Run = picture("Run", "island_run", "RUN", false);
    ui.PS = &ps;
    ui.ProgressSpeed = 1.0f;
    return ui;
}

}  // namespace games::island::pieces
