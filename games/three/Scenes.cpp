// Game Three's scenes: "3" (viewer mode) and "3.1" (phone mode). A night stage with two lit
// lanes running away from the player; red, blue and black boxes with glowing edges come down
// them to the beat; the player rides a board with two gloves held out in front.
#include "games/three/Scenes.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Localize.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "games/three/BeatScoreCutter.h"
#include "games/three/GThreeGameController.h"
#include "games/three/GThreeGemSpawner.h"
#include "games/three/GThreePlayerController.h"
#include "games/three/PulvaneSpawner.h"
#include "home/LevelReporting.h"
#include "vr/Kit.h"
#include "vr/Props.h"

namespace games::three {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;
using namespace vr::kit;  // the scene builders' props (vr/Props.h)

namespace {

// Where things stand. The lanes are 1.2 apart; the player's trigger is 1.0 wide and a box 0.5,
// so from the middle both boxes of a pair reach the trigger (0.15 of overlap each) and from
// either end of the range (±1.2) only that lane's box does: a black box is dodged by sliding
// away from it.
constexpr Vec3 kEyes{0.0f, 1.6f, 0.0f};
constexpr float kLaneX = 0.6f;
constexpr float kBoxY = 1.1f;
constexpr float kBoxSize = 0.5f;
constexpr float kSpawnZ = 20.0f;  // two seconds out at speed 10: four beats
constexpr float kMoveRange = 1.2f;
// The beat: 120 a minute. Speed × beat is 5 units; a gap a little below it lands a spawn on
// every beat at 50 and at 60 frames a second (25 and 30 frames of 0.2 and 0.1667 units).
constexpr float kBoxSpeed = 10.0f;
constexpr float kSpawnGap = 4.9f;
constexpr int kBlackChance = 25;
// Boxes out at once: at most two a beat, each reused 16 boxes later (4 s, 40 units on, far
// behind the player).
constexpr int kPoolSize = 16;
// The cutter stands further behind the player than the gaze pointer reaches (3 m), so a player
// looking back does not pay for a missed box with the pointer.
constexpr float kCutterZ = -4.0f;

// --- Props that only make the scene look alive --------------------------------------------------

// "+1" or "-5" rises over its effect for a moment each time the effect is given a particle
// (one that has not aged yet: the renderer ages them at the end of the frame).
class PopUp : public engine::Behaviour {
public:
    engine::ParticleSystem* effect = nullptr;
    GameObject* text = nullptr;
    float lifetime = 0.7f;
    void OnFrame() override {
        for (const engine::ParticleSystem::Particle& p : effect->particles())
            if (p.age == 0.0f) {
                age_ = 0.0f;
                text->SetActive(true);
                break;
            }
        if (!text->IsActive()) return;
        age_ += time().deltaTime;
        text->transform().SetLocalPosition({0.0f, 0.5f * age_, 0.0f});
        if (age_ > lifetime) text->SetActive(false);
    }

private:
    float age_ = 0.0f;
};

// The twelve edges of a unit cube as one mesh, a little proud of the faces, so each box's
// glow is one more instance of one draw.
std::shared_ptr<Mesh> EdgeFrame() {
    static const std::shared_ptr<Mesh> frame = [] {
        constexpr float h = 0.52f, w = 0.045f;
        std::vector<engine::MeshVertex> vertices;
        std::vector<uint32_t> indices;
        const std::vector<engine::MeshVertex>& cube = Mesh::Cube()->vertices();
        const std::vector<uint32_t>& cubeIndices = Mesh::Cube()->indices();
        auto bar = [&](Vec3 centre, Vec3 size) {
            const auto base = static_cast<uint32_t>(vertices.size());
            for (engine::MeshVertex v : cube) {
                v.position = centre + Vec3{v.position.x * size.x, v.position.y * size.y, v.position.z * size.z};
                vertices.push_back(v);
            }
            for (uint32_t i : cubeIndices) indices.push_back(base + i);
        };
        for (float a : {-h, h})
            for (float b : {-h, h}) {
                bar({0.0f, a, b}, {2.0f * h + w, w, w});
                bar({a, 0.0f, b}, {w, 2.0f * h + w, w});
                bar({a, b, 0.0f}, {w, w, 2.0f * h + w});
            }
        return std::make_shared<Mesh>("BoxEdges", std::move(vertices), std::move(indices));
    }();
    return frame;
}

engine::ParticleSystem& Sparks(GameObject& o, std::shared_ptr<Material> material, float speed, float size,
                               float lifetime) {
    auto& p = o.Add<engine::ParticleSystem>();
    p.material = std::move(material);
    p.speed = speed;
    p.size = size;
    p.lifetime = lifetime;
    p.spread = 180.0f;
    p.gravity = {0.0f, -4.0f, 0.0f};
    p.maxParticles = 200;
    return p;
}

struct Looks {
    std::shared_ptr<Material> red = Material::Make(Color::FromHex(0xE0283C), "RedBox");
    std::shared_ptr<Material> blue = Material::Make(Color::FromHex(0x2A6CF0), "BlueBox");
    std::shared_ptr<Material> black = Material::Make(Color::FromHex(0x101014), "BlackBox");
    std::shared_ptr<Material> edge = Material::Unlit(Color::FromHex(0xFFF2E6), "BoxEdge");
    std::shared_ptr<Material> redSpark = Material::Unlit(Color::FromHex(0xFF4050), "RedBurst");
    std::shared_ptr<Material> blueSpark = Material::Unlit(Color::FromHex(0x50A0FF), "BlueBurst");
    std::shared_ptr<Material> blackSpark = Material::Unlit(Color::FromHex(0x404048), "BlackBurst");
    std::shared_ptr<Material> plus = Material::Unlit(Color::FromHex(0x70FF90), "Plus");
    std::shared_ptr<Material> minus = Material::Unlit(Color::FromHex(0xFF6060), "Minus");
    std::shared_ptr<Material> floor = Material::Make(Color::FromHex(0x0C1022), "Floor");
    std::shared_ptr<Material> lane = Material::Make(Color::FromHex(0x1A2038), "Lane");
    std::shared_ptr<Material> redLight = Material::Unlit(Color::FromHex(0xFF3A5A), "RedLight");
    std::shared_ptr<Material> blueLight = Material::Unlit(Color::FromHex(0x3A8CFF), "BlueLight");
    std::shared_ptr<Material> neon = Material::Unlit(Color::FromHex(0xB050FF), "Neon");
    std::shared_ptr<Material> star = Material::Unlit(Color::FromHex(0xCFD8FF), "Star");
    std::shared_ptr<Material> board = Material::Make(Color::FromHex(0xF0A020), "Board");
    std::shared_ptr<Material> sleeve = Material::Make(Color::FromHex(0x2A2D3A), "Sleeve");
    std::shared_ptr<Material> gem = Material::Make(Color::FromHex(0x40E0FF), "Gem");

