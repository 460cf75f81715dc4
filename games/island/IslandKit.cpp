/*
 * Builds an island's scenery and goal props as small trees of game objects, hung with plain
 * spheres, cubes and cylinders. The builders take their materials from the one set that Look()
 * hands out, so pieces of a kind share a material. A prop's root object stands at its place and
 * carries the tag, trigger and animation, while its meshes hang below it at local offsets. The
 * chest's clips find their parts by child name, so a name and its track must change together.
 */
#include "games/island/IslandKit.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationController.h"
#include "engine/math/Quat.h"
#include "engine/nav/NavSubsystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "vr/Kit.h"

namespace games::island::kit {

using engine::Quat;

// The materials exist by now, since member initialisers run before this body; it gives three of
// them a glow of their own.
Looks::Looks() {
    gold->emission = Color(0.35f, 0.25f, 0.05f);
    crystal->emission = Color(0.15f, 0.45f, 0.55f);
    sea->emission = Color(0.0f, 0.03f, 0.06f);
}

// Built on the first call and kept until the program ends. The set is const but the materials
// behind its pointers are not, so recolouring one changes each piece that wears it.
const Looks& Look() {
    static const Looks looks;
    return looks;
}

// Adds up the phase and places the object afresh from the rest position taken in OnStart, so
// rounding does not pile up as drift. Anything else that sets this object's local position is
// overwritten on the next frame. At the default 2 radians per second one rise and fall takes about
// 3.1 seconds.
void Bob::OnFrame() {
    phase_ += speed * time().deltaTime;
    transform().SetLocalPosition(base_ + Vec3{0.0f, height * std::sin(phase_), 0.0f});
}

void BuildGround(engine::Runtime& rt, float radius, float reach, Color grass, bool walkable) {
    const Looks& l = Look();
    GameObject& sea = rt.CreateObject("Sea");
    sea.transform().SetPosition({0.0f, -0.05f, 0.0f});
    sea.transform().SetLocalScale({80.0f, 1.0f, 80.0f});
    sea.Add<engine::MeshRenderer>(Mesh::Plane(), l.sea);

    GameObject& island = rt.CreateObject("Island");
    // Low domes: the beach rises out of the sea, the grass out of the beach.
    Shape(rt, "Beach", island, Mesh::Sphere(), l.sand, {0.0f, -0.2f, 0.0f}, {2.0f * radius, 0.5f, 2.0f * radius});
    // Made anew for each island from the colour passed in, in place of the shared grass look.
    auto grassLook = Material::Make(grass, "Grass");
    Shape(rt, "Grass", island, Mesh::Sphere(), grassLook, {0.0f, -0.22f, 0.0f}, {1.7f * radius, 0.7f, 1.7f * radius});

    // The floor: the shallows round the beach are walked on too, up to the walls.
    GameObject& floor = rt.CreateObject("Floor");
    // The box is one unit tall, so centred at -0.4 its flat top lies at 0.1, a little above the
    // sea at -0.05. The domes get no colliders here, so this top is what feet meet.
    floor.transform().SetPosition({0.0f, -0.4f, 0.0f});
    auto& box = floor.Add<engine::BoxCollider>();
    box.SetSize({2.0f * reach, 1.0f, 2.0f * reach});
    box.SetWalkable(walkable);
    if (walkable) {
        // Creatures wander on open ground: a coarse mesh is enough, and bakes in a few ms.
        engine::NavSettings nav;
        nav.cellSize = 1.2f;
        nav.cellHeight = 0.25f;
        rt.EnsureSubsystem<engine::NavSubsystem>(rt).SetSettings(nav);
    }
    GameObject& walls = rt.CreateObject("Walls");
    for (int i = 0; i < 4; ++i) {
        GameObject& w = Child(rt, "Wall" + std::to_string(i + 1), walls);
        // The four turns give +x, -x, +z and -z. Each wall is 12 tall and centred at 5, so it runs
        // from -1 to 11; being 1 thick, its inner face stands half a unit inside `reach`.
        const float s = i % 2 == 0 ? 1.0f : -1.0f;
        const bool alongX = i < 2;
        w.transform().SetPosition(alongX ? Vec3{s * reach, 5.0f, 0.0f} : Vec3{0.0f, 5.0f, s * reach});
        w.Add<engine::BoxCollider>().SetSize(alongX ? Vec3{1.0f, 12.0f, 2.0f * reach} : Vec3{2.0f * reach, 12.0f, 1.0f});
    }
}

void BuildSky(engine::Runtime& rt, float sunHeading) {
    const Looks& l = Look();
    GameObject& light = rt.CreateObject("Sunlight");
    // Turned half round from the sun's heading so that the light comes from the sun's side: a sun
    // at 30 shines along 210.
    light.transform().SetEulerAngles({50.0f, sunHeading + 180.0f, 0.0f});
    auto& sunlight = light.Add<engine::Light>();
    sunlight.color = Color::FromHex(0xFFF4DC);
    sunlight.intensity = 1.0f;
    sunlight.ambient = Color(0.42f, 0.45f, 0.5f);
    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetPosition(vr::kit::Direction(sunHeading, 40.0f) * 300.0f);
    sun.transform().SetLocalScale({24.0f, 24.0f, 24.0f});
    sun.Add<engine::MeshRenderer>(Mesh::Sphere(), l.sun);
}

GameObject& BuildPalm(engine::Runtime& rt, GameObject& parent, Vec3 at, float height, float lean) {
    const Looks& l = Look();
    GameObject& palm = Child(rt, "Palm", parent, at);
    // The turn comes from the lean, so palms that lean differently also face different ways; a
    // lean of 0 gives an upright, unturned palm.
    palm.transform().SetLocalRotation(Quat::Euler(0.0f, lean * 37.0f, 0.0f));
    // The trunk bends a little more with each segment.
    Vec3 p{0.0f, 0.0f, 0.0f};
    const int segments = 4;
    const float seg = height / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        // For a lean of 1 the tilts are 4, 8, 12 and 16 degrees. `p` is the foot of the current
        // segment; a palm 6 high has segments of 1.5.
        const float tilt = lean * static_cast<float>(i + 1) * 4.0f;
        const Vec3 up = Quat::Euler(tilt, 0.0f, 0.0f) * Vec3::Up();
        // A shape is placed by its middle, hence the half step along the tilt. The cylinder mesh
        // is two units tall, so its height scale is half the segment's length.
        GameObject& s = Shape(rt, "Trunk", palm, Mesh::Cylinder(), l.bark, p + up * (seg * 0.5f),
                              {0.34f - 0.04f * static_cast<float>(i), seg * 0.5f, 0.34f - 0.04f * static_cast<float>(i)});
        s.transform().SetLocalRotation(Quat::Euler(tilt, 0.0f, 0.0f));
        // The next segment starts where this one ends. After the last one `p` is the top of the
        // trunk, where the crown goes.
        p = p + up * seg;
    }
    GameObject& crown = Child(rt, "Crown", palm, p);
    for (int i = 0; i < 6; ++i) {
        GameObject& arm = Child(rt, "Frond", crown);
        arm.transform().SetLocalRotation(Quat::Euler(25.0f, 60.0f * static_cast<float>(i), 0.0f));
        // The leaf is 2.2 long and centred 1.1 out along its arm, so its inner end meets the crown
        // and it turns about that point.
        Shape(rt, "Leaf", arm, Mesh::Cube(), l.leaf, {0.0f, 0.0f, 1.1f}, {0.55f, 0.05f, 2.2f});
    }
    return palm;
}

