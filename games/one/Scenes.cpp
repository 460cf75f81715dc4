/*
 * Builds Game One's scene in code and registers the builder with the shared kit. BuildGame makes
 * the world first, then the rig, gun, countdown, spawner, controller, gems and menus, and links
 * them by plain pointers once both ends exist. Bullets and bats are passed on as template
 * functions that dress an empty object, and they share one set of materials. The bullet pool is
 * filled last, from the template and settings given to the gun earlier.
 */
#include "games/one/Scenes.h"

#include <cmath>
#include <string>

#include "core/Localize.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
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
#include "games/one/GOneBulletController.h"
#include "games/one/GunParts.h"
#include "games/one/GOneEnemy.h"
#include "games/one/GOneEnemySpawner.h"
#include "games/one/GOneGameController.h"
#include "games/one/GOneGem.h"
#include "games/one/GOnePlayerController.h"
#include "home/LevelReporting.h"
#include "vr/FaceTheView.h"
#include "vr/Kit.h"
#include "vr/Props.h"

namespace games::one {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;
using namespace vr::kit;  // the scene builders' props (vr/Props.h)

namespace {

constexpr Vec3 kEyes{0.0f, 1.6f, 0.0f};

// --- Props that only make the scene look alive --------------------------------------------------

// Wings beat about the body's long axis.
class Flap : public engine::Behaviour {
public:
    float side = 1.0f;
    float speed = 14.0f;  // radians per second
    float phase = 0.0f;
    void OnFrame() override {
        phase += speed * time().deltaTime;
        // The angle swings 40 degrees either way round 10, so with side 1 a wing moves between -30
        // and 50. At 14 radians per second a full beat takes about 0.45 s.
        transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, side * (10.0f + 40.0f * std::sin(phase))));
    }
};

// A muzzle flash that never looks the same twice.
class Flicker : public engine::Behaviour {
public:
    void OnFrame() override {
        // One factor drives all three axes, so the flash keeps its long shape while its size
        // changes: 0.6 gives a width of 0.096 and a length of 0.168.
        const float s = random().Range(0.6f, 1.2f);
        transform().SetLocalScale({s * 0.16f, s * 0.16f, s * 0.28f});
        transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, random().Range(0.0f, 90.0f)));
    }
};

struct Looks {
    std::shared_ptr<Material> batSkin = Material::Make(Color::FromHex(0x7A5A86), "BatSkin");
    std::shared_ptr<Material> batWing = Material::Make(Color::FromHex(0x5A3F66), "BatWing");
    std::shared_ptr<Material> batEye = Material::Unlit(Color::FromHex(0xFF3030), "BatEye");
    std::shared_ptr<Material> bullet = Material::Unlit(Color::FromHex(0xFFE070), "Bullet");
    std::shared_ptr<Material> gunMetal = Material::Make(Color::FromHex(0x3B4046), "GunMetal");
    std::shared_ptr<Material> gunTrim = Material::Make(Color::FromHex(0x8A6A3A), "GunTrim");
    std::shared_ptr<Material> flash = Material::Unlit(Color::FromHex(0xFFC040), "Flash");
    std::shared_ptr<Material> gem = Material::Make(Color::FromHex(0x40E0FF), "Gem");
    std::shared_ptr<Material> ground = Material::Make(Color::FromHex(0x34473A), "Ground");
    std::shared_ptr<Material> rock = Material::Make(Color::FromHex(0x55565E), "Rock");
    std::shared_ptr<Material> tree = Material::Make(Color::FromHex(0x2E2420), "DeadTree");
    std::shared_ptr<Material> moon = Material::Unlit(Color::FromHex(0xF4EFD8), "Moon");
    std::shared_ptr<Material> star = Material::Unlit(Color::FromHex(0xCFD8FF), "Star");

    Looks() {
        gem->emission = Color(0.1f, 0.45f, 0.6f);
        // Bats stand out against the night sky by a faint glow of their own.
        batSkin->emission = Color(0.12f, 0.06f, 0.14f);
        batWing->emission = Color(0.1f, 0.05f, 0.12f);
    }
};

// Made on the first call and kept until the program ends, so later scene visits, bats and bullets
// use the same materials. A change to one of them at run time would show on everything that wears
// it.
const Looks& Look() {
    static const Looks looks;
    return looks;
}

}  // namespace

// --- Templates ----------------------------------------------------------------------------

