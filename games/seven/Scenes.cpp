// Game Seven's scenes: "7" (viewer mode) and "7.1" (phone mode). A two-lane track between
// fences on a summer meadow; spiked logs roll down the lanes at the runner, a diamond now and
// then in the other lane; the runner's hands swing in view and the distance run floats ahead.
#include "games/seven/Scenes.h"

#include <cstdint>
#include <memory>
#include <string>

#include "core/Localize.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "games/seven/GSevenGameController.h"
#include "games/seven/GSevenPlayerController.h"
#include "games/seven/GSevenSpawner.h"
#include "home/LevelReporting.h"
#include "vr/Kit.h"
#include "vr/Props.h"

namespace games::seven {

using namespace vr::kit;  // the scene builders' props (vr/Props.h)

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;

constexpr float kEyeHeight = 1.6f;
constexpr float kLaneX = 1.0f;        // the lanes' centres, either side of the middle line
constexpr float kSpawnZ = 40.0f;      // where the lanes start
constexpr float kSpawnGap = 12.0f;    // distance between two sendings: 1.2 s at the usual speed
constexpr int kObstacleCount = 8;     // 5 at most are in front of the runner at once
constexpr int kDiamondCount = 4;
constexpr float kSceneryStep = 8.0f;  // the fence's pattern repeats every 8 units
constexpr float kFenceX = 2.4f;
const Color kSky = Color::FromHex(0x8CCBF0);

struct Looks {
    std::shared_ptr<Material> grass = Material::Make(Color::FromHex(0x5FA044), "Grass");
    std::shared_ptr<Material> track = Material::Make(Color::FromHex(0xB89A6A), "Track");
    std::shared_ptr<Material> line = Material::Make(Color::FromHex(0xF4F0E0), "LaneLine");
    std::shared_ptr<Material> fence = Material::Make(Color::FromHex(0xE8E2D4), "Fence");
    std::shared_ptr<Material> trunk = Material::Make(Color::FromHex(0x6B4A2E), "Trunk");
    std::shared_ptr<Material> crown = Material::Make(Color::FromHex(0x2F7A38), "Crown");
    std::shared_ptr<Material> bark = Material::Make(Color::FromHex(0x7A4E26), "Bark");
    std::shared_ptr<Material> spike = Material::Make(Color::FromHex(0x9098A8), "Spike");
    std::shared_ptr<Material> diamond = Material::Make(Color::FromHex(0x40E0FF), "Diamond");
    std::shared_ptr<Material> skin = Material::Make(Color::FromHex(0xF2C4A0), "Hand");
    std::shared_ptr<Material> sleeve = Material::Make(Color::FromHex(0xD6452F), "Sleeve");

