// Game Ten's scenes: "10" (viewer mode) and "10.1" (phone mode). A flowery meadow with hives at
// its far end, a swarm of bees coming from them, Game One's gun under the view; a bee that
// catches the player sends them to a wooden deck in a glade far behind the start, where the
// menu comes up.
#include "games/ten/Scenes.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Localize.h"
#include "engine/physics/Body.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "games/one/GOneBulletController.h"
#include "games/one/PooledGun.h"
#include "games/one/Scenes.h"
#include "games/ten/GTenBee.h"
#include "games/ten/GTenGameController.h"
#include "games/ten/GTenPlayerController.h"
#include "home/LevelReporting.h"
#include "vr/FaceTheView.h"
#include "vr/Kit.h"
#include "vr/Props.h"

namespace games::ten {

using namespace vr::kit;  // the scene builders' props (vr/Props.h)

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

constexpr int kBeeLayer = 8;
constexpr int kBeeCount = 10;
constexpr float kBodyHeight = 1.8f;   // the walker's capsule; the eyes 1.6 above the feet
constexpr float kWalkSpeed = 3.0f;
const Vec3 kStart{0.0f, kBodyHeight * 0.5f + 0.02f, 0.0f};
// On the deck, beyond the aim ray's reach of the swarm: the gun keeps aiming during game over,
// and bullets flying through the menu's buttons would cancel a gaze.
const Vec3 kGameOverPlace{0.0f, kBodyHeight * 0.5f + 0.32f, -450.0f};
// The spawn box the shot bees go back to: in front of the hives.
const Vec2 kBoxX{-30.0f, 30.0f}, kBoxY{1.0f, 4.0f}, kBoxZ{30.0f, 50.0f};
const Color kSky = Color::FromHex(0x8ECFF2);

// Wings beating about the bee's long axis.
class GTenWings : public engine::Behaviour {
public:
    float side = 1.0f;
    float phase = 0.0f;
    void OnFrame() override {
        phase += 40.0f * time().deltaTime;
        transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, side * (15.0f + 35.0f * std::sin(phase))));
    }
};

struct Looks {
    std::shared_ptr<Material> grass = Material::Make(Color::FromHex(0x6DB04A), "Grass");
    std::shared_ptr<Material> beeYellow = Material::Make(Color::FromHex(0xF2C12E), "BeeYellow");
    std::shared_ptr<Material> beeBlack = Material::Make(Color::FromHex(0x1E1A16), "BeeBlack");
    std::shared_ptr<Material> wing = Material::Make(Color::FromHex(0xE6F2FF), "Wing");
    std::shared_ptr<Material> hive = Material::Make(Color::FromHex(0xD9A441), "Hive");
    std::shared_ptr<Material> wood = Material::Make(Color::FromHex(0x8A5A32), "Wood");
    std::shared_ptr<Material> crown = Material::Make(Color::FromHex(0x2F7A38), "Crown");
    std::shared_ptr<Material> petalRed = Material::Make(Color::FromHex(0xE8505B), "PetalRed");
    std::shared_ptr<Material> petalWhite = Material::Make(Color::FromHex(0xF6F2E8), "PetalWhite");
    std::shared_ptr<Material> petalBlue = Material::Make(Color::FromHex(0x6A7FE8), "PetalBlue");

    Looks() {
        beeYellow->emission = Color(0.25f, 0.18f, 0.02f);
        wing->emission = Color(0.3f, 0.32f, 0.35f);
    }
};

const Looks& Look() {
    static const Looks looks;
    return looks;
}

// A number on a small world canvas, for the menu's distance-field labels.
engine::DistanceFieldLabel& Number(engine::Runtime& rt, GameObject& parent, const std::string& name, Vec3 at, Color color) {
    return MenuLabel(rt, parent, name, at, 60.0f, color);
}

// A fixed scatter, the same every visit: not the game's random numbers.
struct Scatter {
    uint32_t seed;
    float Next() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
};