void BuildBullet(GameObject& o) {
    // At 60 m/s a trail of 0.12 s is about 7 m long.
    BuildGunBullet<GOneBulletController>(o, Look().bullet, kBulletLayer, 0.12f, [](GameObject& impact) {
        Sparks(impact, Color::FromHex(0xFFB040), 3.0f, 0.06f, 0.35f);
        impact.Add<BurstOnShow>().count = 8;
    });
}

namespace {

// Dresses an empty object as a bat: logic, body, collider and sound on the root, looks in the
// children. The children are known by their order, Body as 0 and Death as 1, so a new child of the
// root belongs after both.
void BuildBat(GameObject& o) {
    engine::Runtime& rt = o.runtime();
    const Looks& l = Look();
    o.SetName("Bat");
    o.SetTag("enemy");
    o.SetLayer(kBatLayer);
    auto& e = o.Add<GOneEnemy>();
    auto& body = o.Add<engine::Body>();
    // Kinematic, so hits and gravity do not push the bat about; it goes where code puts it.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& box = o.Add<engine::BoxCollider>();
    // Fits the body at its scale of 2.2: with wings level, the inner part ends at (0.16 + 0.3 +
    // 0.275) * 2.2 = 1.6 from the middle and the box reaches 1.7, leaving the tips outside. The
    // root is not scaled with Body, so a new scale there needs a new size here.
    box.SetSize({3.4f, 1.3f, 1.4f});
    e.SelfCollider = &box;
    auto& sound = o.Add<engine::AudioSource>();
    sound.SetClip("whoosh");
    sound.loop = true;
    sound.playOnStart = true;
    sound.spatial = true;
    sound.volume = 0.4f;
    e.BatSound = &sound;

    // Child 0: the bat itself.
    GameObject& bat = Child(rt, "Body", o, {}, {2.2f, 2.2f, 2.2f});
    Shape(rt, "Torso", bat, Mesh::Sphere(), l.batSkin, {}, {0.42f, 0.36f, 0.5f});
    GameObject& head = Shape(rt, "Head", bat, Mesh::Sphere(), l.batSkin, {0.0f, 0.1f, 0.26f}, {0.28f, 0.26f, 0.26f});
    Shape(rt, "EarL", head, Mesh::Cube(), l.batSkin, {-0.22f, 0.55f, 0.0f}, {0.22f, 0.6f, 0.15f});
    Shape(rt, "EarR", head, Mesh::Cube(), l.batSkin, {0.22f, 0.55f, 0.0f}, {0.22f, 0.6f, 0.15f});
    Shape(rt, "EyeL", head, Mesh::Sphere(), l.batEye, {-0.2f, 0.1f, 0.42f}, {0.18f, 0.18f, 0.12f});
    Shape(rt, "EyeR", head, Mesh::Sphere(), l.batEye, {0.2f, 0.1f, 0.42f}, {0.18f, 0.18f, 0.12f});
    for (int side : {-1, 1}) {
        GameObject& hinge = Child(rt, side < 0 ? "WingL" : "WingR", bat, {0.16f * static_cast<float>(side), 0.05f, 0.0f});
        auto& flap = hinge.Add<Flap>();
        // Opposite signs mirror the swing, and the equal phase keeps both wings rising and falling
        // together; equal signs would tilt them like a propeller.
        flap.side = static_cast<float>(-side);
        flap.phase = 0.0f;
        const float s = static_cast<float>(side);
        Shape(rt, "Inner", hinge, Mesh::Cube(), l.batWing, {0.3f * s, 0.0f, -0.02f}, {0.55f, 0.03f, 0.42f});
        GameObject& tip = Shape(rt, "Outer", hinge, Mesh::Cube(), l.batWing, {0.72f * s, 0.0f, -0.1f}, {0.4f, 0.03f, 0.3f});
        tip.transform().SetLocalRotation(Quat::Euler(0.0f, -25.0f * s, 0.0f));
    }

    // Child 1: the burst it dies in.
    GameObject& death = Child(rt, "Death", o);
    Sparks(death, Color::FromHex(0x9A3050), 4.0f, 0.12f, 0.6f);
    death.Add<BurstOnShow>().count = 24;
    death.SetActive(false);
}

// --- Scene parts ----------------------------------------------------------------------------

void BuildWorld(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& ground = rt.CreateObject("Ground");
    ground.transform().SetLocalScale({12.0f, 1.0f, 12.0f});
    ground.Add<engine::MeshRenderer>(Mesh::Plane(), l.ground);

    GameObject& moonlight = rt.CreateObject("Moonlight");
    moonlight.transform().SetEulerAngles({35.0f, 150.0f, 0.0f});
    auto& light = moonlight.Add<engine::Light>();
    light.color = Color::FromHex(0xB8C4FF);
    light.intensity = 0.9f;
    light.ambient = Color(0.22f, 0.22f, 0.32f);

    GameObject& moon = rt.CreateObject("Moon");
    // At 180 the moon stands nearer than the stars' dome at 200, so it covers the stars behind it.
    moon.transform().SetPosition(vr::kit::Direction(20.0f, 28.0f) * 180.0f);
    moon.transform().SetLocalScale({16.0f, 16.0f, 16.0f});
    moon.Add<engine::MeshRenderer>(Mesh::Sphere(), l.moon);

    // Stars on a dome; a fixed pattern, not the game's random numbers.
    GameObject& sky = rt.CreateObject("Stars");
    // The same sequence runs on into the ring below, so changing the number of stars or the draws
    // for each also reshapes the stones and trees.
    uint32_t seed = 12345u;
    auto next = [&seed] {
        // The product is meant to wrap at 32 bits. The next line keeps the top 24, which a float
        // holds exactly, so the result runs from 0 up to but not including 1.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 160; ++i) {
        const float heading = next() * 360.0f, pitch = 8.0f + next() * 75.0f, size = 0.4f + next() * 0.6f;
        Shape(rt, "Star", sky, Mesh::Sphere(), l.star, vr::kit::Direction(heading, pitch) * 200.0f, {size, size, size});
    }

    // Standing stones and dead trees in a ring: the bats come from beyond them.
    GameObject& ring = rt.CreateObject("Ring");
    for (int i = 0; i < 14; ++i) {
        // Fourteen props stand about 25.7 degrees apart, turned by 7: number 1 is at 32.7. Their
        // distance of 16 to 21 stays inside the low spawn points.
        const float heading = static_cast<float>(i) * (360.0f / 14.0f) + 7.0f;
        const float r = 16.0f + 5.0f * next();
        const Vec3 at = vr::kit::Direction(heading, 0.0f) * r;
        if (i % 2 == 0) {
            const float h = 1.5f + 2.5f * next();
            GameObject& stone = Shape(rt, "Stone", ring, Mesh::Cube(), l.rock, at + Vec3{0.0f, h * 0.5f, 0.0f},
                                      {1.2f + next(), h, 0.9f + next()});
            stone.transform().SetLocalRotation(Quat::Euler(next() * 8.0f, next() * 90.0f, next() * 8.0f));
        } else {
            const float h = 3.0f + 3.0f * next();
            // The cylinder mesh is two units tall, so half the height is both its scale and its
            // centre: a trunk of 4 is scaled by 2, centred at 2 and stands on the ground.
            GameObject& trunk = Shape(rt, "Tree", ring, Mesh::Cylinder(), l.tree, at + Vec3{0.0f, h * 0.5f, 0.0f},
                                      {0.35f, h * 0.5f, 0.35f});
            // Branch heights are in the trunk's own space, where it runs from -1 to 1: 0.2, 0.45
            // and 0.7 all lie in the upper half.
            for (int b = 0; b < 3; ++b) {
                GameObject& branch = Shape(rt, "Branch", trunk, Mesh::Cylinder(), l.tree,
                                           {0.0f, 0.2f + 0.25f * static_cast<float>(b), 0.0f}, {0.5f, 0.45f, 0.5f});
                branch.transform().SetLocalRotation(Quat::Euler(0.0f, 120.0f * static_cast<float>(b), 50.0f));
                branch.transform().Translate({0.0f, 0.5f, 0.0f});
            }
        }
    }
}

}  // namespace

