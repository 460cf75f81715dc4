/*
 * Registers eight island scenes and builds each from one entry in a table of plans. BuildIsland
 * takes the plan, lays ground, sky and scenery, then makes the rig and countdown, then the playing
 * pieces. The plan's armed flag picks the branch: keys, a chest and optional pieces for an
 * explorer, or a gun, swarms and butterflies for a shooter. In both, one game controller and the
 * player behaviour hold pointers to each other. The rig must exist before the parts wired to its
 * head, heading or controller. Scenery comes from a seeded pattern, so an island looks the same on
 * each visit.
 */
#include "games/island/Scenes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Localize.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/math/Quat.h"
#include "engine/physics/Body.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "games/island/IslandKit.h"
#include "games/island/IslandPieces.h"
#include "games/island/TarvoDiamond.h"
#include "games/island/TarvoRocket.h"
#include "games/island/TarvoTrap.h"
#include "games/island/TarvoGameController.h"
#include "games/island/TarvoPlayerController.h"
#include "games/island/TarvoPlayerShooter.h"
#include "games/one/GOneBulletController.h"
#include "games/one/GunParts.h"
#include "home/LevelReporting.h"
#include "vr/Kit.h"

namespace games::island {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;
using namespace kit;

namespace {

// The rig's eyes stand this high over the floor; its capsule reaches from the eyes to the feet.
constexpr float kEyeHeight = 1.85f;
constexpr float kCapsuleHeight = 1.95f;
constexpr float kCapsuleRadius = 0.4f;

// A place on the ground and a heading.
struct Spot {
    // The heading is in degrees and may be left out: {8, -8} gives x 8, z -8 and heading 0, which
    // is enough for keys, as just their position is read.
    float x = 0.0f, z = 0.0f, heading = 0.0f;
    Vec3 at() const { return {x, 0.0f, z}; }
};

// What makes one island different from the next.
struct Plan {
    int number = 1;
    // Chooses the branch in BuildIsland: goals and explorer pieces are built when false, the gun,
    // swarms and butterflies when true.
    bool armed = false;
    float radius = 34.0f;  // the beach's edge
    Color grass = Color::FromHex(0x5DA845);
    float sunHeading = 30.0f;
    Spot start;
    std::vector<Spot> keys;  // explorer: the goals in order, before the chest
    Spot chest;
    std::vector<Spot> huts;
    Spot jetty;              // where it leaves the beach, and its heading out to sea
    uint32_t seed = 1;       // the scatter of palms and rocks
    // An upper limit, as is rocks: BuildScenery stops after six tries for each one wanted, so a
    // crowded island can end up with fewer.
    int palms = 14;
    int rocks = 8;

