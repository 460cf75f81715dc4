#include "games/eight/Scenes.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/Localize.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSubsystem.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "games/eight/GEightBulletController.h"
#include "games/eight/GEightEnemyController.h"
#include "games/eight/GEightEnemySpawner.h"
#include "games/eight/GEightGameController.h"
#include "games/eight/GEightPlayerController.h"
#include "games/one/GunParts.h"
#include "home/LevelReporting.h"
#include "vr/Kit.h"
#include "vr/Props.h"

namespace games::eight {

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;
using namespace vr::kit;  // the scene builders' props (vr/Props.h)

namespace {

constexpr int kEnemyLayer = 8;
constexpr int kBulletLayer = 10;
constexpr float kEyeHeight = 1.6f;
// Twenty: creatures hurt the rig only as they reach it, so a player who stops shooting is
// brought from 100 to 0 by one pool's worth.
constexpr int kEnemyCount = 20;
// The stops of the route, riding order, round a ruined square. The rig starts on the way to the first.
constexpr Vec3 kStops[] = {{0.0f, 0.0f, 10.0f}, {22.0f, 0.0f, 10.0f}, {22.0f, 0.0f, -12.0f}, {0.0f, 0.0f, -12.0f}};
constexpr Vec3 kStart{0.0f, kEyeHeight, -6.0f};
constexpr Vec3 kSquareCentre{11.0f, 0.0f, -1.0f};

struct Looks {
    std::shared_ptr<Material> ground = Material::Make(Color::FromHex(0x6B5B45), "Dust");
    std::shared_ptr<Material> road = Material::Make(Color::FromHex(0x4F4A44), "Road");
    std::shared_ptr<Material> stone = Material::Make(Color::FromHex(0x8C8173), "Stone");
    std::shared_ptr<Material> brick = Material::Make(Color::FromHex(0x7A4634), "Brick");
    std::shared_ptr<Material> wood = Material::Make(Color::FromHex(0x3E2E22), "Charred");
    std::shared_ptr<Material> skin = Material::Make(Color::FromHex(0x5E7A3A), "Hide");
    std::shared_ptr<Material> claw = Material::Make(Color::FromHex(0x2A2320), "Claw");
    std::shared_ptr<Material> core = Material::Make(Color::FromHex(0xFF7A20), "Core");
    std::shared_ptr<Material> bullet = Material::Unlit(Color::FromHex(0xFFE070), "Tracer");
    std::shared_ptr<Material> gunMetal = Material::Make(Color::FromHex(0x33383E), "GunMetal");
    std::shared_ptr<Material> gunTrim = Material::Make(Color::FromHex(0x9A7A44), "GunTrim");
    std::shared_ptr<Material> flash = Material::Unlit(Color::FromHex(0xFFC040), "Flash");
    std::shared_ptr<Material> gem = Material::Make(Color::FromHex(0x40E0FF), "Gem");
    std::shared_ptr<Material> hurt = Material::Unlit(Color(1.0f, 0.1f, 0.05f, 0.35f), "Hurt");
    std::shared_ptr<Material> sun = Material::Unlit(Color::FromHex(0xFFB070), "Sun");