// The gun rides under the view, lower right; its five muzzles sit round the barrels' tips.
GameObject& BuildGun(engine::Runtime& rt, PooledGun<GOneBulletController>& pc, GameObject& head) {
    const Looks& l = Look();
    GameObject& gun = Child(rt, "MachineGun", head, {0.2f, -0.22f, 0.8f}, {0.6f, 0.6f, 0.6f});
    // Round all the way: the gun turns to its target with a roll of its own, and looks the same.
    Shape(rt, "Housing", gun, Mesh::Cylinder(), l.gunMetal, {0.0f, 0.0f, -0.14f}, {0.13f, 0.17f, 0.13f})
        .transform()
        .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
    Shape(rt, "Cap", gun, Mesh::Sphere(), l.gunTrim, {0.0f, 0.0f, -0.31f}, {0.12f, 0.12f, 0.08f});
    // The spin clip finds this part by the name "Barrel", so a new name here must also go into
    // AddBarrelSpin.
    GameObject& barrel = Child(rt, "Barrel", gun, {0.0f, 0.0f, 0.03f});
    for (int i = 0; i < 5; ++i) {
        // Five tubes at steps of 72 degrees, in radians: tube 1 sits at about (0.010, 0.030) from
        // the axis.
        const float a = static_cast<float>(i) * 72.0f * 0.0174533f;
        const Vec3 off{0.032f * std::cos(a), 0.032f * std::sin(a), 0.0f};
        GameObject& tube = Shape(rt, "Tube", barrel, Mesh::Cylinder(), l.gunMetal, off + Vec3{0.0f, 0.0f, 0.16f},
                                 {0.022f, 0.16f, 0.022f});
        tube.transform().SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
        // A child of the gun and not of the barrel, so the muzzles hold still while the barrels
        // spin. Each sits at 0.36, just past its tube's end at 0.03 + 0.16 + 0.16 = 0.35.
        GameObject& muzzle = Child(rt, "Muzzle" + std::to_string(i + 1), gun, off + Vec3{0.0f, 0.0f, 0.36f});
        // FireGun draws from the first muzzleCount points, 5 by default, through at(), which
        // throws past the end; with fewer points here a shot could fail.
        pc.BulletPoints.push_back(&muzzle.transform());
    }
    Shape(rt, "Ring", barrel, Mesh::Cylinder(), l.gunTrim, {0.0f, 0.0f, 0.24f}, {0.1f, 0.015f, 0.1f})
        .transform()
        .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));

    // The barrels turn while the gun fires.
    pc.GunAnimation = &AddBarrelSpin(gun);

    GameObject& flash = Child(rt, "MuzzleFlash", gun, {0.0f, 0.0f, 0.42f});
    Shape(rt, "Core", flash, Mesh::Sphere(), l.flash, {}, {1.0f, 1.0f, 1.0f}).Add<Flicker>();
    Sparks(flash, Color::FromHex(0xFFD070), 2.5f, 0.03f, 0.12f).rate = 60.0f;
    flash.Get<engine::ParticleSystem>()->spread = 25.0f;
    flash.Get<engine::ParticleSystem>()->Play();
    flash.SetActive(false);
    pc.MuzzelEffect = &flash;

    auto& sound = gun.Add<engine::AudioSource>();
    sound.SetClip("shot");
    sound.loop = true;
    sound.volume = 0.5f;
    // Has to start disabled. With the sound setting off ShowAim leaves this source alone, so it
    // stays as built; with it on, Play is called just on the change from disabled to enabled.
    sound.SetEnabled(false);
    pc.GunSound = &sound;

    pc.MachineGun = &gun.transform();
    return gun;
}