GameObject& BuildRock(engine::Runtime& rt, GameObject& parent, Vec3 at, float size) {
    const Looks& l = Look();
    // Raised by a quarter of its size but 0.8 of it tall, the rock sinks about 0.15 of its size
    // into the ground and does not seem to balance on it.
    GameObject& rock = Shape(rt, "Rock", parent, Mesh::Sphere(), l.rock, at + Vec3{0.0f, size * 0.25f, 0.0f},
                             {size * 1.3f, size * 0.8f, size});
    rock.transform().SetLocalRotation(Quat::Euler(0.0f, size * 53.0f, 8.0f));
    rock.Add<engine::SphereCollider>().SetRadius(0.45f);
    return rock;
}

GameObject& BuildHut(engine::Runtime& rt, GameObject& parent, Vec3 at, float heading) {
    const Looks& l = Look();
    GameObject& hut = Child(rt, "Hut", parent, at);
    hut.transform().SetLocalRotation(Quat::Euler(0.0f, heading, 0.0f));
    Shape(rt, "Walls", hut, Mesh::Cube(), l.wood, {0.0f, 1.2f, 0.0f}, {4.0f, 2.4f, 3.2f});
    // The front wall's face is at 1.6, so at 1.61 and 0.02 thick the door stands just proud of it
    // and the two surfaces do not flicker through each other.
    Shape(rt, "Door", hut, Mesh::Cube(), l.dark, {0.0f, 0.9f, 1.61f}, {0.9f, 1.8f, 0.02f});
    for (int s : {-1, 1}) {
        GameObject& roof = Shape(rt, "Roof", hut, Mesh::Cube(), l.straw, {static_cast<float>(s) * 1.05f, 3.05f, 0.0f},
                                 {2.6f, 0.18f, 3.8f});
        // The tilts mirror each other, -35 degrees on the right and 35 on the left, so both panels
        // slope down from the ridge.
        roof.transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, -static_cast<float>(s) * 35.0f));
    }
    auto& solid = hut.Add<engine::BoxCollider>();
    solid.SetSize({4.0f, 3.4f, 3.2f});
    solid.SetCentre({0.0f, 1.7f, 0.0f});
    return hut;
}