    Looks() {
        gem->emission = Color(0.1f, 0.45f, 0.6f);
        // The weak point glows, so a player sees where to aim.
        core->emission = Color(0.9f, 0.4f, 0.05f);
        skin->emission = Color(0.05f, 0.07f, 0.02f);
        hurt->transparent = true;
    }
};

const Looks& Look() {
    static const Looks looks;
    return looks;
}

// --- The creatures' clips -------------------------------------------------------------------

// One pose of a creature: the whole body's lean, lift and fall, and its limbs' swing.
struct Pose {
    float lean = 0.0f;  // degrees forward
    float lift = 0.0f;
    float armL = 0.0f, armR = 0.0f;    // degrees forward (negative: raised in front)
    float spread = 12.0f;              // arms out to the sides
    float legL = 0.0f, legR = 0.0f;
    float head = 0.0f;  // nod
};

// A clip keyed from a pose at `keys` + 1 evenly spaced times; every clip drives the same
// transforms, so whichever plays leaves no limb where another left it.
std::shared_ptr<AnimationClip> PoseClip(float length, bool loop, int keys, const std::function<Pose(float)>& at) {
    auto clip = std::make_shared<AnimationClip>(length, loop);
    engine::TransformTrack& model = clip->Track("Model");
    engine::TransformTrack& armL = clip->Track("Model/ArmL");
    engine::TransformTrack& armR = clip->Track("Model/ArmR");
    engine::TransformTrack& legL = clip->Track("Model/LegL");
    engine::TransformTrack& legR = clip->Track("Model/LegR");
    engine::TransformTrack& head = clip->Track("Model/Head");
    for (int k = 0; k <= keys; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(keys);
        const float t = u * length;
        const Pose p = at(u);
        model.PositionKey(t, {0.0f, p.lift, 0.0f}).RotationKey(t, Quat::Euler(p.lean, 0.0f, 0.0f));
        armL.RotationKey(t, Quat::Euler(p.armL, 0.0f, -p.spread));
        armR.RotationKey(t, Quat::Euler(p.armR, 0.0f, p.spread));
        legL.RotationKey(t, Quat::Euler(p.legL, 0.0f, 0.0f));
        legR.RotationKey(t, Quat::Euler(p.legR, 0.0f, 0.0f));
        head.RotationKey(t, Quat::Euler(p.head, 0.0f, 0.0f));
    }
    return clip;
}

struct Clips {
    std::shared_ptr<AnimationClip> idle, walk, run, death;
};

const Clips& SharedClips() {
    static const Clips clips = [] {
        constexpr float kTau = 6.2831853f;
        Clips c;
        c.idle = PoseClip(1.6f, true, 8, [](float u) {
            Pose p;
            p.armL = p.armR = 6.0f * std::sin(u * kTau);
            p.head = 4.0f * std::sin(u * kTau);
            return p;
        });
        c.walk = PoseClip(1.0f, true, 8, [](float u) {
            Pose p;
            const float s = std::sin(u * kTau);
            p.legL = 25.0f * s;
            p.legR = -25.0f * s;
            p.armL = -20.0f * s;
            p.armR = 20.0f * s;
            p.lean = 5.0f;
            return p;
        });
        c.run = PoseClip(0.6f, true, 8, [](float u) {
            Pose p;
            const float s = std::sin(u * kTau);
            p.legL = 42.0f * s;
            p.legR = -42.0f * s;
            p.armL = -40.0f * s - 30.0f;
            p.armR = 40.0f * s - 30.0f;
            p.lean = 14.0f;
            p.lift = 0.06f * std::fabs(std::cos(u * kTau));
            return p;
        });
        // Falls onto its back and lies there.
        c.death = PoseClip(0.9f, false, 6, [](float u) {
            Pose p;
            const float e = u * u;
            p.lean = -90.0f * e;
            p.lift = 0.15f * e;
            p.armL = -120.0f * u;
            p.armR = -100.0f * u;
            p.spread = 12.0f + 50.0f * u;
            p.legL = 10.0f * u;
            p.head = -20.0f * u;
            return p;
        });
        return c;
    }();
    return clips;
}

// The clips whose end calls back into this creature.
void AddAnimation(GameObject& o, GEightEnemyController& enemy) {
    const Clips& shared = SharedClips();
    auto atk1 = PoseClip(0.8f, false, 8, [](float u) {
        // A right-handed overhead blow.
        Pose p;
        const float raise = u < 0.5f ? u / 0.5f : 1.0f - (u - 0.5f) / 0.5f * 1.4f;
        p.armR = -160.0f * raise;
        p.armL = -30.0f;
        p.lean = 10.0f + 15.0f * (u > 0.5f ? 1.0f : 0.0f) * (1.0f - u) * 2.0f;
        return p;
    });
    atk1->AddEvent(engine::ClipEvent::Call(atk1->length(), &enemy, &GEightEnemyController::EndofAttackAnimation));
    auto atk2 = PoseClip(0.8f, false, 8, [](float u) {
        // Both claws sweep in from the sides.
        Pose p;
        const float s = std::sin(u * 3.1415927f);
        p.armL = p.armR = -80.0f * s;
        p.spread = 12.0f + 60.0f * (1.0f - s);
        p.lean = 20.0f * s;
        p.head = 15.0f * s;
        return p;
    });
    atk2->AddEvent(engine::ClipEvent::Call(atk2->length(), &enemy, &GEightEnemyController::EndofAttackAnimation));
    auto flinch = PoseClip(0.4f, false, 4, [](float u) {
        Pose p;
        const float s = std::sin(u * 3.1415927f);
        p.lean = -25.0f * s;
        p.head = -30.0f * s;
        p.armL = p.armR = -40.0f * s;
        return p;
    });
    flinch->AddEvent(engine::ClipEvent::Call(flinch->length(), &enemy, &GEightEnemyController::EndDamageAnimation));

    auto& anim = o.Add<engine::AnimationController>();
    anim.AddState("Idle", shared.idle);
    anim.AddState("Walk", shared.walk);
    anim.AddState("Run", shared.run);
    anim.AddState("Death", shared.death);
    anim.AddState("Attack1", atk1);
    anim.AddState("Attack2", atk2);
    anim.AddState("Flinch", flinch);
    using engine::IntCompare;
    const char* locomotion[] = {"Idle", "Walk", "Run", "Death"};
    for (int choice = 0; choice < 4; ++choice) {
        anim.AddTransitionFromAny(locomotion[choice]).WhenTrigger("pass").WhenInteger("choose", IntCompare::Equals, choice);
        // Asked again for what already plays: the clip goes on, and the request is used up.
        anim.AddTransition(locomotion[choice], locomotion[choice])
            .WhenTrigger("pass")
            .WhenInteger("choose", IntCompare::Equals, choice);
    }
    anim.AddTransitionFromAny("Attack1").WhenTrigger("atk1");
    anim.AddTransitionFromAny("Attack2").WhenTrigger("atk2");
    anim.AddTransitionFromAny("Flinch").WhenTrigger("damage");
    // After an attack or a flinch, back to the clip "choose" asks for.
    for (const char* from : {"Attack1", "Attack2", "Flinch"})
        for (int choice = 0; choice < 4; ++choice)
            anim.AddTransition(from, locomotion[choice]).WhenFinished().WhenInteger("choose", IntCompare::Equals, choice);
    enemy.Anim = &anim;
}

// --- Creatures ------------------------------------------------------------------------------

// A hunched creature on two legs: hide-green body and arms with dark claws, a glowing head (the
// weak point). The controller and its reach sit on the top object; "Model" is what the clips move.
GameObject& BuildCreature(engine::Runtime& rt, int number) {
    const Looks& l = Look();
    GameObject& o = rt.CreateObject("Enemy" + std::to_string(number));
    o.SetTag("enemy");
    o.SetLayer(kEnemyLayer);
    auto& enemy = o.Add<GEightEnemyController>();
    // No body anywhere in a creature: its colliders are moved with it as scenery is, so a crowd
    // of creatures, or one lying on the ground, makes no contacts of its own; the rig's body and
    // the bullets' still meet them.
    auto& reach = o.Add<engine::SphereCollider>();
    reach.SetRadius(1.2f);
    reach.SetCentre({0.0f, 1.0f, 0.0f});
    reach.SetTrigger(true);
    auto& agent = o.Add<engine::NavAgent>();
    agent.SetTurnSpeed(540.0f);
    enemy.agent = &agent;

    auto part = [&](GameObject& parent, const char* name, Vec3 at) -> GameObject& {
        GameObject& p = Child(rt, name, parent, at);
        p.SetLayer(kEnemyLayer);
        return p;
    };
    auto solid = [](GameObject& p, const char* tag, Vec3 size) {
        p.SetTag(tag);
        p.Add<engine::BoxCollider>().SetSize(size);
    };
    GameObject& model = part(o, "Model", {});
    // One box for the body and legs, clear of the ground while the creature stands.
    solid(part(model, "BodyBox", {0.0f, 0.95f, 0.0f}), "enemy", {0.8f, 1.7f, 0.5f});
    GameObject& torso = part(model, "Torso", {0.0f, 1.3f, 0.0f});
    Shape(rt, "Chest", torso, Mesh::Cube(), l.skin, {}, {0.8f, 0.95f, 0.5f});
    Shape(rt, "Hump", torso, Mesh::Sphere(), l.skin, {0.0f, 0.3f, -0.2f}, {0.7f, 0.45f, 0.45f});
    Shape(rt, "Belly", torso, Mesh::Cube(), l.claw, {0.0f, -0.55f, 0.0f}, {0.6f, 0.18f, 0.42f});

    GameObject& head = part(model, "Head", {0.0f, 1.98f, 0.08f});
    head.SetTag("WeakPoint");
    auto& skull = head.Add<engine::SphereCollider>();
    skull.SetRadius(0.32f);
    Shape(rt, "Skull", head, Mesh::Sphere(), l.core, {}, {0.56f, 0.5f, 0.56f});
    Shape(rt, "Jaw", head, Mesh::Cube(), l.claw, {0.0f, -0.2f, 0.18f}, {0.36f, 0.12f, 0.24f});
    for (int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        GameObject& horn = Shape(rt, side < 0 ? "HornL" : "HornR", head, Mesh::Cylinder(), l.claw,
                                 {0.18f * s, 0.26f, -0.02f}, {0.07f, 0.16f, 0.07f});
        horn.transform().SetLocalRotation(Quat::Euler(-20.0f, 0.0f, -30.0f * s));
    }

    for (int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        GameObject& arm = part(model, side < 0 ? "ArmL" : "ArmR", {0.5f * s, 1.7f, 0.0f});
        Shape(rt, "Upper", arm, Mesh::Cube(), l.skin, {0.0f, -0.4f, 0.0f}, {0.2f, 0.8f, 0.22f});
        Shape(rt, "Claw", arm, Mesh::Cube(), l.claw, {0.0f, -0.9f, 0.06f}, {0.24f, 0.22f, 0.3f});
        GameObject& leg = part(model, side < 0 ? "LegL" : "LegR", {0.2f * s, 0.85f, 0.0f});
        Shape(rt, "Thigh", leg, Mesh::Cube(), l.skin, {0.0f, -0.42f, 0.0f}, {0.26f, 0.85f, 0.28f});
        Shape(rt, "Foot", leg, Mesh::Cube(), l.claw, {0.0f, -0.8f, 0.1f}, {0.28f, 0.1f, 0.42f});
    }

    AddAnimation(o, enemy);
    o.SetActive(false);
    return o;
}

// --- The gun --------------------------------------------------------------------------------

void BuildBullet(GameObject& o) {
    games::one::BuildGunBullet<GEightBulletController>(o, Look().bullet, kBulletLayer, 0.1f, [](GameObject& impact) {
        auto& sparks = Sparks(impact, Color::FromHex(0xFFB040), 3.0f, 0.06f, 0.3f);
        sparks.gravity = {0.0f, -4.0f, 0.0f};
        sparks.maxParticles = 16;
        impact.Add<BurstOnShow>().count = 10;
    });
}

// A boxy machine gun under the view, lower right, with five muzzles round its snout.
void BuildGun(engine::Runtime& rt, GEightPlayerController& pc, GameObject& head) {
    const Looks& l = Look();
    GameObject& gun = Child(rt, "MachineGun", head, {0.22f, -0.26f, 0.75f}, {0.45f, 0.45f, 0.45f});
    Shape(rt, "Receiver", gun, Mesh::Cube(), l.gunMetal, {0.0f, 0.0f, -0.12f}, {0.16f, 0.18f, 0.4f});
    Shape(rt, "Grip", gun, Mesh::Cube(), l.gunTrim, {0.0f, -0.16f, -0.22f}, {0.09f, 0.2f, 0.1f});
    Shape(rt, "Drum", gun, Mesh::Cylinder(), l.gunTrim, {0.0f, -0.12f, -0.02f}, {0.16f, 0.05f, 0.16f})
        .transform()
        .SetLocalRotation(Quat::Euler(0.0f, 0.0f, 90.0f));
    GameObject& snout = Child(rt, "Snout", gun, {0.0f, 0.0f, 0.1f});
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 72.0f * 0.0174533f;
        const Vec3 off{0.035f * std::cos(a), 0.035f * std::sin(a), 0.0f};
        Shape(rt, "Tube", snout, Mesh::Cylinder(), l.gunMetal, off + Vec3{0.0f, 0.0f, 0.14f}, {0.024f, 0.14f, 0.024f})
            .transform()
            .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
        GameObject& muzzle = Child(rt, "Muzzle" + std::to_string(i + 1), gun, off + Vec3{0.0f, 0.0f, 0.4f});
        pc.BulletPoints.push_back(&muzzle.transform());
    }
    // The snout turns while the gun fires.
    auto spin = std::make_shared<AnimationClip>(0.2f, true);
    engine::TransformTrack& track = spin->Track("Snout");
    for (int k = 0; k <= 3; ++k)
        track.RotationKey(0.2f / 3.0f * static_cast<float>(k), Quat::Euler(0.0f, 0.0f, 120.0f * static_cast<float>(k)));
    pc.GunAnimation = &gun.Add<engine::ClipPlayer>(spin, false);

