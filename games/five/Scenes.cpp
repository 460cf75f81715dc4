/*
 * Builds the garden scene in code and wires the game into it. RegisterGameFiveScenes hands
 * BuildGame to the kit; BuildGame puts up the scenery, then the rig with its agent, the
 * viewpoints, the countdown and last the controller, which points at the rig's and countdown's
 * parts. The builders share one set of materials through Look() and otherwise meet only in their
 * coordinates: walks, blocking boxes and viewpoints have to agree, or the agent can't reach a
 * sight. The fountain is at the origin, north is +z and east is +x.
 */
#include "games/five/Scenes.h"

#include <memory>
#include <string>

#include "core/Localize.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/five/GFiveGameController.h"
#include "games/five/GFivePlayerController.h"
#include "home/LevelReporting.h"
#include "vr/Kit.h"
#include "vr/Props.h"

namespace games::five {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;
using namespace vr::kit;  // the scene builders' props (vr/Props.h)

namespace {

// BuildGame uses this for both the rig's starting height and the agent's base offset, so the eyes
// start at the height where the agent keeps them.
constexpr float kEyeHeight = 1.6f;
constexpr float kViewTime = 6.0f;    // seconds at each viewpoint
// From the start at z -12 to the fountain's viewpoint at z -4.6 is 7.4 m, about 4.6 s at this
// speed.
constexpr float kWalkSpeed = 1.6f;   // metres a second, an easy stroll
constexpr float kTurnSpeed = 120.0f; // degrees a second
// Half a side: the garden runs from -20 to 20 on x and z. The cross, hedges, gate and lookout are
// placed from this value, but the spurs, trees, beds and viewpoints have fixed coordinates and
// won't follow a change.
constexpr float kHalfSize = 20.0f;   // the garden inside its hedge

// Few materials: the renderer draws each material and mesh once, whatever the number of objects.
struct Looks {
    std::shared_ptr<Material> grass = Material::Make(Color::FromHex(0x5E9A4E), "Grass");
    std::shared_ptr<Material> gravel = Material::Make(Color::FromHex(0xCDBB94), "Gravel");
    std::shared_ptr<Material> hedge = Material::Make(Color::FromHex(0x2F6A33), "Hedge");
    std::shared_ptr<Material> stone = Material::Make(Color::FromHex(0xB8B2A6), "Stone");
    std::shared_ptr<Material> water = Material::Make(Color::FromHex(0x3E8FCB), "Water");
    std::shared_ptr<Material> wood = Material::Make(Color::FromHex(0x8A5A33), "Wood");
    std::shared_ptr<Material> iron = Material::Make(Color::FromHex(0x2B2D31), "Iron");
    std::shared_ptr<Material> bronze = Material::Make(Color::FromHex(0x7F6A3A), "Bronze");
    std::shared_ptr<Material> trunk = Material::Make(Color::FromHex(0x6B4A2E), "Trunk");
    std::shared_ptr<Material> leaves = Material::Make(Color::FromHex(0x3B7F3A), "Leaves");
    std::shared_ptr<Material> flowers = Material::Make(Color::FromHex(0xD65A8A), "Flowers");
    std::shared_ptr<Material> blossom = Material::Make(Color::FromHex(0xF2C94C), "Blossom");

