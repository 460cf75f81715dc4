// Game Six's scenes: "6" (viewer mode) and "6.1" (phone mode). A small propeller plane over a
// sea, weaving through tall pillars on a grid of nine cells that keeps wrapping round it; golden
// rings with a gem in them; a dock of little workers where the player waits between flights.
#include "games/six/Scenes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Localize.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "games/six/GSixGameController.h"
#include "games/six/GSixPlayerController.h"
#include "games/six/GameSixStage.h"
#include "home/LevelReporting.h"
#include "services/viewer/HeadPose.h"
#include "vr/Kit.h"
#include "vr/Props.h"

namespace games::six {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;
using namespace vr::kit;  // the scene builders' props (vr/Props.h)

// Where the player waits with the menus: on a dock above the sea, behind the field.
constexpr Vec3 kLobby{0.0f, 62.0f, -62.0f};
// Each flight starts a second short of the field, at the height every forward wrap keeps: a
// pillar drawn at the start would end a flight before the player could steer.
constexpr Vec3 kStart{0.0f, 10.5f, -75.0f};
// The craft rides ahead of and below the eyes, so the player sees it bank.
constexpr Vec3 kCraftAt{0.0f, -1.1f, 3.6f};
constexpr int kPillarsPerCell = 4;
// A cell's local units are half a world unit: the pillars' and the ring's ranges of ±25 span
// the whole 100 × 100 cell.
constexpr float kCellScale = 2.0f;
constexpr float kPillarLength = 30.0f;  // local; 60 tall, so every pillar crosses the flight height

const Color kSky = Color::FromHex(0x9FD4F5);

// A cylinder one across and one long along z: a pillar's girth is its x and y scale, its length
// its z scale, and no turned child under that uneven scale.
const std::shared_ptr<Mesh>& Shaft() {
    static const std::shared_ptr<Mesh> shaft = [] {
        const Mesh& upright = *Mesh::Cylinder();
        const Quat lay = Quat::Euler(90.0f, 0.0f, 0.0f);  // +y to +z
        std::vector<engine::MeshVertex> vertices = upright.vertices();
        for (engine::MeshVertex& v : vertices) {
            v.position = lay * v.position;
            v.position.z *= 0.5f;
            v.normal = lay * v.normal;
        }
        return std::make_shared<Mesh>("Shaft", std::move(vertices), upright.indices());
    }();
    return shaft;
}

// The builder's own fixed pattern for the one-off layouts; the game's dice stay untouched.
Draw FixedPattern(uint32_t seed) {
    return [state = std::make_shared<uint32_t>(seed)](float lo, float hi) {
        *state = *state * 1664525u + 1013904223u;
        const float u = static_cast<float>(*state >> 8) / static_cast<float>((1u << 24) - 1u);
        return lo + (hi - lo) * u;
    };
}

struct Looks {
    std::shared_ptr<Material> world = Material::Make(Color::FromHex(0x75CA9A), "World");  // recoloured each flight
    std::shared_ptr<Material> sea = Material::Make(Color::FromHex(0x3A86B8), "Sea");
    std::shared_ptr<Material> ring = Material::Make(Color::FromHex(0xFFC933), "Ring");
    std::shared_ptr<Material> gem = Material::Make(Color::FromHex(0x40E0FF), "Gem");
    std::shared_ptr<Material> body = Material::Make(Color::FromHex(0xE8433A), "PlaneBody");
    std::shared_ptr<Material> wing = Material::Make(Color::FromHex(0xF4F1E8), "PlaneWing");
    std::shared_ptr<Material> dark = Material::Make(Color::FromHex(0x2B2F36), "PlaneDark");
    std::shared_ptr<Material> glass = Material::Make(Color::FromHex(0x8FD8FF), "Canopy");
    std::shared_ptr<Material> wood = Material::Make(Color::FromHex(0x9A6B3F), "Plank");
    std::shared_ptr<Material> skin = Material::Make(Color::FromHex(0xF2C4A0), "WorkerSkin");
    std::shared_ptr<Material> overall = Material::Make(Color::FromHex(0xF2A81D), "WorkerOverall");
    std::shared_ptr<Material> boots = Material::Make(Color::FromHex(0x3A3F4A), "WorkerBoots");