    GameObject& flash = Child(rt, "MuzzleFlash", gun, {0.0f, 0.0f, 0.44f});
    Shape(rt, "Core", flash, Mesh::Sphere(), l.flash, {}, {0.12f, 0.12f, 0.2f});
    auto& sparks = flash.Add<engine::ParticleSystem>();
    sparks.color = Color::FromHex(0xFFD070);
    sparks.speed = 2.5f;
    sparks.size = 0.03f;
    sparks.lifetime = 0.12f;
    sparks.spread = 25.0f;
    sparks.rate = 60.0f;
    sparks.Play();
    flash.SetActive(false);
    pc.MuzzelEffect = &flash;

    auto& sound = gun.Add<engine::AudioSource>();
    sound.SetClip("shot");
    sound.loop = true;
    sound.volume = 0.5f;
    pc.FireSound = &sound;

    pc.MachineGun = &gun.transform();
}

// --- The ruined town ------------------------------------------------------------------------

// A fixed pattern, not the game's random numbers.
struct Pattern {
    uint32_t seed = 2024u;
    float operator()() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
};

// A ruined house: four walls of uneven height with gaps, solid for creatures and bullets alike.
void Ruin(engine::Runtime& rt, GameObject& town, Vec3 centre, Vec3 size, float heading, Pattern& next) {
    const Looks& l = Look();
    GameObject& house = Child(rt, "Ruin", town, centre);
    house.transform().SetLocalRotation(Quat::Euler(0.0f, heading, 0.0f));
    const float t = 0.4f;
    struct Side {
        Vec3 at;
        float length;
        bool alongX;
    };
    const Side sides[] = {{{0.0f, 0.0f, size.z * 0.5f}, size.x, true},
                          {{0.0f, 0.0f, -size.z * 0.5f}, size.x, true},
                          {{size.x * 0.5f, 0.0f, 0.0f}, size.z, false},
                          {{-size.x * 0.5f, 0.0f, 0.0f}, size.z, false}};
    for (const Side& s : sides) {
        // Each wall in two pieces round a gap, broken off at different heights.
        const float gapAt = 0.25f + 0.5f * next(), gap = 0.8f + 0.8f * next();
        const float a = s.length * gapAt - gap * 0.5f, b = s.length - a - gap;
        const float pieces[2][2] = {{-s.length * 0.5f + a * 0.5f, a}, {s.length * 0.5f - b * 0.5f, b}};
        for (const auto& piece : pieces) {
            if (piece[1] < 0.3f) continue;
            const float h = size.y * (0.45f + 0.55f * next());
            const Vec3 along = s.alongX ? Vec3{piece[0], 0.0f, 0.0f} : Vec3{0.0f, 0.0f, piece[0]};
            const Vec3 dims = s.alongX ? Vec3{piece[1], h, t} : Vec3{t, h, piece[1]};
            GameObject& wall = Shape(rt, "Wall", house, Mesh::Cube(), next() < 0.5f ? l.stone : l.brick,
                                     s.at + along + Vec3{0.0f, h * 0.5f, 0.0f}, dims);
            wall.Add<engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        }
    }
    // A charred beam fallen across it, and rubble.
    GameObject& beam = Shape(rt, "Beam", house, Mesh::Cube(), l.wood, {0.0f, size.y * 0.35f, 0.0f},
                             {size.x * 0.9f, 0.22f, 0.22f});
    beam.transform().SetLocalRotation(Quat::Euler(0.0f, 30.0f * next(), 18.0f));
    for (int i = 0; i < 3; ++i) {
        const float r = 0.4f + 0.5f * next();
        Shape(rt, "Rubble", house, Mesh::Cube(), l.stone,
              {(next() - 0.5f) * size.x * 0.6f, r * 0.3f, (next() - 0.5f) * size.z * 0.6f}, {r, r * 0.6f, r})
            .transform()
            .SetLocalRotation(Quat::Euler(0.0f, 90.0f * next(), 10.0f));
    }
}

void BuildTown(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& ground = rt.CreateObject("Ground");
    ground.transform().SetPosition(kSquareCentre + Vec3{0.0f, -0.5f, 0.0f});
    auto& floor = ground.Add<engine::BoxCollider>();
    // Walkable only as far as the creatures come from: the bake is the costly part of the build.
    floor.SetSize({60.0f, 1.0f, 58.0f});
    floor.SetWalkable(true);
    // Creatures run across an open square between ruins: 60 cm cells still find every way between
    // them, and bake in about a quarter less time than half-metre ones.
    engine::NavSettings nav;
    nav.cellSize = 0.6f;
    nav.cellHeight = 0.2f;
    rt.EnsureSubsystem<engine::NavSubsystem>(rt).SetSettings(nav);
    Shape(rt, "Dust", ground, Mesh::Plane(), l.ground, {0.0f, 0.5f, 0.0f}, {9.0f, 1.0f, 9.0f});

    // The road the rig rides, stop to stop.
    GameObject& road = rt.CreateObject("Road");
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec3 a = kStops[i], b = kStops[(i + 1) % 4];
        const Vec3 mid = (a + b) * 0.5f;
        const float length = engine::Distance(a, b) + 3.0f;
        const bool alongX = std::fabs(a.x - b.x) > 0.1f;
        Shape(rt, "Segment", road, Mesh::Cube(), l.road, mid + Vec3{0.0f, 0.01f, 0.0f},
              alongX ? Vec3{length, 0.02f, 3.0f} : Vec3{3.0f, 0.02f, length});
    }