    Looks() { water->emission = Color(0.05f, 0.12f, 0.2f); }
};

// Built on the first call and kept until the program ends, so later scene builds reuse the same
// materials. Changing one shows wherever it is used: the trunk colour is also the soil of the
// flower beds, and the leaves also colour the far hills.
const Looks& Look() {
    static const Looks looks;
    return looks;
}

// Something the walk goes round: a box the navigation mesh keeps clear of.
void Block(GameObject& o, Vec3 size, Vec3 centre = {}) {
    // Size and centre are in the object's own space, so its scale applies. On a scaled cube {1, 1,
    // 1} fits the shape exactly; on an unscaled object, such as the fountain's root, the numbers
    // are metres.
    auto& box = o.Add<engine::BoxCollider>();
    box.SetSize(size);
    box.SetCentre(centre);
}

// A gravel walk the visitor keeps to: the navigation mesh is baked from the walks alone.
void Walkway(engine::Runtime& rt, GameObject& parent, const char* name, Vec3 at, Vec3 size, float heading = 0.0f) {
    GameObject& w = Shape(rt, name, parent, Mesh::Cube(), Look().gravel, at, size, {0.0f, heading, 0.0f});
    auto& floor = w.Add<engine::BoxCollider>();
    floor.SetSize({1.0f, 1.0f, 1.0f});
    floor.SetWalkable(true);
}

void BuildGround(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& ground = rt.CreateObject("Ground");
    Shape(rt, "Lawn", ground, Mesh::Plane(), l.grass, {}, {4.4f, 1.0f, 4.4f});
    // A cross through the fountain, a ring round it, and a spur to each sight off the cross.
    GameObject& walks = Child(rt, "Walks", ground);
    // The slabs are 1 cm thick and centred at slightly different heights, so their tops lie at
    // 0.010, 0.011 and 0.012 m. Where walks of different heights cross, their faces don't coincide
    // and flicker.
    Walkway(rt, walks, "NorthSouth", {0.0f, 0.005f, 0.0f}, {2.4f, 0.01f, 2.0f * kHalfSize});
    Walkway(rt, walks, "EastWest", {0.0f, 0.006f, 0.0f}, {2.0f * kHalfSize, 0.01f, 2.4f});
    for (int i = 0; i < 16; ++i) {
        // Sixteen steps of 22.5 degrees close the circle. At radius 5.2 m the slabs' centres are
        // about 2 m apart, less than their 2.3 m width, so neighbours join. The ring begins 4.1 m
        // out, clear of the corners of the fountain's box at about 3.7 m, and carries the walk
        // round where that box cuts the cross.
        const float a = static_cast<float>(i) * 22.5f;
        Walkway(rt, walks, "Ring", vr::kit::Direction(a, 0.0f) * 5.2f + Vec3{0.0f, 0.007f, 0.0f}, {2.3f, 0.01f, 2.2f}, a);
    }
    // A spur has to overlap the east-west walk, which reaches 1.2 m either side of z 0, or its
    // sight is cut off. This one runs from z 1.0 to 7.4, so it overlaps by 0.2 m and holds the
    // bench's viewpoint at z 6.7.
    Walkway(rt, walks, "ToBench", {12.0f, 0.007f, 4.2f}, {2.4f, 0.01f, 6.4f});
    Walkway(rt, walks, "ToStatue", {-11.5f, 0.007f, 4.5f}, {2.4f, 0.01f, 7.0f});
    Walkway(rt, walks, "ToRuins", {12.2f, 0.007f, -4.0f}, {2.4f, 0.01f, 6.0f});
    Walkway(rt, walks, "ToLookout", {-17.0f, 0.007f, -8.65f}, {2.4f, 0.01f, 19.7f});

    // Beyond the lookout's wall the land falls away to a lake and far hills.
    GameObject& view = rt.CreateObject("Valley");
    Shape(rt, "Lake", view, Mesh::Plane(), l.water, {-45.0f, -6.0f, -45.0f}, {7.0f, 1.0f, 7.0f});
    Shape(rt, "FarLand", view, Mesh::Plane(), l.grass, {0.0f, -6.2f, 0.0f}, {20.0f, 1.0f, 20.0f});
    for (int i = 0; i < 7; ++i) {
        // The hills fan from south (180) to west (270), centred on the lookout's direction, 225.
        // Their size s cycles through 25, 33 and 41, so neighbours differ.
        const float a = 180.0f + 15.0f * static_cast<float>(i);
        const float s = 25.0f + 8.0f * static_cast<float>(i % 3);
        Shape(rt, "Hill", view, Mesh::Sphere(), l.leaves, vr::kit::Direction(a, 0.0f) * 110.0f + Vec3{0.0f, -8.0f, 0.0f},
              {s * 1.6f, s * 0.6f, s});
    }

    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetEulerAngles({40.0f, 30.0f, 0.0f});
    auto& light = sun.Add<engine::Light>();
    light.intensity = 1.0f;
    light.ambient = Color(0.42f, 0.44f, 0.5f);
}

// The hedge round the garden, open at the gate (north) and at the lookout's corner (south-west),
// where a low wall stands instead.
void BuildHedges(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& hedges = rt.CreateObject("Hedges");
    // The middle line e is at 20.5, half a thickness outside the garden, so the hedge's inner face
    // stands at 20, where the cross walks end.
    const float h = 1.6f, t = 1.0f, e = kHalfSize + t * 0.5f;
    auto wall = [&](const char* name, Vec3 at, Vec3 size) {
        GameObject& w = Shape(rt, name, hedges, Mesh::Cube(), l.hedge, at, size);
        Block(w, {1.0f, 1.0f, 1.0f});
    };
    // North, either side of the gate's 3 m opening.
    wall("NorthW", {-(kHalfSize + 1.5f) * 0.5f - 0.75f, h * 0.5f, e}, {kHalfSize - 1.5f + t, h, t});
    // Runs from x 1.75 to 21.25, mirroring NorthW. The gate's pillars stand 1.6 to 2.4 m off the
    // centre line and so cover the inner ends.
    wall("NorthE", {(kHalfSize + 1.5f) * 0.5f + 0.75f, h * 0.5f, e}, {kHalfSize - 1.5f + t, h, t});
    wall("East", {e, h * 0.5f, 0.0f}, {t, h, 2.0f * kHalfSize + 2.0f * t});
    // South and west stop short of the south-west corner, the lookout.
    wall("South", {4.0f, h * 0.5f, -e}, {2.0f * kHalfSize - 8.0f + t, h, t});
    // Runs from z -12.5 to 20.5. The lookout's west wall reaches up to z -11, so the two overlap
    // by 1.5 m and leave no gap; the south side works the same way.
    wall("West", {-e, h * 0.5f, 4.0f}, {t, h, 2.0f * kHalfSize - 8.0f + t});
}

void BuildFountain(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& f = rt.CreateObject("Fountain");
    Block(f, {5.2f, 1.2f, 5.2f}, {0.0f, 0.6f, 0.0f});
    // The cylinder mesh is 2 units tall, so its y scale is half the height in metres. The basin
    // goes from 0 to 0.6 m and the water from 0.55 to 0.61, which puts its surface 1 cm above the
    // stone.
    Shape(rt, "Basin", f, Mesh::Cylinder(), l.stone, {0.0f, 0.3f, 0.0f}, {5.0f, 0.3f, 5.0f});
    Shape(rt, "Water", f, Mesh::Cylinder(), l.water, {0.0f, 0.58f, 0.0f}, {4.5f, 0.03f, 4.5f});
    Shape(rt, "Column", f, Mesh::Cylinder(), l.stone, {0.0f, 1.1f, 0.0f}, {0.5f, 0.8f, 0.5f});
    Shape(rt, "Bowl", f, Mesh::Cylinder(), l.stone, {0.0f, 1.9f, 0.0f}, {1.8f, 0.12f, 1.8f});
    Shape(rt, "BowlWater", f, Mesh::Cylinder(), l.water, {0.0f, 2.03f, 0.0f}, {1.6f, 0.02f, 1.6f});
    Shape(rt, "Spout", f, Mesh::Cylinder(), l.water, {0.0f, 2.5f, 0.0f}, {0.12f, 0.5f, 0.12f});
    Shape(rt, "Crest", f, Mesh::Cylinder(), l.water, {0.0f, 3.0f, 0.0f}, {0.45f, 0.08f, 0.45f});
}

void BuildBench(engine::Runtime& rt, Vec3 at, float heading) {
    const Looks& l = Look();
    GameObject& b = rt.CreateObject("Bench");
    b.transform().SetPosition(at);
    // The back slats are at negative z, so the seat faces its own +z. The heading of 180 from
    // BuildGame turns it south, towards its viewpoint.
    b.transform().SetEulerAngles({0.0f, heading, 0.0f});
    Block(b, {2.0f, 1.0f, 0.7f}, {0.0f, 0.5f, 0.0f});
    for (int i = 0; i < 4; ++i)
        Shape(rt, "Slat", b, Mesh::Cube(), l.wood, {0.0f, 0.48f, -0.22f + 0.15f * static_cast<float>(i)}, {1.9f, 0.05f, 0.12f});
    for (int i = 0; i < 3; ++i)
        Shape(rt, "BackSlat", b, Mesh::Cube(), l.wood, {0.0f, 0.65f + 0.14f * static_cast<float>(i), -0.32f},
              {1.9f, 0.1f, 0.04f}, {-8.0f, 0.0f, 0.0f});
    for (int side : {-1, 1})
        Shape(rt, side < 0 ? "EndL" : "EndR", b, Mesh::Cube(), l.iron, {0.9f * static_cast<float>(side), 0.42f, -0.05f},
              {0.07f, 0.84f, 0.6f});
}

void BuildStatue(engine::Runtime& rt, Vec3 at, float heading) {
    const Looks& l = Look();
    GameObject& s = rt.CreateObject("Statue");
    s.transform().SetPosition(at);
    s.transform().SetEulerAngles({0.0f, heading, 0.0f});
    Block(s, {1.6f, 1.2f, 1.6f}, {0.0f, 0.6f, 0.0f});
    Shape(rt, "Plinth", s, Mesh::Cube(), l.stone, {0.0f, 0.6f, 0.0f}, {1.5f, 1.2f, 1.5f});
    // The figure's origin is the top of the 1.2 m plinth, so its parts are measured from the feet
    // up. A change to the plinth's height has to be made here too.
    GameObject& figure = Child(rt, "Figure", s, {0.0f, 1.2f, 0.0f});
    Shape(rt, "LegL", figure, Mesh::Capsule(), l.bronze, {-0.15f, 0.45f, 0.0f}, {0.2f, 0.45f, 0.2f});
    Shape(rt, "LegR", figure, Mesh::Capsule(), l.bronze, {0.15f, 0.45f, 0.0f}, {0.2f, 0.45f, 0.2f});
    Shape(rt, "Body", figure, Mesh::Capsule(), l.bronze, {0.0f, 1.2f, 0.0f}, {0.5f, 0.5f, 0.32f});
    Shape(rt, "Head", figure, Mesh::Sphere(), l.bronze, {0.0f, 1.82f, 0.0f}, {0.3f, 0.34f, 0.3f});
    // One arm raised towards the fountain.
    Shape(rt, "ArmL", figure, Mesh::Capsule(), l.bronze, {-0.36f, 1.15f, 0.0f}, {0.14f, 0.36f, 0.14f}, {0.0f, 0.0f, -8.0f});
    Shape(rt, "ArmR", figure, Mesh::Capsule(), l.bronze, {0.42f, 1.6f, 0.12f}, {0.14f, 0.38f, 0.14f}, {-35.0f, 0.0f, 40.0f});
}

void BuildGate(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& g = rt.CreateObject("Gate");
    g.transform().SetPosition({0.0f, 0.0f, kHalfSize + 0.5f});
    for (int side : {-1, 1}) {
        GameObject& post = Shape(rt, side < 0 ? "PillarL" : "PillarR", g, Mesh::Cube(), l.stone,
                                 {2.0f * static_cast<float>(side), 1.4f, 0.0f}, {0.8f, 2.8f, 1.1f});
        Block(post, {1.0f, 1.0f, 1.0f});
        Shape(rt, "Ball", g, Mesh::Sphere(), l.stone, {2.0f * static_cast<float>(side), 3.05f, 0.0f}, {0.6f, 0.6f, 0.6f});
    }
    Shape(rt, "Lintel", g, Mesh::Cube(), l.stone, {0.0f, 2.95f, 0.0f}, {4.8f, 0.3f, 0.9f});
    // The iron gate stands shut: the walk only looks out through its bars.
    for (int i = 0; i < 9; ++i)
        Shape(rt, "Bar", g, Mesh::Cylinder(), l.iron, {-1.4f + 0.35f * static_cast<float>(i), 1.2f, 0.0f}, {0.05f, 1.2f, 0.05f});
    Shape(rt, "Rail", g, Mesh::Cube(), l.iron, {0.0f, 2.2f, 0.0f}, {3.2f, 0.08f, 0.08f});
    Shape(rt, "RailLow", g, Mesh::Cube(), l.iron, {0.0f, 0.3f, 0.0f}, {3.2f, 0.08f, 0.08f});
    // One box on an empty child closes the whole gate: 3.2 m wide, it exactly fills the space
    // between the pillars.
    Block(Child(rt, "Shut", g), {3.2f, 2.4f, 0.3f}, {0.0f, 1.2f, 0.0f});
}

// A low parapet at the south-west corner, over the drop to the lake.
void BuildLookout(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& o = rt.CreateObject("Lookout");
    // With walls 0.6 m thick, a middle line at 20.3 puts the inner face at 20, level with the
    // hedge's. At 0.9 m high they stay well below the eyes, while the hedge reaches eye height.
    const float e = kHalfSize + 0.3f;
    GameObject& s = Shape(rt, "WallS", o, Mesh::Cube(), l.stone, {-e + 4.5f, 0.45f, -e}, {9.6f, 0.9f, 0.6f});
    Block(s, {1.0f, 1.0f, 1.0f});
    GameObject& w = Shape(rt, "WallW", o, Mesh::Cube(), l.stone, {-e, 0.45f, -e + 4.5f}, {0.6f, 0.9f, 9.6f});
    Block(w, {1.0f, 1.0f, 1.0f});
    Shape(rt, "Telescope", o, Mesh::Cylinder(), l.bronze, {-e + 2.2f, 1.3f, -e + 2.2f}, {0.12f, 0.35f, 0.12f},
          {60.0f, 225.0f, 0.0f});
    GameObject& stand = Shape(rt, "Stand", o, Mesh::Cylinder(), l.iron, {-e + 2.0f, 0.55f, -e + 2.0f}, {0.08f, 0.55f, 0.08f});
    Block(stand, {2.0f, 2.0f, 2.0f});
}

// Broken columns of an old colonnade in the south-east quarter.
void BuildRuins(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& r = rt.CreateObject("Ruins");
    const float heights[6] = {3.2f, 1.4f, 2.6f, 0.7f, 3.4f, 1.9f};
    for (int i = 0; i < 6; ++i) {
        // Three columns to a row, two rows: i = 4 gives x 12.2 and z -14.
        const Vec3 at{9.0f + 3.2f * static_cast<float>(i % 3), 0.0f, -9.0f - 5.0f * static_cast<float>(i / 3)};
        GameObject& c = Shape(rt, "Column", r, Mesh::Cylinder(), l.stone, at + Vec3{0.0f, heights[i] * 0.5f, 0.0f},
                              {0.7f, heights[i] * 0.5f, 0.7f});
        // The box is 2 high because the mesh is; the y scale of half the height then makes it as
        // tall as the column.
        Block(c, {1.0f, 2.0f, 1.0f});
    }
    // Turned 90 degrees about z the column lies down, and 0.35, its radius, rests it on the
    // ground.
    GameObject& fallen = Shape(rt, "Fallen", r, Mesh::Cylinder(), l.stone, {12.0f, 0.35f, -16.8f}, {0.7f, 1.6f, 0.7f},
                               {0.0f, 70.0f, 90.0f});
    Block(fallen, {1.0f, 2.0f, 1.0f});
}

void BuildPlanting(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& p = rt.CreateObject("Planting");
    // The trunks have blocking boxes, so they need to stand off the walks. The closest, at x -15,
    // leaves 0.6 m to the lookout's spur.
    const Vec3 trees[6] = {{-15.0f, 0, 16.0f}, {15.0f, 0, 16.0f}, {16.0f, 0, -3.5f}, {-15.0f, 0, -4.0f},
                           {6.0f, 0, 14.0f}, {-6.0f, 0, -15.0f}};
    for (const Vec3& at : trees) {
        GameObject& t = Child(rt, "Tree", p, at);
        GameObject& trunk = Shape(rt, "Trunk", t, Mesh::Cylinder(), l.trunk, {0.0f, 1.6f, 0.0f}, {0.4f, 1.6f, 0.4f});
        Block(trunk, {1.0f, 1.0f, 1.0f});
        Shape(rt, "Crown", t, Mesh::Sphere(), l.leaves, {0.0f, 4.0f, 0.0f}, {3.4f, 3.0f, 3.4f});
    }
    // Flower beds in the four quarters of the cross: raised soil, flowers in two colours.
    for (int i = 0; i < 4; ++i) {
        const float sx = i % 2 == 0 ? 1.0f : -1.0f, sz = i < 2 ? 1.0f : -1.0f;
        GameObject& bed = Child(rt, "Bed", p, {sx * 7.0f, 0.0f, sz * 7.5f});
        // The product of the signs is 1 in the north-east and south-west quarters and -1 in the
        // others, so each bed lies across its diagonal with a long side towards the fountain.
        bed.transform().SetLocalRotation(Quat::Euler(0.0f, sx * sz * 45.0f, 0.0f));
        Block(Shape(rt, "Soil", bed, Mesh::Cube(), l.trunk, {0.0f, 0.15f, 0.0f}, {3.0f, 0.3f, 1.2f}), {1.0f, 1.0f, 1.0f});
        for (int k = 0; k < 12; ++k) {
            // Six flowers to a row, 0.5 m apart, the second row shifted by 0.25 m to stand in the
            // gaps. For k = 7 that gives x -0.5, z 0.3 and a blossom.
            const float x = -1.25f + 0.5f * static_cast<float>(k % 6), z = k < 6 ? -0.3f : 0.3f;
            Shape(rt, "Flower", bed, Mesh::Sphere(), k % 2 == 0 ? l.flowers : l.blossom, {x + (k < 6 ? 0.0f : 0.25f), 0.42f, z},
                  {0.3f, 0.22f, 0.3f});
        }
    }
}

// Where the walk stops: a spot before each sight, on the walkable ground.
void AddViewpoints(engine::Runtime& rt, GFivePlayerController& pc) {
    GameObject& points = rt.CreateObject("Viewpoints");
    const struct {
        const char* name;
        Vec3 at;
    } spots[6] = {
        {"Fountain", {0.0f, 0.0f, -4.6f}},  {"Bench", {12.0f, 0.0f, 6.7f}},     {"Lookout", {-17.0f, 0.0f, -17.0f}},
        {"Statue", {-11.5f, 0.0f, 7.2f}},   {"Gate", {0.0f, 0.0f, 17.5f}},      {"Ruins", {12.2f, 0.0f, -6.2f}},
    };
    // Points keeps bare pointers to these children's transforms, so they have to outlive the
    // walker. The spots are at ground level; the agent's base offset supplies the eye height.
    for (const auto& s : spots) pc.Points.push_back(&Child(rt, s.name, points, s.at).transform());
}

void BuildGame(engine::Runtime& rt, vr::kit::Mode mode) {
    // GoHomeScene turns the screen back to portrait on the way out.
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    BuildGround(rt);
    BuildHedges(rt);
    BuildFountain(rt);
    BuildBench(rt, {12.0f, 0.0f, 8.0f}, 180.0f);
    BuildStatue(rt, {-11.5f, 0.0f, 10.0f}, 160.0f);
    BuildGate(rt);
    BuildLookout(rt);
    BuildRuins(rt);
    BuildPlanting(rt);

    // The walker comes in by the south walk, towards the fountain.
    vr::kit::Rig rig = vr::kit::BuildRig(rt, mode, {0.0f, kEyeHeight, -12.0f});
    const Color sky = Color::FromHex(0x9CCBEA);
    SetClearColor(rig, sky);
    GFivePlayerController& pc = vr::kit::AddRig<GFivePlayerController>(rig);
    rig.pointer->SetActive(false);  // nothing to press
    auto& agent = rig.root->Add<engine::NavAgent>();
    agent.SetSpeed(kWalkSpeed);
    agent.SetTurnSpeed(kTurnSpeed);
    // GFivePlayerController counts the agent as arrived only at exactly 0 left. A larger value
    // could halt it short of the viewpoint, and the walk would never move on.
    agent.SetStoppingDistance(0.0f);
    agent.SetBaseOffset(kEyeHeight);
    pc.agent = &agent;
    // Left at its default of 0, the walker would set off again in the frame it arrives.
    pc.ViewTime = kViewTime;
    AddViewpoints(rt, pc);

    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, rig);
    countdown.message->SetText(core::Word("game_5", "Calm Walk"));
    countdown.gems->gameObject().SetActive(false);  // no gems in this game

    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::GameFive;

    GFiveGameController& gc = rt.CreateObject("GameController").Add<GFiveGameController>();
    gc._mainCamera = rig.left;
    gc.PC = &pc;
    gc.gyroController = rig.gyro;
    gc.MaskPage = countdown.mask;
    gc.WaitingPage = countdown.waitingScreen;
    gc.BlackCover = countdown.blackCover;
    gc.StartTimerLeft = countdown.timer;
    gc.fps = countdown.fps;
    // The link back comes last because the controller needs the walker first. It lets the walker
    // pass on the back key, while gc.PC lets the controller start the walk.
    pc.GC = &gc;
}

}  // namespace

void RegisterGameFiveScenes() {
    // BuildGame receives the mode as an argument and passes it to the rig, so the garden itself is
    // the same in each.
    vr::kit::RegisterModes("5", BuildGame);
}

}  // namespace games::five