    Looks() {
        world->emission = Color(0.12f, 0.12f, 0.14f);  // the pillars stay bright on their shaded side
        ring->emission = Color(0.35f, 0.25f, 0.05f);
        gem->emission = Color(0.1f, 0.45f, 0.6f);
    }
};

// One set per scene: the stage's colour changes with each flight and must start afresh.
struct Build {
    engine::Runtime& rt;
    Looks looks;
};

// A cell: four pillars (tagged "enemy") and a ring (the gem) in the cell's own coordinates,
// turned so its local z is up and scaled so ±25 spans the cell.
GameSixCellController& BuildCell(Build& b, GameObject& stage, const std::string& name, int column, int row,
                                 const Draw& pattern) {
    engine::Runtime& rt = b.rt;
    GameObject& cell = Child(rt, name, stage, {GSixGameController::kCellSize * static_cast<float>(column), 0.0f,
                                               GSixGameController::kCellSize * static_cast<float>(row)},
                             {kCellScale, kCellScale, kCellScale});
    cell.transform().SetLocalRotation(Quat::Euler(-90.0f, 0.0f, 0.0f));
    auto& controller = cell.Add<GameSixCellController>();
    for (int i = 0; i < kPillarsPerCell; ++i) {
        GameObject& pillar = Child(rt, "Pillar" + std::to_string(i + 1), cell, {}, {3.0f, 3.0f, kPillarLength});
        pillar.SetTag("enemy");
        pillar.Add<GameSixPiller>();
        // A box a little inside the round shaft: a graze of its edge is forgiven.
        pillar.Add<engine::BoxCollider>().SetSize({0.85f, 0.85f, 1.0f});
        pillar.Add<engine::MeshRenderer>(Shaft(), b.looks.world);
        controller.Pillers.push_back(&pillar.transform());
    }
    GameSixCellController::LayOut(cell, pattern);

    // The ring rides at the craft's height (local z 4.7 is 9.4 up), facing it.
    GameObject& ring = Child(rt, "Ring", cell, {0.0f, 0.0f, 4.7f});
    ring.SetTag("gem");
    auto& zone = ring.Add<engine::BoxCollider>();
    zone.SetSize({3.2f, 0.6f, 3.2f});
    zone.SetTrigger(true);
    constexpr int kSegments = 12;
    constexpr float kRadius = 2.0f;
    for (int s = 0; s < kSegments; ++s) {
        const float a = static_cast<float>(s) * (360.0f / static_cast<float>(kSegments));
        const Quat turn = Quat::AngleAxis(a, Vec3::Up());  // the ring's plane is local x-z
        Shape(rt, "Segment", ring, Mesh::Cube(), b.looks.ring, turn * Vec3{kRadius, 0.0f, 0.0f}, {0.26f, 0.26f, 1.1f})
            .transform()
            .SetLocalRotation(turn);
    }
    GameObject& gem = Shape(rt, "Gem", ring, Mesh::Cube(), b.looks.gem, {}, {0.8f, 0.8f, 0.8f});
    gem.transform().SetLocalRotation(Quat::Euler(45.0f, 0.0f, 45.0f));
    controller.Ring = &ring.transform();
    return controller;
}

void BuildStage(Build& b, GSixGameController& gc) {
    engine::Runtime& rt = b.rt;
    GameObject& stage = rt.CreateObject("Stage");
    const Draw pattern = FixedPattern(60606u);
    const struct {
        const char* name;
        int column;
        GSixGameController::Column* blocks;
    } columns[] = {{"Left", -1, &gc.LeftBlocks}, {"Middle", 0, &gc.MiddleBlocks}, {"Right", 1, &gc.RightBlocks}};
    for (const auto& c : columns)
        for (int row = 0; row < 3; ++row)
            (*c.blocks)[static_cast<std::size_t>(row)] =
                &BuildCell(b, stage, std::string(c.name) + std::to_string(row), c.column, row, pattern);

    Shape(rt, "Sea", stage, Mesh::Plane(), b.looks.sea, {0.0f, -20.0f, 80.0f}, {70.0f, 1.0f, 70.0f});
    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.Add<engine::Light>();
    light.intensity = 1.1f;
    light.ambient = Color(0.58f, 0.6f, 0.66f);
}

// A worker: head, body and boots stacked 0.4 apart, who hops and waves now and then.
void BuildWorker(Build& b, GameObject& dock, const std::string& name, Vec3 at, float heading) {
    engine::Runtime& rt = b.rt;
    GameObject& figure = rt.CreateObject(name);
    Shape(rt, "Head", figure, Mesh::Sphere(), b.looks.skin, {0.0f, 1.25f, 0.0f}, {0.3f, 0.3f, 0.3f});
    Shape(rt, "Body", figure, Mesh::Cube(), b.looks.overall, {}, {0.42f, 0.42f, 0.26f});
    Shape(rt, "Boots", figure, Mesh::Cube(), b.looks.boots, {}, {0.36f, 0.38f, 0.24f});
    six_worker::LayOut(figure);  // at the origin: the column stands on the figure's own axis
    figure.transform().SetParent(&dock.transform(), false);
    figure.transform().SetLocalPosition(at);
    figure.transform().SetLocalRotation(Quat::Euler(0.0f, heading, 0.0f));

    auto hop = std::make_shared<engine::AnimationClip>(0.8f, false);
    for (const char* part : {"1", "11", "111"}) {
        const Vec3 p = figure.Find(part)->transform().localPosition();
        hop->Track(part).PositionKey(0.0f, p).PositionKey(0.25f, p + Vec3{0.0f, 0.35f, 0.0f}).PositionKey(0.5f, p);
    }
    hop->Track("11").RotationKey(0.0f, Quat::Identity()).RotationKey(0.3f, Quat::Euler(0.0f, 0.0f, 15.0f)).RotationKey(
        0.6f, Quat::Euler(0.0f, 0.0f, -15.0f)).RotationKey(0.8f, Quat::Identity());
    auto& w = figure.Add<six_worker>();
    w.anim = &figure.Add<engine::ClipPlayer>(hop, false);
}

// The dock under the waiting player: planks of mixed widths, and three workers.
void BuildDock(Build& b) {
    engine::Runtime& rt = b.rt;
    GameObject& dock = rt.CreateObject("Dock");
    dock.transform().SetPosition(kLobby + Vec3{0.0f, -1.75f, 3.0f});
    GameObject& planks = Child(rt, "Planks", dock);
    for (int i = 0; i < 7; ++i)
        Shape(rt, "Plank", planks, Mesh::Cube(), b.looks.wood, {0.0f, 0.0f, -3.0f + static_cast<float>(i)},
              {1.0f, 0.15f, 0.9f});
    planks.Add<worker>();
    worker::LayOut(planks, FixedPattern(6u));
    BuildWorker(b, dock, "Worker1", {-2.4f, 0.08f, 1.5f}, 160.0f);
    BuildWorker(b, dock, "Worker2", {2.3f, 0.08f, 0.8f}, 200.0f);
    BuildWorker(b, dock, "Worker3", {-1.6f, 0.08f, -1.8f}, 120.0f);
}

// A small propeller plane: fuselage, wings, tail and a spinning propeller, nose along +z.
GameObject& BuildCraft(Build& b, GameObject& root, GSixPlayerController& pc) {
    engine::Runtime& rt = b.rt;
    const Looks& l = b.looks;
    GameObject& craft = Child(rt, "Craft", root, kCraftAt);
    GameObject& air = Child(rt, "AirCraft", craft);
    Shape(rt, "Fuselage", air, Mesh::Capsule(), l.body, {}, {0.42f, 0.85f, 0.42f})
        .transform()
        .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
    Shape(rt, "Canopy", air, Mesh::Sphere(), l.glass, {0.0f, 0.2f, 0.15f}, {0.3f, 0.26f, 0.5f});
    Shape(rt, "Wings", air, Mesh::Cube(), l.wing, {0.0f, -0.05f, 0.2f}, {2.6f, 0.06f, 0.5f});
    Shape(rt, "Tailplane", air, Mesh::Cube(), l.wing, {0.0f, 0.05f, -0.72f}, {1.0f, 0.05f, 0.28f});
    Shape(rt, "Fin", air, Mesh::Cube(), l.body, {0.0f, 0.28f, -0.74f}, {0.05f, 0.45f, 0.3f});
    Shape(rt, "Nose", air, Mesh::Sphere(), l.dark, {0.0f, 0.0f, 0.86f}, {0.16f, 0.16f, 0.16f});
    GameObject& propeller = Child(rt, "Propeller", air, {0.0f, 0.0f, 0.92f});
    Shape(rt, "Blade1", propeller, Mesh::Cube(), l.dark, {}, {0.08f, 0.9f, 0.03f});
    Shape(rt, "Blade2", propeller, Mesh::Cube(), l.dark, {}, {0.9f, 0.08f, 0.03f});
    // The propeller turns all the time.
    auto& spin = propeller.Add<Spin>();
    spin.degreesPerSecond = 1440.0f;
    spin.axis = Vec3::Forward();
    spin.space = engine::Space::Self;

    GameObject& blast = Child(rt, "Blast", root, kCraftAt);
    auto& p = blast.Add<engine::ParticleSystem>();
    p.color = Color::FromHex(0xFF8A30);
    p.speed = 6.0f;
    p.size = 0.5f;
    p.lifetime = 0.9f;
    p.spread = 180.0f;
    p.gravity = {0.0f, -4.0f, 0.0f};
    pc.Blast = &p;
    pc.Craft = &craft;
    pc.AirCraft = &air.transform();
    return craft;
}

void Backdrop(engine::Runtime& rt, GameObject& menu, engine::Vec2 size, Vec3 at) {
    Pane(rt, menu, "Backdrop", at, size, Color(0.07f, 0.12f, 0.22f, 0.85f));
}

void BuildGame(engine::Runtime& rt, vr::kit::Mode mode) {
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    Build b{rt, {}};

    vr::kit::Rig rig = vr::kit::BuildRig(rt, mode, kLobby);
    for (engine::Camera* cam : {rig.left, rig.right}) {
        cam->SetClearColor(kSky);
        cam->SetClipPlanes(0.1f, 600.0f);
    }
    GSixPlayerController& pc = vr::kit::AddRig<GSixPlayerController>(rig);
    rig.root->SetTag("Player");
    auto& body = rig.root->Add<engine::Body>();
    body.SetUseGravity(false);
    body.SetLockRotation(true);
    body.SetMass(1.0f);
    auto& hull = rig.root->Add<engine::BoxCollider>();
    hull.SetSize({2.4f, 0.5f, 1.9f});
    hull.SetCentre(kCraftAt);
    pc.SelfBody = &body;
    pc.StartingPoint = kStart;
    pc.Force = 1250.0f;  // 25 a second after the launch step
    pc.TiltSpeed = 1.0f;  // 0.8 a step per unit of tilt: 40 a second at full tilt
    pc.RotationSpeed = 0.5f;
    pc.Limit = 100.0f;
    pc.OriginDistance = 0.0f;
    pc.X_Limit = 50.0f;
    pc.GYC = rig.gyro;
    pc.TPD = rig.head->Get<services::HeadPoseTracker>();
    pc.WorldMat = b.looks.world;
    pc.WorldColor = b.looks.world->color;
    rig.pointer->SetActive(false);  // shown with the menus

    BuildCraft(b, *rig.root, pc);
    auto& score = Caption(rt, *rig.root, "ScoreView", "0", {0.0f, 1.1f, 9.0f}, 0.9f, Color::FromHex(0xFFF4C2));
    pc.GameScoreView = &score;
    // A gem makes the score jump.
    auto pulse = std::make_shared<engine::AnimationClip>(0.4f, false);
    pulse->Track("ScoreView")
        .ScaleKey(0.0f, {1.0f, 1.0f, 1.0f})
        .ScaleKey(0.15f, {1.6f, 1.6f, 1.6f})
        .ScaleKey(0.4f, {1.0f, 1.0f, 1.0f});
    pc.BonusAnim = &rig.root->Add<engine::ClipPlayer>(pulse, false);

    auto& music = rig.root->Add<engine::AudioSource>();
    music.loop = true;
    music.volume = 0.5f;
    pc.MusicSource = &music;
    pc.Musics = {engine::clips::Get("music_breeze"), engine::clips::Get("music_drive")};
    pc.OtherSoundSource = &rig.root->Add<engine::AudioSource>();
    pc.OtherSounds = {engine::clips::Get("crash"), engine::clips::Get("coin")};

    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, rig);
    countdown.message->SetText(core::Word("game_6", "Pillar Flight"));
    pc.GemViewer = countdown.gems;