    // Explorer pieces.
    std::vector<Vec3> creatureAreas;  // a creature wandering these areas; a trap on its first spot
    std::vector<Vec3> diamonds;       // each with a rocket launcher switch beside it
    bool harbour = false;             // a boat at the jetty end, an enemy boat out at sea
    // Read only when harbour is set. It also sets the reach passed to BuildGround, so moving the
    // boat changes the extent of the ground.
    Vec3 enemyBoat;
    bool corki = false;               // the ride creature and its path
    Spot corkiAt;
    // Must hold at least one point when corki is set, because ClearOf takes the last point as the
    // landing place.
    std::vector<Vec3> corkiPath;
    // First the pad, then the place it sends the player to. An entry makes one pad, so a way back
    // needs an entry of its own.
    std::vector<std::pair<Vec3, Vec3>> teleporters;
    // Zero means no gate, and door is then ignored.
    int doorKeys = 0;                 // a gate wanting this many keys
    Spot door;
    // Armed pieces.
    std::vector<std::pair<Vec3, Vec3>> swarms;  // zone, hive
    std::vector<Vec3> butterflies;
};

// The table is built once, on the first call, and lives until the program ends, so callers may
// keep the returned reference.
const Plan& PlanOf(int number) {
    static const std::vector<Plan> plans = [] {
        // Begins as eight default plans, so the blocks below name just what differs: Coral Bay
        // sets no radius and keeps 34.
        std::vector<Plan> p(8);
        // Coral Bay: a round walk past the huts to the chest by the jetty; a creature by the
        // trap, a diamond, a pair of pads.
        p[0].start = {0, -20, 0};
        p[0].keys = {{8, -8}, {-12, 4}, {6, 16}};
        p[0].chest = {-6, 24, 180};
        p[0].huts = {{16, 6, -90}, {-18, -10, 60}};
        p[0].jetty = {0, 33, 0};
        p[0].creatureAreas = {{20, 0, -18}, {-22, 0, 14}};
        p[0].diamonds = {{-16, 0, -22}};
        p[0].teleporters = {{{-26, 0, 2}, {24, 0, -2}}};
        // Palm Reef: long and green, many palms.
        p[1].radius = 38.0f;
        p[1].grass = Color::FromHex(0x4E9C3C);
        p[1].start = {-22, -14, 60};
        p[1].keys = {{-6, -18}, {14, -6}, {20, 14}};
        p[1].chest = {-2, 22, 200};
        p[1].huts = {{-16, 10, 120}};
        p[1].jetty = {36, 4, 90};
        p[1].seed = 7;
        p[1].palms = 22;
        p[1].harbour = true;
        p[1].enemyBoat = {86, 0, 16};
        p[1].diamonds = {{-20, 0, -6}};
        // Sunset Cove.
        p[2].grass = Color::FromHex(0x7AA64A);
        p[2].sunHeading = 250.0f;
        p[2].start = {18, -18, -45};
        p[2].keys = {{4, -12}, {-14, -2}, {-8, 18}};
        p[2].chest = {12, 14, 225};
        p[2].huts = {{0, 4, 0}, {20, 0, -90}};
        p[2].jetty = {-30, -14, 245};
        p[2].seed = 11;
        p[2].corki = true;
        p[2].corkiAt = {-4, -22, 90};
        p[2].corkiPath = {{8, 0, -24}, {20, 0, -12}};
        p[2].diamonds = {{-20, 0, 10}, {16, 0, 22}};
        p[2].teleporters = {{{22, 0, 8}, {-6, 0, 24}}};
        // Lava Peak: an armed island, bees in the rocks.
        p[3].armed = true;
        p[3].grass = Color::FromHex(0x6E7A3A);
        p[3].start = {0, -24, 0};
        p[3].huts = {{-14, -14, 45}};
        p[3].jetty = {0, -33, 180};
        p[3].seed = 23;
        p[3].palms = 8;
        p[3].rocks = 18;
        p[3].swarms = {{{0, 0, -12}, {0, 0, 4}}, {{18, 0, 10}, {26, 0, 20}}};
        p[3].butterflies = {{-14, 0, 4}, {10, 0, -20}};
        // Misty Isle.
        p[4].radius = 30.0f;
        p[4].grass = Color::FromHex(0x5E9E6A);
        p[4].start = {-16, 16, 135};
        p[4].keys = {{-4, 4}, {12, 10}, {10, -12}};
        p[4].chest = {-10, -16, 30};
        p[4].huts = {{14, -2, -90}};
        p[4].jetty = {20, 22, 45};
        p[4].seed = 31;
        p[4].creatureAreas = {{4, 0, 18}, {-18, 0, -4}, {16, 0, -20}};
        p[4].doorKeys = 2;
        p[4].door = {-2, -6, 30};
        p[4].teleporters = {{{20, 0, 10}, {-20, 0, 10}}};
        // Pirate Rock.
        p[5].grass = Color::FromHex(0x8A9A4A);
        p[5].start = {20, 16, 225};
        p[5].keys = {{8, 4}, {-10, 12}, {-14, -10}};
        p[5].chest = {6, -20, 10};
        p[5].huts = {{-4, 20, 180}, {18, -6, -120}};
        p[5].jetty = {-33, 0, 270};
        p[5].seed = 43;
        p[5].rocks = 14;
        p[5].harbour = true;
        p[5].enemyBoat = {-82, 0, -20};
        p[5].diamonds = {{14, 0, 24}, {-16, 0, -20}};
        // Jungle Key: dense palms.
        p[6].radius = 36.0f;
        p[6].grass = Color::FromHex(0x3E8A34);
        p[6].start = {0, 22, 180};
        p[6].keys = {{-10, 10}, {10, 0}, {-6, -12}};
        p[6].chest = {8, -22, 0};
        p[6].huts = {{-18, -4, 90}};
        p[6].jetty = {34, 10, 90};
        p[6].seed = 59;
        p[6].palms = 28;
        p[6].corki = true;
        p[6].corkiAt = {-14, 22, 180};
        p[6].corkiPath = {{-22, 0, 6}, {-20, 0, -10}};
        p[6].creatureAreas = {{14, 0, 16}, {20, 0, -12}};
        p[6].doorKeys = 1;
        p[6].door = {0, -4, 0};
        // Crystal Atoll: an armed island.
        p[7].armed = true;
        p[7].radius = 32.0f;
        p[7].grass = Color::FromHex(0x66B28A);
        p[7].start = {-20, 0, 90};
        p[7].huts = {{14, 14, -135}};
        p[7].jetty = {-31, 0, 270};
        p[7].seed = 71;
        p[7].swarms = {{{-6, 0, 0}, {8, 0, 0}}, {{6, 0, 18}, {12, 0, 26}}, {{8, 0, -16}, {16, 0, -24}}};
        p[7].butterflies = {{-14, 0, 14}, {-10, 0, -14}, {18, 0, 2}};
        // Islands count from 1 and the vector from 0, so p[0] becomes island 1.
        for (int i = 0; i < 8; ++i) p[static_cast<std::size_t>(i)].number = i + 1;
        return p;
    }();
    // Valid numbers are 1 to 8. Others make at() throw std::out_of_range: 9 asks for index 8 of a
    // vector of 8, and 0 becomes -1, which wraps to a huge index.
    return plans.at(static_cast<std::size_t>(number - 1));
}

// A fixed pattern for the scenery, not the game's random numbers.
class Scatter {
public:
    // Spreads small seeds far apart before the first draw: seed 1 starts from 2654435762, seed 7
    // from 1401181144. The product wraps at 32 bits, which is well defined for unsigned numbers.
    explicit Scatter(uint32_t seed) : seed_(seed * 2654435761u + 1u) {}
    float Next() {
        seed_ = seed_ * 1664525u + 1013904223u;
        // Drops the low eight bits, the least random ones in this kind of generator. The 24 bits
        // left fit a float exactly, so the result lies between 0 and 16777215 / 16777216 and
        // cannot round up to 1.
        return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    }
    float Between(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t seed_;
};

// Tells whether a palm or rock may stand at p. Distances are measured on the ground, with the
// other points flattened to height 0, so p must have y 0 too. They run from centre to centre and
// take no account of how big the palm or rock is.
bool ClearOf(const Plan& plan, Vec3 p) {
    auto near = [p](const Spot& s, float d) { return engine::Distance(p, s.at()) < d; };
    if (near(plan.start, 6.0f) || near(plan.chest, 5.0f)) return false;
    for (const Spot& s : plan.keys)
        if (near(s, 4.0f)) return false;
    for (const Spot& s : plan.huts)
        if (near(s, 5.0f)) return false;
    auto nearPoint = [p](Vec3 q, float d) { return engine::Distance(p, Vec3{q.x, 0.0f, q.z}) < d; };
    for (Vec3 q : plan.creatureAreas)
        if (nearPoint(q, 8.0f)) return false;
    for (Vec3 q : plan.diamonds)
        if (nearPoint(q, 6.0f)) return false;
    for (const auto& [from, to] : plan.teleporters)
        if (nearPoint(from, 3.0f) || nearPoint(to, 3.0f)) return false;
    for (const auto& [zone, hive] : plan.swarms)
        if (nearPoint(zone, 6.0f) || nearPoint(hive, 4.0f)) return false;
    // The flag is tested first, so back() is not called on the empty path of an island without the
    // creature.
    if (plan.corki && (near(plan.corkiAt, 6.0f) || nearPoint(plan.corkiPath.back(), 5.0f))) return false;
    // An island without a gate still has its door spot at the origin; testing doorKeys first stops
    // that from clearing 11 units round the centre.
    if (plan.doorKeys > 0 && near(plan.door, 11.0f)) return false;
    return true;
}

void BuildScenery(engine::Runtime& rt, const Plan& plan) {
    GameObject& scenery = rt.CreateObject("Scenery");
    // Palms and rocks draw from this one stream in turn, so a change to the number of palms moves
    // the rocks as well.
    Scatter s(plan.seed);
    for (const Spot& h : plan.huts) BuildHut(rt, scenery, h.at(), h.heading);
    const Vec3 out = vr::kit::Direction(plan.jetty.heading, 0.0f);
    // Set 4 units inland of the plan's spot. BuildExplorerPieces moors the boat 11 units out from
    // the same spot, so these distances belong together.
    BuildJetty(rt, scenery, plan.jetty.at() - out * 4.0f, plan.jetty.heading, 14.0f);
    // Fourteen palms get at most 84 tries, so the loop ends even if ClearOf refuses nearly every
    // place.
    for (int i = 0, placed = 0; placed < plan.palms && i < plan.palms * 6; ++i) {
        // With a radius of 34, palms stand about 15.3 to 31.3 units from the centre, which keeps
        // them out of the middle and off the beach's edge.
        const float heading = s.Between(0.0f, 360.0f), r = plan.radius * s.Between(0.45f, 0.92f);
        const Vec3 at = vr::kit::Direction(heading, 0.0f) * r;
        // Drawn before the ClearOf test, so a try uses four numbers whether it is kept or not, and
        // a refused palm does not alter the places tried after it.
        const float height = s.Between(5.0f, 8.0f), lean = s.Between(-2.0f, 2.0f);
        if (!ClearOf(plan, at)) continue;
        BuildPalm(rt, scenery, at, height, lean);
        ++placed;
    }
    for (int i = 0, placed = 0; placed < plan.rocks && i < plan.rocks * 6; ++i) {
        // Rocks spread wider than palms: with a radius of 34, from 6.8 to 35.7 units, so some may
        // lie just past the beach's edge.
        const float heading = s.Between(0.0f, 360.0f), r = plan.radius * s.Between(0.2f, 1.05f);
        const Vec3 at = vr::kit::Direction(heading, 0.0f) * r;
        if (!ClearOf(plan, at)) continue;
        // The size is drawn for kept rocks only: a refused try uses two numbers, a kept one three.
        // Moving one of the plan's spots can therefore shift the rocks that follow.
        BuildRock(rt, scenery, at, s.Between(0.8f, 2.2f));
        ++placed;
    }
}

// Game One's bullet, in the island's colours; its impact shows nothing.
void BuildBullet(GameObject& o) {
    games::one::BuildGunBullet<games::one::GOneBulletController>(o, Look().bullet, kBulletLayer, 0.12f,
                                                                 [](GameObject&) {});
}

// The gun under the view, lower right, with its five muzzles round the barrel's tip.
void BuildGun(engine::Runtime& rt, TarvoPlayerShooter& ps, GameObject& head) {
    const Looks& l = Look();
    // A child of the head, so the gun turns with the view. The positions below are in the gun's
    // own space.
    GameObject& gun = Child(rt, "MachineGun", head, {0.2f, -0.24f, 0.8f}, {0.6f, 0.6f, 0.6f});
    // The quarter turn about x lays the cylinder's y axis along the gun's z, so the middle scale
    // value sets its length. The tubes and the ring do the same.
    Shape(rt, "Housing", gun, Mesh::Cylinder(), l.metal, {0.0f, 0.0f, -0.14f}, {0.13f, 0.17f, 0.13f})
        .transform()
        .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
    GameObject& barrel = Child(rt, "Barrel", gun, {0.0f, 0.0f, 0.03f});
    for (int i = 0; i < 5; ++i) {
        // Five steps of 72 degrees, turned into radians, close the circle. For i = 1 the offset is
        // about {0.0099, 0.0304, 0}.
        const float a = static_cast<float>(i) * 72.0f * 0.0174533f;
        const Vec3 off{0.032f * std::cos(a), 0.032f * std::sin(a), 0.0f};
        Shape(rt, "Tube", barrel, Mesh::Cylinder(), l.metal, off + Vec3{0.0f, 0.0f, 0.16f}, {0.022f, 0.16f, 0.022f})
            .transform()
            .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
        // Muzzles hang on the gun and not on the barrel, so turning the barrel alone leaves the
        // firing points where they are. At z 0.36 they lie ahead of the tubes, whose centres are
        // at 0.19 in gun space.
        GameObject& muzzle = Child(rt, "Muzzle" + std::to_string(i + 1), gun, off + Vec3{0.0f, 0.0f, 0.36f});
        ps.BulletPoints.push_back(&muzzle.transform());
    }
    Shape(rt, "Ring", barrel, Mesh::Cylinder(), l.gold, {0.0f, 0.0f, 0.24f}, {0.1f, 0.015f, 0.1f})
        .transform()
        .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
    ps.GunAnimation = &games::one::AddBarrelSpin(gun);
    GameObject& flash = Shape(rt, "MuzzleFlash", gun, Mesh::Sphere(), l.flash, {0.0f, 0.0f, 0.42f}, {0.16f, 0.16f, 0.28f});
    // The flash and the looping shot sound both start switched off; the shooter gets a pointer to
    // each.
    flash.SetActive(false);
    ps.MuzzelEffect = &flash;
    auto& sound = gun.Add<engine::AudioSource>();
    sound.SetClip("shot");
    sound.loop = true;
    sound.volume = 0.5f;
    sound.SetEnabled(false);
    ps.GunSound = &sound;
    ps.MachineGun = &gun.transform();
}

// The pointers own nothing and stay null until BuildIslandRig fills them.
struct IslandRig {
    vr::kit::Rig parts;
    engine::CharacterController* controller = nullptr;
    GameObject* heading = nullptr;  // follows the view's yaw
};

IslandRig BuildIslandRig(engine::Runtime& rt, const Plan& plan) {
    IslandRig r;
    // The root stands at eye height and not on the floor, which is why the capsule is shifted down
    // from it below.
    r.parts = vr::kit::BuildRig(rt, vr::kit::Mode::Viewer, plan.start.at() + Vec3{0.0f, kEyeHeight, 0.0f},
                                plan.start.heading);
    const Color sky = Color::FromHex(0x8CCBEF);
    vr::kit::SetClearColor(r.parts, sky);
    GameObject& root = *r.parts.root;
    root.SetTag("Player");
    r.controller = &root.Add<engine::CharacterController>();
    r.controller->SetRadius(kCapsuleRadius);
    r.controller->SetHeight(kCapsuleHeight);
    // The centre comes to 0.975 - 1.85 = -0.875. Half the height either way puts the capsule's
    // bottom 1.85 under the root, on the floor, and its top 0.1 above the eyes. Change either
    // constant and this still meets the floor.
    r.controller->SetCentre({0.0f, kCapsuleHeight * 0.5f - kEyeHeight, 0.0f});
    // As a child of the root it travels with the rig, while its yaw can be set apart from the
    // root's.
    r.heading = &rt.CreateObject("Heading", &root.transform());
    r.parts.head->Add<engine::AudioListener>();
    return r;
}

// What an explorer island holds besides its goals.
void BuildExplorerPieces(engine::Runtime& rt, const Plan& plan, TarvoGameController& gc, TarvoPlayerController& pc,
                         const IslandRig& rig) {
    if (!plan.creatureAreas.empty()) {
        pieces::BuildCreature(rt, "Creature", plan.creatureAreas);
        // The trap lies on one of the creature's spots; its switch a few steps off.
        const Vec3 spot = plan.creatureAreas.front() + vr::kit::Direction(30.0f, 0.0f) * 5.0f;
        TarvoTrap& trap = pieces::BuildTrap(rt, "Trap", spot);
        // Points from the trap to the island's centre, so the switch ends up 5 units further
        // inland. The trap must not lie at the origin itself, which would leave no direction to
        // normalise.
        const Vec3 inward = (Vec3{0.0f, 0.0f, 0.0f} - spot).Normalized();
        SwitchController& spring = pieces::BuildSwitch(rt, "TrapSwitch", spot + inward * 5.0f, Look().red);
        // trap is a reference, so the capture refers to the trap in the scene and stays valid
        // after this function returns, as long as the trap lives.
        spring.OnPressed.push_back([&trap] { trap.PlayTrap(); });
    }
    for (std::size_t i = 0; i < plan.diamonds.size(); ++i) {
        const Vec3 d = plan.diamonds[i];
        const std::string name = "Diamond" + std::to_string(i + 1);
        // The first place is the diamond's own. For Coral Bay's {-16, 0, -22} the other two are
        // {-9, 0, -19} and {-21, 0, -16}.
        TarvoDiamond& diamond =
            pieces::BuildDiamond(rt, name, d, {d, d + Vec3{7.0f, 0.0f, 3.0f}, d + Vec3{-5.0f, 0.0f, 6.0f}}, gc);
        // A launcher beside it: its switch sends a rocket to crack the shell.
        const Vec3 at = d + Vec3{4.0f, 0.0f, -4.0f};
        GameObject& launcher = rt.CreateObject(name + "Launcher");
        launcher.transform().SetPosition(at);
        Shape(rt, "Stand", launcher, Mesh::Cube(), Look().dark, {0.0f, 0.5f, 0.0f}, {0.8f, 1.0f, 0.8f});
        GameObject& tube = Shape(rt, "Tube", launcher, Mesh::Cube(), Look().dark, {0.0f, 1.2f, 0.0f}, {0.4f, 1.0f, 0.4f});
        // This lean is also the rocket's starting rotation, since the switch copies the tube's
        // pose at launch.
        tube.transform().SetLocalRotation(engine::Quat::Euler(-30.0f, 0.0f, 0.0f));
        TarvoRocket& rocket = pieces::BuildRocket(rt, name + "Rocket", true);
        SwitchController& fire = pieces::BuildSwitch(rt, name + "Switch", at + Vec3{0.0f, 0.0f, -3.0f}, Look().crystal);
        engine::Transform* top = &tube.transform();
        fire.OnPressed.push_back([&rocket, &diamond, top] {
            // A press does nothing while the rocket is still active or the Diamond object is
            // already showing, so one rocket can serve launch after launch.
            if (rocket.gameObject().IsActive() || diamond.Diamond->IsActive()) return;
            // Pose and target are set before the rocket is switched on, so whatever runs on
            // activation already finds them in place.
            rocket.transform().SetPositionAndRotation(top->position(), top->rotation());
            rocket.Target = &diamond.transform();
            rocket.gameObject().SetActive(true);
        });
    }
    if (plan.harbour) {
        const Vec3 out = vr::kit::Direction(plan.jetty.heading, 0.0f);
        pieces::BuildHarbour(rt, plan.jetty.at() + out * 11.0f, plan.jetty.heading, plan.enemyBoat, pc,
                             rig.heading->transform(), *rig.parts.pointer);
    }
    if (plan.corki)
        pieces::BuildCorki(rt, plan.corkiAt.at(), plan.corkiAt.heading, plan.corkiPath, pc, *rig.controller);
    for (std::size_t i = 0; i < plan.teleporters.size(); ++i)
        pieces::BuildTeleporter(rt, "Teleporter" + std::to_string(i + 1), plan.teleporters[i].first,
                                plan.teleporters[i].second);
    if (plan.doorKeys > 0) pieces::BuildDoor(rt, plan.door.at(), plan.door.heading, plan.doorKeys);
}

void BuildIsland(engine::Runtime& rt, int number) {
    const Plan& plan = PlanOf(number);
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    // Harbours reach out to the enemy boat; creatures need the ground baked for walking.
    float reach = plan.radius + 10.0f;
    // Replaces the reach from the radius instead of adding to it, so the enemy boat must lie
    // further out than the beach. Palm Reef's boat at {86, 0, 16} gives 96, against 48 without a
    // harbour.
    if (plan.harbour) reach = std::max(std::fabs(plan.enemyBoat.x), std::fabs(plan.enemyBoat.z)) + 10.0f;
    BuildGround(rt, plan.radius, reach, plan.grass, !plan.creatureAreas.empty());
    BuildSky(rt, plan.sunHeading);
    BuildScenery(rt, plan);

    const std::string fallback = "Island " + std::to_string(number);
    // Looks up a word such as island_3, with the plain "Island 3" handed over as the fallback.
    const std::string title = core::Word("island_" + std::to_string(number), fallback.c_str());
    IslandRig rig = BuildIslandRig(rt, plan);
    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, rig.parts);
    countdown.message->SetText(title);