namespace {

// The mode matters in two places here, the kind of rig and the spot of the live score; the rest is
// the same in each mode.
void BuildGame(engine::Runtime& rt, vr::kit::Mode mode) {
    const Looks& l = Look();
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    BuildWorld(rt);

    vr::kit::Rig rig = vr::kit::BuildRig(rt, mode, kEyes);
    const Color night = Color::FromHex(0x0C1024);
    SetClearColor(rig, night);
    GOnePlayerController& pc = vr::kit::AddRig<GOnePlayerController>(rig);
    // The player's body: what a bat must reach.
    rig.root->SetTag("Player");
    auto& reach = rig.root->Add<engine::BoxCollider>();
    reach.SetSize({1.0f, 1.8f, 1.0f});
    // With a height of 1.8 the box spans from 1.4 below the root to 0.4 above it.
    reach.SetCentre({0.0f, -0.5f, 0.0f});
    reach.SetTrigger(true);
    pc.View = &rig.head->transform();
    // The gun fires while its ray hits, so with these two layers stones, trees and ground neither
    // draw fire nor shield a bat.
    pc.mask = engine::LayerBit(kBatLayer) | engine::LayerBit(kGemLayer);
    pc.Bullet = BuildBullet;
    // With the default pool of 25, a bullet is taken back about 2.5 s after its shot. A faster
    // rate shortens that unless the pool grows, which must happen before FillGun.
    pc.RateOfFire = 10.0f;
    BuildGun(rt, pc, *rig.head);
    rig.pointer->SetActive(false);  // shown with the menus

    // Kills during play, up and to the left of the view; in the viewer's wider view further out,
    // clear of the menus' titles.
    const Vec3 liveAt = mode == vr::kit::Mode::Viewer ? Vec3{-1.0f, 0.6f, 2.0f} : Vec3{-0.62f, 0.78f, 2.0f};
    auto& live = Caption(rt, *rig.head, "ScoreLive", "0", liveAt, 0.14f, Color::FromHex(0xFFE080));
    pc.ScoreLive = &live;

    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, rig);
    // No level line in this game: the title instead.
    countdown.message->SetText(core::Word("game_1", "Sky Guard"));