void BuildMeadow(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto& light = sun.Add<engine::Light>();
    light.intensity = 1.05f;
    light.ambient = Color(0.42f, 0.45f, 0.5f);

    GameObject& ground = rt.CreateObject("Meadow");
    ground.transform().SetLocalScale({24.0f, 1.0f, 24.0f});
    ground.Add<engine::MeshRenderer>(Mesh::Plane(), l.grass);
    GameObject& floor = rt.CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.Add<engine::BoxCollider>().SetSize({240.0f, 1.0f, 240.0f});

    // Hives on stands at the meadow's far end, where the swarm comes from.
    GameObject& hives = rt.CreateObject("Hives");
    const float hiveX[] = {-24.0f, -8.0f, 9.0f, 25.0f};
    for (int i = 0; i < 4; ++i) {
        GameObject& hive = Child(rt, "Hive" + std::to_string(i + 1), hives, {hiveX[i], 0.0f, 56.0f + 4.0f * static_cast<float>(i % 2)});
        Shape(rt, "Stand", hive, Mesh::Cube(), l.wood, {0.0f, 0.4f, 0.0f}, {1.6f, 0.8f, 1.6f});
        for (int ring = 0; ring < 4; ++ring) {
            const float r = 1.6f - 0.3f * static_cast<float>(ring);
            Shape(rt, "Ring", hive, Mesh::Cylinder(), l.hive, {0.0f, 1.05f + 0.5f * static_cast<float>(ring), 0.0f},
                  {r, 0.25f, r});
        }
        Shape(rt, "Top", hive, Mesh::Sphere(), l.hive, {0.0f, 2.85f, 0.0f}, {0.75f, 0.5f, 0.75f});
        Shape(rt, "Door", hive, Mesh::Sphere(), l.beeBlack, {0.0f, 1.05f, -0.78f}, {0.35f, 0.25f, 0.1f});
    }

    // Flowers in the grass and trees round the meadow.
    GameObject& flowers = rt.CreateObject("Flowers");
    const std::shared_ptr<Material> petals[] = {l.petalRed, l.petalWhite, l.petalBlue};
    Scatter s{4242u};
    for (int i = 0; i < 90; ++i) {
        const Vec3 at{(s.Next() - 0.5f) * 70.0f, 0.12f, -8.0f + s.Next() * 60.0f};
        Shape(rt, "Flower", flowers, Mesh::Sphere(), petals[i % 3], at, {0.25f, 0.12f, 0.25f});
    }
    GameObject& trees = rt.CreateObject("Trees");
    for (int i = 0; i < 22; ++i) {
        const float heading = static_cast<float>(i) * (360.0f / 22.0f);
        const Vec3 at = vr::kit::Direction(heading, 0.0f) * (70.0f + 10.0f * s.Next()) + Vec3{0.0f, 0.0f, 15.0f};
        GameObject& tree = Child(rt, "Tree", trees, at);
        Shape(rt, "Trunk", tree, Mesh::Cylinder(), l.wood, {0.0f, 2.0f, 0.0f}, {0.7f, 2.0f, 0.7f});
        Shape(rt, "Crown", tree, Mesh::Sphere(), l.crown, {0.0f, 5.5f, 0.0f}, {5.0f, 5.0f, 5.0f});
    }

    // The glade far behind the start where a caught player waits with the menu.
    GameObject& glade = rt.CreateObject("Glade");
    glade.transform().SetPosition({kGameOverPlace.x, 0.0f, kGameOverPlace.z});
    glade.transform().SetLocalScale({4.0f, 1.0f, 4.0f});
    glade.Add<engine::MeshRenderer>(Mesh::Plane(), l.grass);
    GameObject& gladeTrees = rt.CreateObject("GladeTrees");
    gladeTrees.transform().SetPosition({kGameOverPlace.x, 0.0f, kGameOverPlace.z});
    for (int i = 0; i < 8; ++i) {
        GameObject& tree =
            Child(rt, "Tree", gladeTrees, vr::kit::Direction(22.5f + 45.0f * static_cast<float>(i), 0.0f) * 14.0f);
        Shape(rt, "Trunk", tree, Mesh::Cylinder(), l.wood, {0.0f, 1.5f, 0.0f}, {0.5f, 1.5f, 0.5f});
        Shape(rt, "Crown", tree, Mesh::Sphere(), l.crown, {0.0f, 4.0f, 0.0f}, {3.5f, 3.5f, 3.5f});
    }
    GameObject& deck = rt.CreateObject("Deck");
    deck.transform().SetPosition({kGameOverPlace.x, 0.15f, kGameOverPlace.z});
    Shape(rt, "Boards", deck, Mesh::Cube(), l.wood, {}, {6.0f, 0.3f, 6.0f});
    for (int corner = 0; corner < 4; ++corner) {
        const float x = corner % 2 == 0 ? -2.8f : 2.8f, z = corner < 2 ? -2.8f : 2.8f;
        Shape(rt, "Post", deck, Mesh::Cube(), l.wood, {x, 1.1f, z}, {0.2f, 2.0f, 0.2f});
    }
}