    Looks() {
        red->emission = Color(0.45f, 0.05f, 0.08f);
        blue->emission = Color(0.05f, 0.15f, 0.5f);
        lane->emission = Color(0.03f, 0.04f, 0.09f);
        board->emission = Color(0.25f, 0.12f, 0.0f);
        gem->emission = Color(0.1f, 0.45f, 0.6f);
    }
};

const Looks& Look() {
    static const Looks looks;
    return looks;
}

// A score label on a taller canvas than the menus', showing "0" until the first score.
engine::DistanceFieldLabel& Label(engine::Runtime& rt, GameObject& parent, const std::string& name, Vec3 at,
                                  float size, Color color, float scale = 0.004f) {
    engine::DistanceFieldLabel& label = MenuLabel(rt, parent, name, at, size, color, {500.0f, 120.0f}, scale);
    label.SetText("0");
    return label;
}

// A dark pane behind a menu, so the stage does not show through its words.
void MenuBack(engine::Runtime& rt, GameObject& menu, engine::Vec2 size, float middle) {
    Pane(rt, menu, "Back", {0.0f, middle, 0.05f}, size, Color(0.04f, 0.05f, 0.12f, 0.85f));
}

void BuildStage(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& stage = rt.CreateObject("Stage");
    Shape(rt, "Floor", stage, Mesh::Plane(), l.floor, {0.0f, 0.0f, 30.0f}, {6.0f, 1.0f, 10.0f});
    // The two lanes, lit along their outer edges in their colours and down the middle.
    for (int lane = 0; lane < 2; ++lane) {
        const float side = lane == 0 ? -1.0f : 1.0f;
        Shape(rt, lane == 0 ? "Lane0" : "Lane1", stage, Mesh::Cube(), l.lane, {side * kLaneX, 0.02f, 30.0f},
              {1.1f, 0.04f, 80.0f});
        Shape(rt, lane == 0 ? "RedLine" : "BlueLine", stage, Mesh::Cube(), lane == 0 ? l.redLight : l.blueLight,
              {side * (kLaneX + 0.6f), 0.05f, 30.0f}, {0.06f, 0.06f, 80.0f});
    }
    Shape(rt, "MiddleLine", stage, Mesh::Cube(), l.neon, {0.0f, 0.05f, 30.0f}, {0.03f, 0.03f, 80.0f});
    // Neon arches over the lanes, the beat's road signs.
    for (int i = 0; i < 7; ++i) {
        const float z = 6.0f + 8.0f * static_cast<float>(i);
        GameObject& arch = Child(rt, "Arch" + std::to_string(i + 1), stage, {0.0f, 0.0f, z});
        Shape(rt, "Left", arch, Mesh::Cube(), l.neon, {-2.2f, 1.6f, 0.0f}, {0.08f, 3.2f, 0.08f});
        Shape(rt, "Right", arch, Mesh::Cube(), l.neon, {2.2f, 1.6f, 0.0f}, {0.08f, 3.2f, 0.08f});
        Shape(rt, "Top", arch, Mesh::Cube(), l.neon, {0.0f, 3.2f, 0.0f}, {4.48f, 0.08f, 0.08f});
    }
    GameObject& moonlight = rt.CreateObject("Moonlight");
    moonlight.transform().SetEulerAngles({40.0f, 160.0f, 0.0f});
    auto& light = moonlight.Add<engine::Light>();
    light.color = Color::FromHex(0xC8B8FF);
    light.intensity = 0.8f;
    light.ambient = Color(0.28f, 0.26f, 0.38f);
    Shape(rt, "Moon", stage, Mesh::Sphere(), l.star, vr::kit::Direction(-28.0f, 10.0f) * 140.0f, {22.0f, 22.0f, 22.0f});
    // Stars on a dome ahead; a fixed pattern, not the game's random numbers.
    uint32_t seed = 4242u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    GameObject& sky = Child(rt, "Stars", stage);
    for (int i = 0; i < 120; ++i) {
        const float heading = -110.0f + 220.0f * next(), pitch = 6.0f + 70.0f * next(), size = 0.5f + 0.7f * next();
        Shape(rt, "Star", sky, Mesh::Sphere(), l.star, vr::kit::Direction(heading, pitch) * 180.0f, {size, size, size});
    }
}

// The pool of boxes under "Boxes": Box1 … BoxN, hidden until the spawner sends them.
std::vector<engine::Transform*> BuildBoxes(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& boxes = rt.CreateObject("Boxes");
    std::vector<engine::Transform*> pool;
    for (int i = 0; i < kPoolSize; ++i) {
        GameObject& box = Shape(rt, "Box" + std::to_string(i + 1), boxes, Mesh::Cube(), l.red, {0.0f, kBoxY, kSpawnZ},
                                {kBoxSize, kBoxSize, kBoxSize});
        auto& body = box.Add<engine::Body>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        box.Add<engine::BoxCollider>().SetTrigger(true);
        box.Add<PulvaneMover>();
        Shape(rt, "Edges", box, EdgeFrame(), l.edge, {}, {1.0f, 1.0f, 1.0f});
        box.SetActive(false);
        pool.push_back(&box.transform());
    }
    return pool;
}

GameObject& BuildGem(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& gem = rt.CreateObject("Gem");
    gem.SetTag("gem");
    gem.transform().SetPosition({0.0f, kBoxY, kSpawnZ});
    auto& body = gem.Add<engine::Body>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& zone = gem.Add<engine::SphereCollider>();
    zone.SetRadius(0.18f);
    zone.SetTrigger(true);
    gem.Add<PulvaneMover>();
    GameObject& stone = Shape(rt, "Stone", gem, Mesh::Cube(), l.gem, {}, {0.22f, 0.22f, 0.22f});
    stone.transform().SetLocalRotation(Quat::Euler(45.0f, 0.0f, 45.0f));
    // The stone turns on its point as it comes.
    auto spin = std::make_shared<engine::AnimationClip>(1.2f, true);
    engine::TransformTrack& track = spin->Track("Stone");
    for (int k = 0; k <= 3; ++k)
        track.RotationKey(0.4f * static_cast<float>(k), Quat::Euler(45.0f, 120.0f * static_cast<float>(k), 45.0f));
    gem.Add<engine::ClipPlayer>(spin);
    gem.SetActive(false);
    return gem;
}

// A particle effect with a rising word over it.
engine::ParticleSystem& Effect(engine::Runtime& rt, GameObject& parent, const std::string& name, Vec3 at,
                               std::shared_ptr<Material> material, const std::string& word, Color color) {
    GameObject& o = Child(rt, name, parent, at);
    auto& p = Sparks(o, std::move(material), 1.2f, 0.05f, 0.6f);
    p.gravity = {0.0f, 1.0f, 0.0f};
    GameObject& text = Child(rt, "Word", o);
    Caption(rt, text, "Text", word, {}, 0.12f, color);
    text.SetActive(false);
    auto& pop = o.Add<PopUp>();
    pop.effect = &p;
    pop.text = &text;
    return p;
}

void BuildGame(engine::Runtime& rt, vr::kit::Mode mode) {
    const Looks& l = Look();
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    BuildStage(rt);

    vr::kit::Rig rig = vr::kit::BuildRig(rt, mode, kEyes);
    const Color night = Color::FromHex(0x070A18);
    SetClearColor(rig, night);
    GThreePlayerController& pc = vr::kit::AddRig<GThreePlayerController>(rig);
    pc.MoveRange = {-kMoveRange, kMoveRange};
    pc.Pointer = rig.pointer;
    pc.PointViewer = rig.pointViewer;
    rig.pointer->SetActive(false);  // shown with the menus
    // What the boxes run into: the gloves and the body behind them.
    auto& reach = rig.root->Add<engine::BoxCollider>();
    reach.SetSize({1.0f, 1.0f, 0.8f});
    reach.SetCentre({0.0f, kBoxY - kEyes.y, 0.5f});
    reach.SetTrigger(true);
    // Two gloves held out over a board.
    GameObject& board = Shape(rt, "Board", *rig.root, Mesh::Cube(), l.board, {0.0f, 0.12f - kEyes.y, 0.1f},
                              {0.8f, 0.06f, 1.7f});
    Shape(rt, "Fin", board, Mesh::Cube(), l.sleeve, {0.0f, 0.6f, 0.0f}, {0.1f, 0.4f, 0.9f});
    // The left glove red, the right one blue: the lanes they smash best.
    for (int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        GameObject& glove = Shape(rt, side < 0 ? "GloveL" : "GloveR", *rig.root, Mesh::Sphere(), side < 0 ? l.red : l.blue,
                                  {0.3f * s, -0.4f, 1.05f}, {0.15f, 0.12f, 0.19f});
        Shape(rt, "Thumb", glove, Mesh::Sphere(), side < 0 ? l.red : l.blue, {-0.6f * s, 0.35f, 0.15f}, {0.45f, 0.45f, 0.5f});
        Shape(rt, "Cuff", glove, Mesh::Sphere(), l.sleeve, {0.0f, -0.1f, -0.55f}, {0.75f, 0.75f, 0.3f});
    }

    // Sounds: the smash and the crash, the gem's chime, the music.
    auto& slice = rig.root->Add<engine::AudioSource>();
    slice.volume = 0.8f;
    pc.SliceSoundSource = &slice;
    pc.SoundClips = {engine::clips::Get("smash"), engine::clips::Get("crash")};
    GameObject& gemSound = Child(rt, "GemSound", *rig.root);
    auto& chime = gemSound.Add<engine::AudioSource>();
    chime.SetClip("coin");
    pc.GemSoundSource = &chime;

    // The effects: a burst where a box goes; "+1" and "-5" ahead, either side of the view's centre.
    GameObject& blast = rt.CreateObject("Blast");
    pc.BlastEffect = &Sparks(blast, l.redSpark, 3.0f, 0.12f, 0.5f);
    pc.BlastMats = {l.redSpark, l.blueSpark, l.blackSpark};
    pc.Plus = &Effect(rt, *rig.root, "Plus", {0.35f, -0.1f, 2.2f}, l.plus, "+1", Color::FromHex(0x70FF90));
    engine::ParticleSystem& minus =
        Effect(rt, *rig.root, "Minus", {-0.35f, -0.1f, 2.2f}, l.minus, "-5", Color::FromHex(0xFF6060));

    // Two score views: a board high over the lanes and the count low in the view, between the gloves.
    GameObject& scoreboard = rt.CreateObject("ScoreBoard");
    scoreboard.transform().SetPosition({0.0f, 5.2f, 24.0f});
    pc.ScoreViews.push_back(&Label(rt, scoreboard, "Score", {}, 100.0f, Color::FromHex(0xFFE080), 0.03f));
    pc.ScoreViews.push_back(&Label(rt, *rig.head, "Score", {0.0f, -0.62f, 2.2f}, 38.0f, Color::FromHex(0xFFE080)));

    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, rig);