    // Bats come from beyond the stones and from high above.
    GameObject& spawnerObject = rt.CreateObject("EnemySpawner");
    GOneEnemySpawner& spawner = spawnerObject.Add<GOneEnemySpawner>();
    spawner.Player = &rig.root->transform();
    // Bats are numbered as they are made, so each one of the ring can be found by name.
    spawner.EnemyPrefab = [made = std::make_shared<int>(0)](GameObject& o) {
        BuildBat(o);
        // Comes after BuildBat, which sets the plain name "Bat". The counter is held by a shared
        // pointer, so copies of this template carry on one count and names do not repeat.
        o.SetName("Bat" + std::to_string(++*made));
    };
    spawner.MaxCacheSize = 20;
    for (int i = 0; i < 12; ++i) {
        GameObject& p = Child(rt, "Spawn" + std::to_string(i + 1), spawnerObject);
        const float heading = static_cast<float>(i) * 30.0f;
        // Pitch repeats 6, 13, 20 round the circle: point 4 is at heading 120 and pitch 13. At a
        // distance of 27 even the steepest is about 25 out level, past the ring's 21.
        const float pitch = 6.0f + static_cast<float>(i % 3) * 7.0f;
        p.transform().SetPosition(kEyes + vr::kit::Direction(heading, pitch) * 27.0f);
        spawner.SpawnPoints.push_back(&p.transform());
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& p = Child(rt, "SpawnHigh" + std::to_string(i + 1), spawnerObject);
        // Headings 45, 135, 225 and 315. A pitch of 55 at distance 30 puts them about 26 above the
        // ground.
        p.transform().SetPosition(kEyes + vr::kit::Direction(45.0f + 90.0f * static_cast<float>(i), 55.0f) * 30.0f);
        spawner.SpawnPoints.push_back(&p.transform());
    }

    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::GameOne;

    GameObject& controllerObject = rt.CreateObject("GameController");
    // Made before the gems and menus because they keep its address or a reference to it, so it
    // must live as long as they can still call it.
    GOneGameController& gc = controllerObject.Add<GOneGameController>();

    // Three gems in front of the player, shown by the spawner now and then.
    for (int i = 0; i < 3; ++i) {
        GameObject& gem = rt.CreateObject("Gem" + std::to_string(i + 1));
        gem.SetLayer(kGemLayer);
        gem.transform().SetPosition(kEyes + vr::kit::Direction(-30.0f + 30.0f * static_cast<float>(i), 12.0f) * 9.0f);
        auto& solid = gem.Add<engine::SphereCollider>();
        // This sphere is solid because the aim ray skips triggers by default; without it, looking
        // at a gem would not make the gun fire.
        solid.SetRadius(0.35f);
        GameObject& stone = Shape(rt, "Stone", gem, Mesh::Cube(), l.gem, {}, {0.4f, 0.4f, 0.4f});
        stone.transform().SetLocalRotation(Quat::Euler(45.0f, 0.0f, 45.0f));
        gem.Add<Spin>();
        GameObject& pick = Child(rt, "Pick", gem);
        auto& zone = pick.Add<engine::SphereCollider>();
        zone.SetRadius(0.6f);
        zone.SetTrigger(true);
        // GOneGem hides its direct parent, so it belongs on this child. The trigger's 0.6 is wider
        // than the solid 0.35, so an incoming bullet enters it first.
        pick.Add<GOneGem>().GC = &gc;
        gem.SetActive(false);
        spawner.Gems.push_back(&gem);
    }