    GameObject& controllerObject = rt.CreateObject("GameController");
    GSixGameController& gc = controllerObject.Add<GSixGameController>();
    pc.GC = &gc;
    BuildStage(b, gc);
    BuildDock(b);

    GameObject& tutorial = vr::kit::BuildMenu(rt, "Tutorial", rig, 0.0f, false);
    tutorial.transform().SetLocalPosition(tutorial.transform().localPosition() + Vec3{0.0f, 0.7f, 2.0f});
    Backdrop(rt, tutorial, {2.6f, 0.6f}, {0.0f, 0.0f, 0.03f});
    auto& hint = Caption(rt, tutorial, "Text", core::Word("gamesix_tutorial", "Tilt to steer between the pillars"),
                         {}, 0.15f);
    hint.box = {2.4f, 0.5f};
    hint.SetWrap(true);

    // The view set-up in a row under the buttons, above the plane low in the view.
    GameObject& menu = vr::kit::BuildStartMenu(rt, "Menu", rig, pc, 0.0f, false, {{0.0f, -0.72f, 0.0f}, true});
    Backdrop(rt, menu, {2.7f, 1.9f}, {0.0f, 0.25f, 0.03f});
    Caption(rt, menu, "Title", core::Word("game_6", "Pillar Flight"), {0.0f, 0.85f, 0.0f}, 0.26f, Color::FromHex(0xFFE080));
    vr::kit::AddGazeButton(rt, menu, "Play", core::Word("play", "Play"), {0.0f, 0.4f, 0.0f}, [&gc] { gc.StartGame(); });
    vr::kit::AddGazeButton(rt, menu, "Lobby", core::Word("lobby", "Lobby"), {-0.6f, -0.3f, 0.0f}, [&gc] { gc.GoHomeButton(); });
    vr::kit::AddGazeButton(rt, menu, "Home", core::Word("home", "Home"), {0.6f, -0.3f, 0.0f}, [&gc] { gc.GoHomeScene(); });