    // The boxes, their spawner and the zone that charges for a miss.
    GameObject& spawnerObject = rt.CreateObject("Spawner");
    PulvaneSpawner& spawner = spawnerObject.Add<PulvaneSpawner>();
    spawner.PulvaneMats = {l.red, l.blue, l.black};
    spawner.Pulvanees = BuildBoxes(rt);
    spawner.Boxes.Reset(kPoolSize);
    spawner.PulvaneSpeed = kBoxSpeed;
    spawner.SpawnGap = kSpawnGap;
    spawner.BlackChance = kBlackChance;
    for (int lane = 0; lane < 2; ++lane) {
        GameObject& p = Child(rt, lane == 0 ? "Lane0" : "Lane1", spawnerObject);
        p.transform().SetPosition({lane == 0 ? -kLaneX : kLaneX, kBoxY, kSpawnZ});
        spawner.SpawnPoints.push_back(&p.transform());
    }
    spawnerObject.SetActive(false);  // shown when a game starts
    pc.Spawner = &spawner;

    GameObject& cutterObject = rt.CreateObject("ScoreCutter");
    cutterObject.transform().SetPosition({0.0f, kBoxY, kCutterZ});
    auto& cut = cutterObject.Add<engine::BoxCollider>();
    cut.SetSize({2.0f * kMoveRange + 3.0f, 3.0f, 0.4f});
    cut.SetTrigger(true);
    auto& cutter = cutterObject.Add<BeatScoreCutter>();
    cutter.PC = &pc;
    cutter.Minus = &minus;