GameObject& BuildJetty(engine::Runtime& rt, GameObject& parent, Vec3 at, float heading, float length) {
    const Looks& l = Look();
    GameObject& jetty = Child(rt, "Jetty", parent, at);
    jetty.transform().SetLocalRotation(Quat::Euler(0.0f, heading, 0.0f));
    Shape(rt, "Deck", jetty, Mesh::Cube(), l.wood, {0.0f, 0.25f, length * 0.5f}, {2.2f, 0.12f, length});
    // A pair of posts every 3 units, the first at the shore end: a length of 10 gives i from 0 to
    // 3, so posts at 0, 3, 6 and 9.
    for (int i = 0; i <= static_cast<int>(length / 3.0f); ++i)
        for (int s : {-1, 1})
            Shape(rt, "Post", jetty, Mesh::Cylinder(), l.bark,
                  {static_cast<float>(s) * 1.1f, 0.0f, 3.0f * static_cast<float>(i)}, {0.2f, 0.5f, 0.2f});
    return jetty;
}

GameObject& BuildKey(engine::Runtime& rt, const std::string& name, Vec3 at) {
    const Looks& l = Look();
    GameObject& key = rt.CreateObject(name);
    key.SetTag("gem");
    key.transform().SetPosition(at);
    auto& zone = key.Add<engine::SphereCollider>();
    zone.SetRadius(1.0f);
    zone.SetCentre({0.0f, 1.0f, 0.0f});
    zone.SetTrigger(true);
    GameObject& model = Child(rt, "Model", key, {0.0f, 1.0f, 0.0f}, {0.9f, 0.9f, 0.9f});
    // The model spins rather than the key itself, so the tag and trigger stay on an object that
    // keeps still.
    model.Add<Spin>();
    GameObject& bow = Shape(rt, "Bow", model, Mesh::Cube(), l.gold, {0.0f, 0.42f, 0.0f}, {0.32f, 0.32f, 0.06f});
    bow.transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, 45.0f));
    Shape(rt, "Shaft", model, Mesh::Cube(), l.gold, {0.0f, -0.1f, 0.0f}, {0.09f, 0.8f, 0.09f});
    Shape(rt, "Bit1", model, Mesh::Cube(), l.gold, {0.12f, -0.42f, 0.0f}, {0.18f, 0.08f, 0.08f});
    Shape(rt, "Bit2", model, Mesh::Cube(), l.gold, {0.1f, -0.26f, 0.0f}, {0.14f, 0.07f, 0.08f});
    return key;
}