    // The start menu.
    GameObject& menu = vr::kit::BuildStartMenu(rt, "Menu", rig, pc, 0.0f, false);
    Caption(rt, menu, "Title", core::Word("game_1", "Sky Guard"), {0.0f, 0.85f, 0.0f}, 0.3f, Color::FromHex(0xFFE080));
    vr::kit::AddGazeButton(rt, menu, "Play", core::Word("play", "Play"), {0.0f, 0.38f, 0.0f}, [&gc] { gc.StartGame(); });
    vr::kit::AddGazeButton(rt, menu, "Lobby", core::Word("lobby", "Lobby"), {-0.65f, -0.32f, 0.0f}, [&gc] { gc.GoHomeButton(); });
    vr::kit::AddGazeButton(rt, menu, "Home", core::Word("home", "Home"), {0.65f, -0.32f, 0.0f}, [&gc] { gc.GoHomeScene(); });

    // The game-over menu.
    GameObject& over = vr::kit::BuildMenu(rt, "GameOverMenu", rig, 0.0f, false);
    over.Add<vr::FaceTheView>().view = &rig.head->transform();
    Caption(rt, over, "Title", core::Word("game_over", "Game over"), {0.0f, 1.12f, 0.0f}, 0.3f, Color::FromHex(0xFF8070));
    Caption(rt, over, "KillsCaption", core::Word("kills", "Kills"), {-0.45f, 0.86f, 0.0f}, 0.14f);
    Caption(rt, over, "BestCaption", core::Word("best", "Best"), {0.45f, 0.86f, 0.0f}, 0.14f);
    pc.Score = &MenuLabel(rt, over, "Score", {-0.45f, 0.66f, 0.0f}, 60.0f, Color::White());
    pc.MaxScore = &MenuLabel(rt, over, "MaxScore", {0.45f, 0.66f, 0.0f}, 60.0f, Color::FromHex(0xFFE080));
    // The menu opens centred on the pointer: the buttons keep clear of that spot, or a player
    // who keeps looking where the last bat came from would pick one without meaning to.
    vr::kit::GazeButtonLook wide;
    wide.size = {1.2f, 0.34f};
    wide.textSize = 0.12f;
    // Buttons 1.2 wide centred at 0.7 begin 0.1 from the middle, and rows 0.34 high at 0.3 begin
    // 0.13 from it. That leaves a free cross with arms 0.2 and 0.26 wide; larger buttons need
    // wider spacing.
    constexpr float kColumn = 0.7f, kUpperRow = 0.3f, kLowerRow = -0.3f;
    vr::kit::AddGazeButton(rt, over, "Restart", core::Word("restart", "Restart"), {-kColumn, kUpperRow, 0.0f},
                           [&gc] { gc.RestartLevel(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Resume", core::Word("resume", "Resume (5 gems)"), {kColumn, kUpperRow, 0.0f},
                           [&gc] { gc.ResumeLevel(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Lobby", core::Word("lobby", "Lobby"), {-kColumn, kLowerRow, 0.0f},
                           [&gc] { gc.GoHomeButton(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Home", core::Word("home", "Home"), {kColumn, kLowerRow, 0.0f}, [&gc] { gc.GoHomeScene(); },
                           true, wide);

    gc._mainCamera = rig.left;
    // WaitingScreen and WaitingPage are one object here, as are Mask and MaskPage, so switching
    // one of a pair switches the other.
    gc.WaitingScreen = countdown.waitingScreen;
    gc.WaitingPage = countdown.waitingScreen;
    gc.Mask = countdown.mask;
    gc.MaskPage = countdown.mask;
    gc.EnemySpawner = &spawner;
    gc.PC = &pc;
    gc.Menu = &menu;
    gc.GameOverScreen = &over;
    gc.Pointer = rig.pointer;
    gc.gyroController = rig.gyro;
    gc.BlackCover = countdown.blackCover;
    gc.fps = countdown.fps;
    gc.StartTimerLeft = countdown.timer;
    gc.GemViewer = countdown.gems;

    // Without this link kills go uncounted and the game-over menu shows 0.
    pc.GC = &gc;
    pc.GameOverScreen = &over;
    pc.Pointer = rig.pointer;
    pc.enemySpawner = &spawner;

    // The gun's bullets last: the pool is the last thing the scene makes, as when firing made it.
    pc.FillGun(rt);
}

}  // namespace

void RegisterGameOneScenes() {
    vr::kit::RegisterModes("1", BuildGame);
}

}  // namespace games::one