    GameObject& gem = BuildGem(rt);
    rt.CreateObject("GemSpawner").Add<GThreeGemSpawner>().Gem = &gem.transform();

    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::GameThree;

    GameObject& controllerObject = rt.CreateObject("GameController");
    GThreeGameController& gc = controllerObject.Add<GThreeGameController>();
    vr::kit::WireController(gc, rig, countdown, &pc);
    gc.PLC = &pc;
    gc.Spawner = &spawner;
    gc.Pointer = rig.pointer;
    gc.PointViewer = rig.pointViewer;
    auto& music = controllerObject.Add<engine::AudioSource>();
    music.loop = true;
    music.volume = 0.6f;
    gc.MusicSource = &music;
    gc.Musics = {engine::clips::Get("beat1"), engine::clips::Get("beat2"), engine::clips::Get("beat3")};

    // The how-to-play panel, over the lanes for the first seconds of a game.
    GameObject& tutorial = Child(rt, "Tutorial", *rig.root, {0.0f, 0.55f, 3.2f});
    Pane(rt, tutorial, "Back", {0.0f, 0.0f, 0.02f}, {1.5f, 0.5f}, Color(0.05f, 0.06f, 0.14f, 0.85f));
    auto& howTo = Caption(rt, tutorial, "Text",
                          core::Word("gamethree_tutorial", "Tilt to slide. Smash the red and blue boxes, dodge the black ones."),
                          {}, 0.085f);
    howTo.box = {1.35f, 0.45f};
    howTo.SetWrap(true);
    tutorial.SetActive(false);
    gc.Tutorial = &tutorial;