    GameObject& over = vr::kit::BuildMenu(rt, "GameOverMenu", rig, 0.0f, false);
    over.transform().SetLocalScale(over.transform().localScale() * 0.8f);  // clear of the gem count above
    Backdrop(rt, over, {2.8f, 2.6f}, {0.0f, 0.35f, 0.03f});
    Caption(rt, over, "Title", core::Word("game_over", "Game over"), {0.0f, 1.35f, 0.0f}, 0.26f, Color::FromHex(0xFF8070));
    Caption(rt, over, "ScoreCaption", core::Word("score", "Score"), {-0.55f, 1.05f, 0.0f}, 0.13f);
    Caption(rt, over, "BestCaption", core::Word("best", "Best"), {0.55f, 1.05f, 0.0f}, 0.13f);
    pc.MenuScoreView = &MenuLabel(rt, over, "Score", {-0.55f, 0.82f, 0.0f}, 60.0f, Color::White());
    pc.MenuHighScoreView = &MenuLabel(rt, over, "MaxScore", {0.55f, 0.82f, 0.0f}, 60.0f, Color::FromHex(0xFFE080));
    pc.MenuScoreView->SetText("0");
    pc.MenuHighScoreView->SetText("0");
    // The menu opens where the pointer rests: the buttons keep clear of that spot, or a player
    // still looking ahead would pick one without meaning to.
    vr::kit::GazeButtonLook wide;
    wide.size = {1.2f, 0.34f};
    wide.textSize = 0.12f;
    constexpr float kColumn = 0.68f, kUpperRow = 0.3f, kLowerRow = -0.3f;
    vr::kit::AddGazeButton(rt, over, "Restart", core::Word("restart", "Restart"), {-kColumn, kUpperRow, 0.0f},
                           [&gc] { gc.ReLoadGame(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Resume", core::Word("resume", "Resume (5 gems)"), {kColumn, kUpperRow, 0.0f},
                           [&gc] { gc.ResumeGame(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Lobby", core::Word("lobby", "Lobby"), {-kColumn, kLowerRow, 0.0f},
                           [&gc] { gc.GoHomeButton(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Home", core::Word("home", "Home"), {kColumn, kLowerRow, 0.0f},
                           [&gc] { gc.GoHomeScene(); }, true, wide);

    gc._mainCamera = rig.left;
    gc.GYC = rig.gyro;
    gc.Tutorial = &tutorial;
    gc.Player = &rig.root->transform();
    gc.Pointer = rig.pointer;
    gc.Menu = &menu;
    gc.GameOverMenu = &over;
    gc.WaitingScreen = countdown.waitingScreen;
    gc.Mask = countdown.mask;
    gc.BlackCover = countdown.blackCover;
    gc.StartTimerView = countdown.timer;
    gc.GemViewer = countdown.gems;
    gc.fps = countdown.fps;

    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::GameSix;
}

}  // namespace

void RegisterGameSixScenes() {
    vr::kit::RegisterModes("6", BuildGame);
}

}  // namespace games::six