    GameObject& controllerObject = rt.CreateObject("GameController");
    auto& gc = controllerObject.Add<TarvoGameController>();
    // Bears the same name as the registered scene, such as Island3.
    GameObject& reporting = rt.CreateObject("Island" + std::to_string(number));
    reporting.Add<home::LevelReporting>().gg = home::GameTitle::Island;

    if (!plan.armed) {
        // This branch sets gc.Player and the other sets gc.PlayerShooter, so just one of the two
        // is filled in here.
        auto& pc = vr::kit::AddRig<TarvoPlayerController>(rig.parts);
        vr::kit::WireController(gc, rig.parts, countdown, &pc);
        gc.Player = &pc;
        pc.Gmc = &gc;
        pc.characterController = rig.controller;
        pc.LookCam = &rig.parts.head->transform();
        pc.CamRotation = &rig.heading->transform();
        pc.Indicator = &BuildArrow(rt, *rig.heading, {0.0f, -0.45f, 1.8f}).transform();
        pc.Audio_Listener = rig.parts.head->Get<engine::AudioListener>();
        GameObject& keys = rt.CreateObject("Keys");
        // The order of Missions is the order of the goals: keys go in as the plan lists them, and
        // the chest must be pushed after them to stay last.
        for (std::size_t i = 0; i < plan.keys.size(); ++i) {
            GameObject& key = BuildKey(rt, "Key" + std::to_string(i + 1), plan.keys[i].at());
            key.transform().SetParent(&keys.transform(), true);
            pc.Missions.push_back(&key.transform());
        }
        pc.Missions.push_back(&BuildChest(rt, plan.chest.at(), plan.chest.heading).transform());
        // Comes after the wiring above because the harbour and the ride creature are handed pc,
        // and the diamonds gc.
        BuildExplorerPieces(rt, plan, gc, pc, rig);
    } else {
        auto& ps = vr::kit::AddRig<TarvoPlayerShooter>(rig.parts);
        vr::kit::WireController(gc, rig.parts, countdown, &ps);
        gc.PlayerShooter = &ps;
        ps.Gmc = &gc;
        ps.characterController = rig.controller;
        ps.LookCam = &rig.parts.head->transform();
        ps.CamRotation = &rig.heading->transform();
        // Limits the aim to objects on kAimLayer.
        ps.mask = engine::LayerBit(kAimLayer);
        ps.Bullet = BuildBullet;
        ps.RateOfFire = 10.0f;
        ps.aimAtTriggers = true;  // bees are triggers: the rig never bumps into them
        BuildGun(rt, ps, *rig.parts.head);
        pieces::BuildRunStop(rt, *rig.heading, ps);
        // Five bees to a swarm. The rig's root is passed in because it is the rig entering the
        // zone that releases them.
        for (std::size_t i = 0; i < plan.swarms.size(); ++i)
            pieces::BuildSwarm(rt, "Swarm" + std::to_string(i + 1), plan.swarms[i].first, plan.swarms[i].second, 5,
                               rig.parts.root->transform());
        for (std::size_t i = 0; i < plan.butterflies.size(); ++i)
            pieces::BuildButterflies(rt, "Butterflies" + std::to_string(i + 1), plan.butterflies[i], {7.0f, 0.0f, 7.0f}, 4);
        // The bullets last: the pool is the last thing the scene makes.
        ps.FillGun(rt);
    }
}

}  // namespace

// Only stores a builder under each name, Island1 to Island8; nothing is built until a builder is
// called. A ninth island would need a larger table and a higher bound both here and in PlanOf.
void RegisterIslandScenes() {
    // n is captured by value, because the loop variable is gone by the time a builder runs.
    for (int n = 1; n <= 8; ++n)
        engine::SceneRegistry::Add("Island" + std::to_string(n), [n](engine::Runtime& rt) { BuildIsland(rt, n); });
}

}  // namespace games::island