    // The start menu; its view set-up in a row above the hands the rig carries low on each side.
    GameObject& menu = vr::kit::BuildStartMenu(rt, "MainMenu", rig, pc, 0.0f, false, {{0.0f, -0.6f, 0.0f}, true});
    MenuBack(rt, menu, {2.6f, 1.75f}, 0.3f);
    Caption(rt, menu, "Title", core::Word("game_3", "Beat Boxes"), {0.0f, 0.85f, 0.0f}, 0.3f, Color::FromHex(0xFFE080));
    vr::kit::AddGazeButton(rt, menu, "Start", core::Word("start", "Start"), {0.0f, 0.38f, 0.0f},
                           [&gc] { gc.StartGameButton(false); });
    vr::kit::AddGazeButton(rt, menu, "Lobby", core::Word("lobby", "Lobby"), {-0.65f, -0.2f, 0.0f}, [&gc] { gc.GoHomeButton(); });
    vr::kit::AddGazeButton(rt, menu, "Home", core::Word("home", "Home"), {0.65f, -0.2f, 0.0f}, [&gc] { gc.ExitButton(); });
    gc.MainMenu = &menu;

    // The game-over menu. It opens centred on the pointer: the buttons keep clear of that spot,
    // and above the lanes' height, where a gem that stopped with the game may hang.
    GameObject& over = vr::kit::BuildMenu(rt, "GameOverMenu", rig, 0.0f, false);
    MenuBack(rt, over, {2.8f, 1.95f}, 0.55f);
    Caption(rt, over, "Title", core::Word("game_over", "Game over"), {0.0f, 1.2f, 0.0f}, 0.3f, Color::FromHex(0xFF8070));
    Caption(rt, over, "ScoreCaption", core::Word("score", "Score"), {-0.45f, 0.95f, 0.0f}, 0.14f);
    Caption(rt, over, "BestCaption", core::Word("best", "Best"), {0.45f, 0.95f, 0.0f}, 0.14f);
    pc.GameOverScore = &Label(rt, over, "Score", {-0.45f, 0.72f, 0.0f}, 60.0f, Color::White());
    pc.GameOverHighScore = &Label(rt, over, "MaxScore", {0.45f, 0.72f, 0.0f}, 60.0f, Color::FromHex(0xFFE080));
    vr::kit::GazeButtonLook wide;
    wide.size = {1.15f, 0.34f};
    wide.textSize = 0.12f;
    constexpr float kColumn = 0.7f, kUpperRow = 0.35f, kLowerRow = -0.08f;
    vr::kit::AddGazeButton(rt, over, "Restart", core::Word("restart", "Restart"), {-kColumn, kUpperRow, 0.0f},
                           [&gc] { gc.StartGameButton(false); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Continue", core::Word("resume", "Resume (5 gems)"), {kColumn, kUpperRow, 0.0f},
                           [&gc] { gc.StartGameButton(true); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Lobby", core::Word("lobby", "Lobby"), {-kColumn, kLowerRow, 0.0f},
                           [&gc] { gc.GoHomeButton(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Home", core::Word("home", "Home"), {kColumn, kLowerRow, 0.0f}, [&gc] { gc.ExitButton(); },
                           true, wide);
    gc.GameOverMenu = &over;
    pc.GameOverMenu = &over;
}

}  // namespace

void RegisterGameThreeScenes() {
    vr::kit::RegisterModes("3", BuildGame);
}

}  // namespace games::three