// A bee a player knows at a glance: a yellow body ringed with black, a black head, beating wings.
void BuildBee(engine::Runtime& rt, GameObject& o, int number) {
    const Looks& l = Look();
    o.SetName("Bee" + std::to_string(number));
    o.SetTag("enemy");
    o.SetLayer(kBeeLayer);
    auto& body = o.Add<engine::Body>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    o.Add<engine::BoxCollider>().SetSize({1.2f, 1.05f, 1.65f});

    GameObject& bee = Child(rt, "Body", o, {}, {2.0f, 2.0f, 2.0f});
    Shape(rt, "Abdomen", bee, Mesh::Sphere(), l.beeYellow, {0.0f, 0.0f, -0.12f}, {0.5f, 0.46f, 0.72f});
    for (int stripe = 0; stripe < 2; ++stripe)
        Shape(rt, "Stripe", bee, Mesh::Cylinder(), l.beeBlack, {0.0f, 0.0f, -0.04f - 0.2f * static_cast<float>(stripe)},
              {0.475f - 0.03f * static_cast<float>(stripe), 0.04f, 0.44f - 0.03f * static_cast<float>(stripe)})
            .transform()
            .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
    Shape(rt, "Sting", bee, Mesh::Sphere(), l.beeBlack, {0.0f, 0.0f, -0.48f}, {0.1f, 0.1f, 0.14f});
    Shape(rt, "Head", bee, Mesh::Sphere(), l.beeBlack, {0.0f, 0.04f, 0.3f}, {0.32f, 0.3f, 0.28f});
    for (int side : {-1, 1}) {
        const float s = static_cast<float>(side);
        GameObject& hinge = Child(rt, side < 0 ? "WingL" : "WingR", bee, {0.12f * s, 0.2f, 0.05f});
        auto& wings = hinge.Add<GTenWings>();
        wings.side = -s;
        wings.phase = static_cast<float>(number);
        Shape(rt, "Wing", hinge, Mesh::Cube(), l.wing, {0.3f * s, 0.0f, 0.0f}, {0.5f, 0.02f, 0.26f});
    }
}