    GameObject& sunlight = rt.CreateObject("Sunlight");
    sunlight.transform().SetEulerAngles({38.0f, 25.0f, 0.0f});
    auto& light = sunlight.Add<engine::Light>();
    light.color = Color::FromHex(0xFFD2A0);
    light.intensity = 1.0f;
    light.ambient = Color(0.42f, 0.36f, 0.34f);
    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetPosition(kSquareCentre + vr::kit::Direction(205.0f, 22.0f) * 140.0f);
    sun.transform().SetLocalScale({14.0f, 14.0f, 14.0f});
    sun.Add<engine::MeshRenderer>(Mesh::Sphere(), l.sun);

    // Ruined houses: one in the middle of the square, the rest outside it, clear of the road and
    // of the spawn spots, so the creatures run round them.
    GameObject& town = rt.CreateObject("Town");
    Pattern next;
    Ruin(rt, town, kSquareCentre, {9.0f, 4.0f, 8.0f}, 8.0f, next);
    const Vec3 houses[] = {{-10.0f, 0.0f, 2.0f},  {-5.0f, 0.0f, -20.0f}, {11.0f, 0.0f, 22.0f}, {32.0f, 0.0f, 0.0f},
                           {38.0f, 0.0f, -26.0f}, {11.0f, 0.0f, -24.0f}, {-17.0f, 0.0f, 24.0f}, {38.0f, 0.0f, 24.0f}};
    for (const Vec3& h : houses) Ruin(rt, town, h, {5.0f + 2.0f * next(), 3.0f + 2.0f * next(), 5.0f}, 90.0f * next(), next);
    // A broken tower on the far side.
    GameObject& tower = Shape(rt, "Tower", town, Mesh::Cylinder(), l.stone, {44.0f, 6.0f, -6.0f}, {4.0f, 6.0f, 4.0f});
    tower.Add<engine::BoxCollider>().SetSize({0.7f, 2.0f, 0.7f});
}