GameObject& BuildChest(engine::Runtime& rt, Vec3 at, float heading) {
    const Looks& l = Look();
    GameObject& chest = rt.CreateObject("Chest");
    chest.SetTag("chest");
    chest.transform().SetPosition(at);
    chest.transform().SetRotation(Quat::Euler(0.0f, heading, 0.0f));
    auto& zone = chest.Add<engine::BoxCollider>();
    zone.SetSize({2.4f, 2.4f, 2.0f});
    zone.SetCentre({0.0f, 1.2f, 0.0f});
    zone.SetTrigger(true);
    Shape(rt, "Box", chest, Mesh::Cube(), l.wood, {0.0f, 0.45f, 0.0f}, {1.6f, 0.9f, 1.0f});
    for (float x : {-0.6f, 0.6f}) Shape(rt, "Band", chest, Mesh::Cube(), l.gold, {x, 0.45f, 0.0f}, {0.12f, 0.92f, 1.02f});
    Shape(rt, "Lock", chest, Mesh::Cube(), l.gold, {0.0f, 0.75f, 0.52f}, {0.2f, 0.25f, 0.06f});
    // The lid hinges on the back edge.
    GameObject& lid = Child(rt, "Lid", chest, {0.0f, 0.9f, -0.5f});
    // Set half a unit forward of the hinge, which puts the top back over the middle of the box;
    // turning the lid then swings it about its back edge.
    Shape(rt, "Top", lid, Mesh::Cube(), l.wood, {0.0f, 0.15f, 0.5f}, {1.64f, 0.3f, 1.04f});
    Shape(rt, "Band", lid, Mesh::Cube(), l.gold, {0.0f, 0.15f, 0.5f}, {0.12f, 0.32f, 1.06f});
    Shape(rt, "Treasure", chest, Mesh::Cube(), l.gold, {0.0f, 0.82f, 0.0f}, {1.4f, 0.1f, 0.8f});

    const Quat shut = Quat::Identity(), open = Quat::Euler(-110.0f, 0.0f, 0.0f);
    auto opening = std::make_shared<engine::AnimationClip>(1.0f, false);
    opening->Track("Lid").RotationKey(0.0f, shut).RotationKey(1.0f, open);
    // A single key holds the lid at the angle where the opening clip ends, so passing from one to
    // the other shows no jump.
    auto stands = std::make_shared<engine::AnimationClip>(1.0f, false);
    stands->Track("Lid").RotationKey(0.0f, open);
    auto& anim = chest.Add<engine::AnimationController>();
    anim.AddState("Closed", nullptr);
    anim.AddState("Opening", opening);
    anim.AddState("Open", stands);
    anim.AddTransition("Closed", "Opening").WhenTrigger("open");
    // Skips the swing: the lid goes from shut to open at once, for a chest that is to be found
    // open.
    anim.AddTransition("Closed", "Open").WhenTrigger("opened");
    anim.AddTransition("Opening", "Open").WhenFinished();
    return chest;
}

GameObject& BuildArrow(engine::Runtime& rt, GameObject& parent, Vec3 localPosition) {
    const Looks& l = Look();
    GameObject& arrow = Child(rt, "Arrow", parent, localPosition);
    GameObject& model = Child(rt, "Model", arrow);
    // Bob writes the local position each frame, so it sits on an inner object and leaves the arrow
    // itself free to be placed and turned.
    model.Add<Bob>().height = 0.05f;
    Shape(rt, "Shaft", model, Mesh::Cube(), l.arrow, {0.0f, 0.0f, -0.1f}, {0.07f, 0.03f, 0.45f});
    for (int s : {-1, 1}) {
        GameObject& barb = Shape(rt, "Head", model, Mesh::Cube(), l.arrow,
                                 {static_cast<float>(s) * 0.09f, 0.0f, 0.15f}, {0.07f, 0.03f, 0.3f});
        // Each barb turns its front end inwards. The right one starts at 0.09 and its tip moves
        // 0.15 * sin 40, about 0.1, to the left, so the two meet on the centre line.
        barb.transform().SetLocalRotation(Quat::Euler(0.0f, -static_cast<float>(s) * 40.0f, 0.0f));
    }
    return arrow;
}

}  // namespace games::island::kit