    Looks() {
        diamond->emission = Color(0.1f, 0.45f, 0.6f);
        spike->emission = Color(0.12f, 0.12f, 0.14f);
    }
};

const Looks& Look() {
    static const Looks looks;
    return looks;
}

// A number on a small world canvas: the distance-field labels of the score and the menu.
engine::DistanceFieldLabel& Number(engine::Runtime& rt, GameObject& parent, const std::string& name, Vec3 at,
                                   float size, Color color, float scale = 0.004f) {
    auto& label = MenuLabel(rt, parent, name, at, size, color, {500.0f, 90.0f}, scale);
    label.SetText("0");
    return label;
}

// The meadow and the track, and the fence, lane line and trees that slide by while the run is
// on: one looping clip moves them back by one pattern step, so they seem to pass without end.
engine::AnimationController& BuildWorld(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.Add<engine::Light>();
    light.intensity = 1.05f;
    light.ambient = Color(0.42f, 0.45f, 0.5f);

    GameObject& ground = rt.CreateObject("Meadow");
    ground.transform().SetPosition({0.0f, -0.01f, 30.0f});
    ground.transform().SetLocalScale({16.0f, 1.0f, 16.0f});
    ground.Add<engine::MeshRenderer>(Mesh::Plane(), l.grass);
    GameObject& track = rt.CreateObject("Track");
    track.transform().SetPosition({0.0f, 0.0f, 25.0f});
    track.transform().SetLocalScale({2.0f * kFenceX, 0.02f, 80.0f});
    track.Add<engine::MeshRenderer>(Mesh::Cube(), l.track);

    GameObject& scenery = rt.CreateObject("Scenery");
    for (int side : {-1, 1}) {
        const float x = kFenceX * static_cast<float>(side);
        GameObject& rails = Child(rt, side < 0 ? "RailsLeft" : "RailsRight", scenery);
        for (float y : {0.45f, 0.85f})
            Shape(rt, "Rail", rails, Mesh::Cube(), l.fence, {x, y, 27.0f}, {0.06f, 0.08f, 70.0f});
    }
    GameObject& posts = Child(rt, "Posts", scenery);
    GameObject& lineMarks = Child(rt, "LaneLine", scenery);
    GameObject& trees = Child(rt, "Trees", scenery);
    for (int i = 0; i < 32; ++i) {
        const float z = -8.0f + 2.0f * static_cast<float>(i);
        for (int side : {-1, 1})
            Shape(rt, "Post", posts, Mesh::Cube(), l.fence, {kFenceX * static_cast<float>(side), 0.5f, z},
                  {0.12f, 1.0f, 0.12f});
        Shape(rt, "Mark", lineMarks, Mesh::Cube(), l.line, {0.0f, 0.015f, z}, {0.08f, 0.02f, 1.0f});
    }
    for (int i = 0; i < 8; ++i) {
        const float z = -8.0f + kSceneryStep * static_cast<float>(i);
        for (int side : {-1, 1}) {
            const float x = static_cast<float>(side) * (5.0f + 1.5f * static_cast<float>((i + side + 2) % 3));
            GameObject& tree = Child(rt, "Tree", trees, {x, 0.0f, z + 2.0f * static_cast<float>(side + 1)});
            Shape(rt, "Trunk", tree, Mesh::Cylinder(), l.trunk, {0.0f, 1.0f, 0.0f}, {0.35f, 1.0f, 0.35f});
            Shape(rt, "Crown", tree, Mesh::Sphere(), l.crown, {0.0f, 2.6f, 0.0f}, {2.0f, 2.2f, 2.0f});
        }
    }
    // The rails run on past both ends, so moving them with the rest shows no seam.
    auto slide = std::make_shared<engine::AnimationClip>(kSceneryStep / 10.0f, true);
    slide->Track("Posts").PositionKey(0.0f, {}).PositionKey(kSceneryStep / 10.0f, {0.0f, 0.0f, -kSceneryStep});
    slide->Track("LaneLine").PositionKey(0.0f, {}).PositionKey(kSceneryStep / 10.0f, {0.0f, 0.0f, -kSceneryStep});
    slide->Track("Trees").PositionKey(0.0f, {}).PositionKey(kSceneryStep / 10.0f, {0.0f, 0.0f, -kSceneryStep});
    auto& anim = scenery.Add<engine::AnimationController>();
    anim.AddState("Slide", slide);
    anim.SetEnabled(false);
    return anim;
}

// A log rolling at the runner, studded with spikes: a player sees at once it must not be met.
void BuildObstacle(engine::Runtime& rt, GameObject& o) {
    const Looks& l = Look();
    o.SetTag("enemy");
    auto& zone = o.Add<engine::BoxCollider>();
    zone.SetSize({1.5f, 0.9f, 0.5f});
    zone.SetCentre({0.0f, 0.45f, 0.0f});
    zone.SetTrigger(true);
    o.Add<GSevenMover>();
    GameObject& roller = Child(rt, "Roller", o, {0.0f, 0.45f, 0.0f});
    auto& roll = roller.Add<Spin>();
    roll.space = engine::Space::Self;  // the log rolls about its own axis
    roll.axis = Vec3::Right();
    roll.degreesPerSecond = -360.0f;
    Shape(rt, "Log", roller, Mesh::Cylinder(), l.bark, {}, {0.42f, 0.72f, 0.42f})
        .transform()
        .SetLocalRotation(Quat::Euler(0.0f, 0.0f, 90.0f));
    for (int ring = 0; ring < 3; ++ring) {
        const float x = -0.5f + 0.5f * static_cast<float>(ring);
        for (int k = 0; k < 3; ++k)
            Shape(rt, "Spike", roller, Mesh::Cube(), l.spike, {x, 0.0f, 0.0f}, {0.1f, 1.05f, 0.1f})
                .transform()
                .SetLocalRotation(Quat::Euler(60.0f * static_cast<float>(k) + 30.0f * static_cast<float>(ring), 0.0f, 0.0f));
    }
}

void BuildDiamond(engine::Runtime& rt, GameObject& o) {
    o.SetTag("gem");
    auto& zone = o.Add<engine::SphereCollider>();
    zone.SetRadius(0.4f);
    zone.SetCentre({0.0f, 1.0f, 0.0f});
    zone.SetTrigger(true);
    o.Add<GSevenMover>();
    GameObject& stone = Shape(rt, "Stone", o, Mesh::Cube(), Look().diamond, {0.0f, 1.0f, 0.0f}, {0.4f, 0.4f, 0.4f});
    stone.transform().SetLocalRotation(Quat::Euler(45.0f, 0.0f, 45.0f));
    auto& spin = stone.Add<Spin>();
    spin.space = engine::Space::Self;
    spin.axis = Vec3{0.0f, 1.0f, 1.0f}.Normalized();
}

// Two hands low in the view that swing while the runner runs.
engine::AnimationController& BuildHands(engine::Runtime& rt, GameObject& head) {
    const Looks& l = Look();
    GameObject& hands = Child(rt, "Hands", head, {0.0f, -0.26f, 0.55f}, {0.8f, 0.8f, 0.8f});
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.18f : 0.18f;
        GameObject& arm = Child(rt, side == 0 ? "Left" : "Right", hands, {x, 0.0f, 0.0f});
        Shape(rt, "Sleeve", arm, Mesh::Capsule(), l.sleeve, {0.0f, -0.05f, -0.08f}, {0.06f, 0.08f, 0.06f})
            .transform()
            .SetLocalEulerAngles({70.0f, 0.0f, 0.0f});
        Shape(rt, "Fist", arm, Mesh::Sphere(), l.skin, {0.0f, 0.0f, 0.03f}, {0.065f, 0.06f, 0.075f});
    }
    auto swing = std::make_shared<engine::AnimationClip>(0.5f, true);
    swing->Track("Left")
        .PositionKey(0.0f, {-0.18f, 0.04f, 0.05f})
        .PositionKey(0.25f, {-0.18f, -0.04f, -0.05f})
        .PositionKey(0.5f, {-0.18f, 0.04f, 0.05f});
    swing->Track("Right")
        .PositionKey(0.0f, {0.18f, -0.04f, -0.05f})
        .PositionKey(0.25f, {0.18f, 0.04f, 0.05f})
        .PositionKey(0.5f, {0.18f, -0.04f, -0.05f});
    auto& anim = hands.Add<engine::AnimationController>();
    anim.AddState("Run", swing);
    anim.SetEnabled(false);
    return anim;
}