// --- Menus and labels -----------------------------------------------------------------------

// A red veil over the view, shown for a moment on every hit the rig takes.
engine::ClipPlayer& BuildHitFlash(engine::Runtime& rt, GameObject& head) {
    GameObject& flash = Child(rt, "HitFlash", head);
    GameObject& veil = Shape(rt, "Veil", flash, Mesh::Quad(), Look().hurt, {0.0f, 0.0f, 0.35f}, {1.2f, 0.8f, 1.0f});
    veil.SetActive(false);
    auto clip = std::make_shared<AnimationClip>(0.3f, false);
    clip->Track("Veil").ScaleKey(0.0f, {1.2f, 0.8f, 1.0f}).ScaleKey(0.3f, {1.6f, 1.1f, 1.0f});
    clip->AddEvent(0.0f, [&veil] { veil.SetActive(true); });
    clip->AddEvent(0.3f, [&veil] { veil.SetActive(false); });
    return flash.Add<engine::ClipPlayer>(clip, false);
}

void BuildGame(engine::Runtime& rt, vr::kit::Mode mode) {
    const Looks& l = Look();
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    BuildTown(rt);

    vr::kit::Rig rig = vr::kit::BuildRig(rt, mode, kStart);
    const Color dusk = Color::FromHex(0xC48A62);
    SetClearColor(rig, dusk);
    GEightPlayerController& pc = vr::kit::AddRig<GEightPlayerController>(rig);
    // The rig's body: what the stops, the gems and the creatures' reach feel passing.
    rig.root->SetTag("Player");
    auto& rigBody = rig.root->Add<engine::Body>();
    rigBody.SetKinematic(true);
    rigBody.SetUseGravity(false);
    auto& reach = rig.root->Add<engine::BoxCollider>();
    reach.SetSize({1.0f, 1.8f, 1.0f});
    reach.SetCentre({0.0f, -kEyeHeight + 0.9f, 0.0f});
    reach.SetTrigger(true);
    auto& ride = rig.root->Add<engine::NavAgent>();
    ride.SetBaseOffset(kEyeHeight);
    ride.SetSpeed(4.0f);
    ride.SetTurnSpeed(90.0f);
    ride.SetEnabled(false);  // still until a run starts
    pc.agent = &ride;
    pc.RayPoint = &rig.head->transform();
    pc.mask = engine::LayerBit(kEnemyLayer);
    pc.Bullet = BuildBullet;
    // 8 a second: the 21st shot comes 2.5 s after the first, once that bullet's flight is over.
    pc.RateOfFire = 8.0f;
    BuildGun(rt, pc, *rig.head);
    pc.Flash = &BuildHitFlash(rt, *rig.head);
    rig.pointer->SetActive(false);  // shown with the menus

    // Health and score low on the left of the view, clear of the menus and the gun.
    const Color gold = Color::FromHex(0xFFE080), red = Color::FromHex(0xFF7060);
    Caption(rt, *rig.head, "HealthCaption", core::Word("health", "Health"), {-0.5f, -0.46f, 2.0f}, 0.1f, red);
    pc.HealthViewer = &Caption(rt, *rig.head, "Health", "100", {-0.5f, -0.6f, 2.0f}, 0.16f, red);
    Caption(rt, *rig.head, "ScoreCaption", core::Word("score", "Score"), {-0.12f, -0.46f, 2.0f}, 0.1f, gold);
    pc.ScoreViewer = &Caption(rt, *rig.head, "Score", "0", {-0.12f, -0.6f, 2.0f}, 0.16f, gold);

    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, rig);
    countdown.message->SetText(core::Word("game_8", "Rail Raid"));

    GameObject& controllerObject = rt.CreateObject("GameController");
    GEightGameController& gc = controllerObject.Add<GEightGameController>();
    vr::kit::WireController(gc, rig, countdown, &pc);
    gc.PLC = &pc;
    gc.Pointer = rig.pointer;
    gc.PointViewer = rig.pointViewer;
    pc.GMC = &gc;
    pc.UiPointer = rig.pointer;

    // The route: a "spawner" volume round each stop; its children are the spots the wave comes from,
    // out beyond the road and ahead of where the rig arrives.
    GameObject& spawnerObject = rt.CreateObject("EnemySpawner");
    GEightEnemySpawner& spawner = spawnerObject.Add<GEightEnemySpawner>();
    spawner.Speed = 2.0f;
    pc.Spawner = &spawner;
    GameObject& route = rt.CreateObject("Route");
    for (int i = 0; i < 4; ++i) {
        GameObject& stop = Child(rt, "Stop" + std::to_string(i + 1), route, kStops[i]);
        stop.SetTag("spawner");
        auto& zone = stop.Add<engine::BoxCollider>();
        zone.SetSize({6.0f, 4.0f, 6.0f});
        zone.SetCentre({0.0f, 2.0f, 0.0f});
        zone.SetTrigger(true);
        pc.Points.push_back(&stop.transform());
        Vec3 out = kStops[i] - kSquareCentre;
        out.y = 0.0f;
        const float outward = std::atan2(out.x, out.z) * 57.29578f;
        for (int k = 0; k < 4; ++k) {
            const float heading = outward - 60.0f + 40.0f * static_cast<float>(k);
            GameObject& spot = Child(rt, "Spot" + std::to_string(k + 1), stop);
            spot.transform().SetPosition(kStops[i] + vr::kit::Direction(heading, 0.0f) * (13.0f + static_cast<float>(k % 2) * 2.0f));
        }
    }

    for (int i = 0; i < kEnemyCount; ++i) {
        GameObject& creature = BuildCreature(rt, i + 1);
        creature.transform().SetPosition(kSquareCentre + Vec3{static_cast<float>(i) - 10.0f, 0.0f, -40.0f});
        auto* enemy = creature.Get<GEightEnemyController>();
        enemy->Player = &rig.root->transform();
        enemy->PC = &pc;
        enemy->Spawner = &spawner;
        spawner.Enemies.push_back(&creature.transform());
    }

    // Gems halfway along each stretch of road, at the height of the rig's body.
    for (int i = 0; i < 4; ++i) {
        GameObject& gem = rt.CreateObject("Gem" + std::to_string(i + 1));
        gem.SetTag("gem");
        gem.transform().SetPosition((kStops[i] + kStops[(i + 1) % 4]) * 0.5f + Vec3{0.0f, 1.0f, 0.0f});
        auto& pick = gem.Add<engine::SphereCollider>();
        pick.SetRadius(0.5f);
        pick.SetTrigger(true);
        GameObject& stone = Shape(rt, "Stone", gem, Mesh::Cube(), l.gem, {}, {0.35f, 0.35f, 0.35f});
        auto turn = std::make_shared<AnimationClip>(2.0f, true);
        for (int k = 0; k <= 4; ++k)
            turn->Track("Stone").RotationKey(0.5f * static_cast<float>(k), Quat::Euler(45.0f, 90.0f * static_cast<float>(k), 45.0f));
        gem.Add<engine::ClipPlayer>(turn, true);
        stone.transform().SetLocalRotation(Quat::Euler(45.0f, 0.0f, 45.0f));
        pc.Gems.push_back(&gem);
    }

    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::GameEight;

    // The start menu; the view set-up in a row under the buttons, above the health and score
    // the rig carries low on the left.
    GameObject& menu = vr::kit::BuildStartMenu(rt, "MainMenu", rig, pc, 0.0f, false, {{0.0f, -0.66f, 0.0f}, true});
    gc.MainMenu = &menu;
    Caption(rt, menu, "Title", core::Word("game_8", "Rail Raid"), {0.0f, 0.85f, 0.0f}, 0.3f, gold);
    vr::kit::AddGazeButton(rt, menu, "Start", core::Word("start", "Start"), {0.0f, 0.38f, 0.0f}, [&gc] { gc.StartGameButton(); });
    vr::kit::AddGazeButton(rt, menu, "Lobby", core::Word("lobby", "Lobby"), {-0.65f, -0.32f, 0.0f}, [&gc] { gc.GoHomeButton(); });
    vr::kit::AddGazeButton(rt, menu, "Home", core::Word("home", "Home"), {0.65f, -0.32f, 0.0f}, [&gc] { gc.ExitButton(); });

    // The game-over menu: one menu for the rig and the controller alike.
    GameObject& over = vr::kit::BuildMenu(rt, "GameOverMenu", rig, 0.0f, false);
    gc.GameOverMenu = &over;
    pc.GameOverMenu = &over;
    // A dark back: the red title would hardly show on the desert's sky.
    Pane(rt, over, "Back", {0.0f, 0.38f, 0.05f}, {2.64f, 1.9f}, Color(0.09f, 0.1f, 0.16f, 0.88f));
    Caption(rt, over, "Title", core::Word("game_over", "Game over"), {0.0f, 1.12f, 0.0f}, 0.3f, red);
    Caption(rt, over, "ScoreCaption", core::Word("score", "Score"), {-0.45f, 0.86f, 0.0f}, 0.14f);
    Caption(rt, over, "BestCaption", core::Word("best", "Best"), {0.45f, 0.86f, 0.0f}, 0.14f);
    pc.GameOverScore = &MenuLabel(rt, over, "Score", {-0.45f, 0.66f, 0.0f}, 60.0f, Color::White());
    pc.GameOverHighScore = &MenuLabel(rt, over, "Best", {0.45f, 0.66f, 0.0f}, 60.0f, gold);
    // The buttons keep clear of the menu's middle, where the pointer is when it opens.
    vr::kit::GazeButtonLook wide;
    wide.size = {1.2f, 0.34f};
    wide.textSize = 0.12f;
    vr::kit::AddGazeButton(rt, over, "Start", core::Word("start", "Start"), {-0.7f, 0.3f, 0.0f}, [&gc] { gc.StartGameButton(); },
                           true, wide);
    vr::kit::AddGazeButton(rt, over, "Resume", core::Word("resume_10", "Resume (10 gems)"), {0.7f, 0.3f, 0.0f},
                           [&gc] { gc.ResumeGame(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Home", core::Word("home", "Home"), {0.0f, -0.3f, 0.0f}, [&gc] { gc.ExitButton(); }, true,
                           wide);

    // The gun's bullets last, all made now: firing only switches them on.
    pc.FillGun(rt);
}

}  // namespace

void RegisterGameEightScenes() {
    vr::kit::RegisterModes("8", BuildGame);
}

}  // namespace games::eight