void BuildGame(engine::Runtime& rt, vr::kit::Mode mode) {
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    BuildMeadow(rt);

    vr::kit::Rig rig = vr::kit::BuildRig(rt, mode, kStart);
    rig.head->transform().SetLocalPosition({0.0f, 1.6f - kBodyHeight * 0.5f, 0.0f});
    for (engine::Camera* cam : {rig.left, rig.right}) {
        cam->SetClearColor(kSky);
        cam->SetClipPlanes(0.05f, 300.0f);
    }
    GTenPlayerController& pc = vr::kit::AddRig<GTenPlayerController>(rig);
    auto& walker = rig.root->Add<engine::CharacterController>();
    walker.SetRadius(0.4f);
    walker.SetHeight(kBodyHeight);
    // Bees fly into the walker to catch it, and its own bullets lie about: neither shoves it.
    walker.SetBlockingLayers(~(engine::LayerBit(kBeeLayer) | engine::LayerBit(games::one::kBulletLayer)));
    pc.characterController = &walker;
    pc.Speed = kWalkSpeed;
    pc.LookCam = &rig.head->transform();
    pc.UiPointer = rig.pointer;
    rig.pointer->SetActive(false);
    pc.mask = engine::LayerBit(kBeeLayer);
    pc.rayLength = GTenPlayerController::kRayLength;
    pc.Bullet = games::one::BuildBullet;
    pc.RateOfFire = 10.0f;
    games::one::BuildGun(rt, pc, *rig.head);

    // The score floats ahead of the player's heading.
    GameObject& heading = Child(rt, "Heading", *rig.root);
    pc.CamRotation = &heading.transform();
    pc.ScoreViewer = &Caption(rt, heading, "Score", "0", {0.0f, 1.9f, 5.0f}, 0.45f, Color::FromHex(0xFFE080));

    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, rig);
    Caption(rt, *countdown.waitingScreen, "Title", core::Word("game_10", "Bee Swarm"), {0.0f, 0.25f, -0.01f}, 0.14f,
            Color::FromHex(0xFFE080));

    GameObject& place = rt.CreateObject("GameOverPlace");
    place.transform().SetPosition(kGameOverPlace);
    pc.GameOverLocation = &place.transform();

    // The swarm, in front of the hives; the farthest wait until the player comes within range.
    Scatter s{777u};
    for (int i = 0; i < kBeeCount; ++i) {
        GameObject& o = rt.CreateObject("Bee");
        BuildBee(rt, o, i + 1);
        const float t = static_cast<float>(i) / static_cast<float>(kBeeCount - 1);
        o.transform().SetPosition({kBoxX.x + (kBoxX.y - kBoxX.x) * t, kBoxY.x + (kBoxY.y - kBoxY.x) * s.Next(),
                                   kBoxZ.x + (kBoxZ.y - kBoxZ.x) * s.Next()});
        auto& bee = o.Add<GTenBee>();
        bee.Player = &rig.root->transform();
        bee.PC = &pc;
        bee.MinMaxSpeed = {2.0f, 4.5f};
        bee.X = kBoxX;
        bee.Y = kBoxY;
        bee.Z = kBoxZ;
        pc.Bees.push_back(&bee);
    }

    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::GameTen;

    GameObject& controllerObject = rt.CreateObject("GameController");
    GTenGameController& gc = controllerObject.Add<GTenGameController>();
    vr::kit::WireController(gc, rig, countdown, &pc);
    gc.Player = &pc;

    // The game-over menu comes up where the caught player faces, on the deck. It opens centred
    // on the pointer, so the buttons keep clear of that spot.
    GameObject& over = rt.CreateObject("GameOverMenu");
    over.transform().SetPosition(kGameOverPlace + Vec3{0.0f, 0.7f, vr::kit::kPointerDistance});
    auto& face = over.Add<vr::FaceTheView>();
    face.view = &rig.head->transform();
    face.distance = vr::kit::kPointerDistance;
    auto& plate = Child(rt, "Back", over, {0.0f, 0.3f, 0.05f}).Add<engine::SpriteRenderer>();
    plate.size = {2.7f, 1.95f};
    plate.color = Color(0.09f, 0.14f, 0.26f, 0.88f);
    Caption(rt, over, "Title", core::Word("game_over", "Game over"), {0.0f, 1.0f, 0.0f}, 0.3f, Color::FromHex(0xFF8070));
    Caption(rt, over, "ScoreCaption", core::Word("score", "Score"), {-0.45f, 0.76f, 0.0f}, 0.14f);
    Caption(rt, over, "BestCaption", core::Word("best", "Best"), {0.45f, 0.76f, 0.0f}, 0.14f);
    pc.GameOverScore = &Number(rt, over, "Score", {-0.45f, 0.54f, 0.0f}, Color::White());
    pc.GameOverHighScore = &Number(rt, over, "Best", {0.45f, 0.54f, 0.0f}, Color::FromHex(0xFFE080));
    vr::kit::GazeButtonLook wide;
    wide.size = {1.2f, 0.34f};
    wide.textSize = 0.12f;
    vr::kit::AddGazeButton(rt, over, "Resume", core::Word("resume", "Resume (5 gems)"), {0.7f, 0.05f, 0.0f},
                           [&pc] { pc.ResumeGame(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Start", core::Word("start", "Start"), {-0.7f, 0.05f, 0.0f}, [&pc] { pc.StartGame(); },
                           true, wide);
    vr::kit::AddGazeButton(rt, over, "Lobby", core::Word("lobby", "Lobby"), {-0.7f, -0.45f, 0.0f},
                           [&gc] { gc.GoHomeButton(); }, true, wide);
    vr::kit::AddGazeButton(rt, over, "Home", core::Word("home", "Home"), {0.7f, -0.45f, 0.0f}, [&gc] { gc.GoHomeScene(); },
                           true, wide);
    // As small as the kit's menus in our own split screen's narrow eyes.
    if (mode == vr::kit::Mode::Phone) over.transform().SetLocalScale(over.transform().localScale() * vr::kit::kPhoneMenuScale);
    over.SetActive(false);
    pc.GameOverMenu = &over;
    gc.GameOverMenu = &over;

    // The gun's bullets last: the pool is the last thing the scene makes.
    pc.FillGun(rt);
}

}  // namespace

void RegisterGameTenScenes() {
    engine::SceneRegistry::Add("10", [](engine::Runtime& rt) { BuildGame(rt, vr::kit::Mode::Viewer); });
    engine::SceneRegistry::Add("10.1", [](engine::Runtime& rt) { BuildGame(rt, vr::kit::Mode::Phone); });
}

}  // namespace games::ten