// A menu on a dark plate, which hides the distance floating further ahead.
GameObject& Plated(engine::Runtime& rt, GameObject& menu, engine::Vec2 size, float lift) {
    Pane(rt, menu, "Back", {0.0f, lift, 0.05f}, size, Color(0.09f, 0.14f, 0.26f, 0.88f));
    return menu;
}

void BuildGame(engine::Runtime& rt, vr::kit::Mode mode) {
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    engine::AnimationController& fence = BuildWorld(rt);

    vr::kit::Rig rig = vr::kit::BuildRig(rt, mode, {kLaneX, kEyeHeight, 0.0f});
    for (engine::Camera* cam : {rig.left, rig.right}) {
        cam->SetClearColor(kSky);
        cam->SetClipPlanes(0.05f, 200.0f);
    }
    GSevenPlayerController& pc = vr::kit::AddRig<GSevenPlayerController>(rig);
    pc.MoveRange = {-kLaneX, kLaneX};
    pc.Speed = 5.0f;
    pc.Pointer = rig.pointer;
    pc.PointViewer = rig.pointViewer;
    rig.pointer->SetActive(false);
    pc.FanceAnimator = &fence;
    pc.HandAnimation = &BuildHands(rt, *rig.head);
    auto& run = rig.root->Add<engine::AudioSource>();
    run.SetClip("whoosh");
    run.loop = true;
    run.volume = 0.3f;
    run.SetEnabled(false);
    pc.RunSound = &run;
    auto& effects = rig.root->Add<engine::AudioSource>();
    pc.OtherSounds = &effects;
    pc.OtherSoundClips = {engine::clips::Get("coin"), engine::clips::Get("hit")};
    // The distance run, floating ahead of the runner above the track.
    pc.ScoreViews.push_back(&Number(rt, *rig.root, "Score", {0.0f, 2.6f, 9.0f}, 90.0f, Color::FromHex(0xFFF4C2), 0.01f));

    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, rig);
    Caption(rt, *countdown.waitingScreen, "Title", core::Word("game_7", "Lane Dash"), {0.0f, 0.25f, -0.01f}, 0.14f,
            Color::FromHex(0xFFE080));

    // The two lanes start far ahead; the logs and diamonds wait off the track until sent.
    GameObject& spawnerObject = rt.CreateObject("Spawner");
    GSevenSpawner& spawner = spawnerObject.Add<GSevenSpawner>();
    spawner.MoveSpeed = 10.0f;
    spawner.SpawnGap = kSpawnGap;
    for (int lane = 0; lane < 2; ++lane) {
        GameObject& p = Child(rt, lane == 0 ? "LaneLeft" : "LaneRight", spawnerObject);
        p.transform().SetPosition({lane == 0 ? -kLaneX : kLaneX, 0.0f, kSpawnZ});
        spawner.SpawnPoints.push_back(&p.transform());
    }
    for (int i = 0; i < kObstacleCount; ++i) {
        GameObject& o = rt.CreateObject("Obstacle" + std::to_string(i + 1));
        BuildObstacle(rt, o);
        o.SetActive(false);
        spawner.Obstacles.push_back(&o.transform());
    }
    for (int i = 0; i < kDiamondCount; ++i) {
        GameObject& o = rt.CreateObject("Diamond" + std::to_string(i + 1));
        BuildDiamond(rt, o);
        o.SetActive(false);
        spawner.Diamonds.push_back(&o.transform());
    }
    // Sending waits for the first run; the spawner is on from the start, so its queues are made
    // with the scene's first frame rather than when the run begins.
    spawner.AllowSpawm = false;
    pc.Spawner = &spawner;

    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::GameSeven;

    GameObject& controllerObject = rt.CreateObject("GameController");
    GSevenGameController& gc = controllerObject.Add<GSevenGameController>();
    vr::kit::WireController(gc, rig, countdown, &pc);
    gc.PLC = &pc;
    gc.Spawner = &spawner;
    gc.FanceAnimator = &fence;
    gc.Pointer = rig.pointer;
    gc.PointViewer = rig.pointViewer;

    // How to play, above the track for the first seconds of a run.
    GameObject& tutorial = vr::kit::BuildMenu(rt, "Tutorial", rig, 0.0f, false);
    tutorial.transform().SetLocalPosition(tutorial.transform().localPosition() + Vec3{0.0f, 0.75f, 2.0f});
    auto& back = Child(rt, "Back", tutorial, {0.0f, 0.0f, 0.03f}).Add<engine::SpriteRenderer>();
    back.size = {2.4f, 0.72f};
    back.color = Color(0.09f, 0.14f, 0.26f, 0.85f);
    auto& hint = Caption(rt, tutorial, "Text",
                         core::Word("gameseven_tutorial", "Tilt the phone to change lanes. Dodge the spiked logs, catch the diamonds."),
                         {0.0f, 0.0f, 0.0f}, 0.15f);
    hint.box = {2.25f, 0.66f};
    hint.SetWrap(true);
    gc.Tutorial = &tutorial;

    // The start menu.
    GameObject& menu = Plated(rt, vr::kit::BuildStartMenu(rt, "MainMenu", rig, pc, 0.0f, false), {2.2f, 1.75f}, 0.25f);
    Caption(rt, menu, "Title", core::Word("game_7", "Lane Dash"), {0.0f, 0.85f, 0.0f}, 0.3f, Color::FromHex(0xFFE080));
    vr::kit::AddGazeButton(rt, menu, "Start", core::Word("start", "Start"), {0.0f, 0.38f, 0.0f}, [&gc] { gc.StartGameButton(); });
    vr::kit::AddGazeButton(rt, menu, "Lobby", core::Word("lobby", "Lobby"), {-0.65f, -0.32f, 0.0f}, [&gc] { gc.GoHomeButton(); });
    vr::kit::AddGazeButton(rt, menu, "Home", core::Word("home", "Home"), {0.65f, -0.32f, 0.0f}, [&gc] { gc.ExitButton(); });
    gc.MainMenu = &menu;

    // The game-over menu: it opens centred on the pointer, so the buttons keep clear of that spot.
    GameObject& over = Plated(rt, vr::kit::BuildMenu(rt, "GameOverMenu", rig, 0.0f, false), {2.7f, 1.95f}, 0.3f);
    Caption(rt, over, "Title", core::Word("game_over", "Game over"), {0.0f, 1.12f, 0.0f}, 0.3f, Color::FromHex(0xFF8070));
    Caption(rt, over, "ScoreCaption", core::Word("score", "Score"), {-0.45f, 0.86f, 0.0f}, 0.14f);
    Caption(rt, over, "BestCaption", core::Word("best", "Best"), {0.45f, 0.86f, 0.0f}, 0.14f);
    pc.GameOverScore = &Number(rt, over, "Score", {-0.45f, 0.62f, 0.0f}, 60.0f, Color::White());
    pc.GameOverHighScore = &Number(rt, over, "Best", {0.45f, 0.62f, 0.0f}, 60.0f, Color::FromHex(0xFFE080));
    vr::kit::GazeButtonLook wide;
    wide.size = {1.2f, 0.34f};
    wide.textSize = 0.12f;
    vr::kit::AddGazeButton(rt, over, "Start", core::Word("start", "Start"), {-0.7f, 0.05f, 0.0f},
                           [&gc] { gc.StartGameButton(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Resume", core::Word("resume", "Resume (5 gems)"), {0.7f, 0.05f, 0.0f},
                           [&gc] { gc.ResumeGameButton(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Home", core::Word("home", "Home"), {0.0f, -0.55f, 0.0f}, [&gc] { gc.ExitButton(); },
                           true, wide);
    gc.GameOverMenu = &over;
    pc.GameOverMenu = &over;

    // The runner's body, what meets the logs and the diamonds, made last: the menus' buttons
    // ride on it, and it makes room for them all as it is made.
    auto& body = rig.root->Add<engine::Body>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& box = rig.root->Add<engine::BoxCollider>();
    box.SetSize({0.6f, 1.6f, 0.6f});
    box.SetCentre({0.0f, -0.8f, 0.0f});
    box.SetTrigger(true);
}

}  // namespace

void RegisterGameSevenScenes() {
    engine::SceneRegistry::Add("7", [](engine::Runtime& rt) { BuildGame(rt, vr::kit::Mode::Viewer); });
    engine::SceneRegistry::Add("7.1", [](engine::Runtime& rt) { BuildGame(rt, vr::kit::Mode::Phone); });
}

}  // namespace games::seven
