#include "games/four/Scenes.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Localize.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/four/GFourGameController.h"
#include "games/four/GFourPlayerController.h"
#include "games/four/Track.h"
#include "home/BackEvent.h"
#include "home/LevelReporting.h"
#include "vr/Kit.h"
#include "vr/Props.h"
#include "vr/PLC.h"
#include "vr/VrUiElement.h"

namespace games::four {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;
using namespace vr::kit;  // the scene builders' props (vr/Props.h)

namespace {

// The garage stands beside the start line; its platform lifts the lobby's eyes above the cars.
constexpr Vec3 kGarageEyes{9.0f, 2.0f, 6.0f};
constexpr float kGarageHeading = 240.0f;  // looking at the start line and the tracks beyond
constexpr float kRideSpeed = 10.0f;       // metres a second along every lap
constexpr Vec3 kDriverEyes{-0.38f, 1.55f, -0.3f};

// Few materials: the renderer draws each material and mesh once, whatever the number of objects.
struct Looks {
    std::shared_ptr<Material> grass = Material::Make(Color::FromHex(0x4E8A45), "Grass");
    std::shared_ptr<Material> road = Material::Make(Color::FromHex(0x3A3D42), "Road");
    std::shared_ptr<Material> kerbRed = Material::Make(Color::FromHex(0xC8372D), "KerbRed");
    std::shared_ptr<Material> kerbWhite = Material::Make(Color::FromHex(0xEDEDED), "KerbWhite");
    std::shared_ptr<Material> pillar = Material::Make(Color::FromHex(0x9A9DA3), "Pillar");
    std::shared_ptr<Material> paint = Material::Make(Color::FromHex(0xE8B21E), "CarPaint");
    std::shared_ptr<Material> tyre = Material::Make(Color::FromHex(0x1C1C1E), "Tyre");
    std::shared_ptr<Material> seat = Material::Make(Color::FromHex(0x6B2F22), "Seat");
    std::shared_ptr<Material> chrome = Material::Make(Color::FromHex(0xC9CED6), "Chrome");
    std::shared_ptr<Material> wall = Material::Make(Color::FromHex(0xB9A488), "GarageWall");
    std::shared_ptr<Material> trunk = Material::Make(Color::FromHex(0x6B4A2E), "Trunk");
    std::shared_ptr<Material> leaves = Material::Make(Color::FromHex(0x2F6B34), "Leaves");
};

const Looks& Look() {
    static const Looks looks;
    return looks;
}

// --- The world ------------------------------------------------------------------------------

void BuildWorld(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& ground = rt.CreateObject("Ground");
    ground.transform().SetPosition({-10.0f, -0.02f, 0.0f});
    ground.transform().SetLocalScale({9.0f, 1.0f, 9.0f});
    ground.Add<engine::MeshRenderer>(Mesh::Plane(), l.grass);

    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetEulerAngles({45.0f, 200.0f, 0.0f});
    auto& light = sun.Add<engine::Light>();
    light.intensity = 1.0f;
    light.ambient = Color(0.4f, 0.42f, 0.48f);

    // Trees round the field, a fixed pattern.
    GameObject& trees = rt.CreateObject("Trees");
    uint32_t seed = 2024u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 18; ++i) {
        const float heading = static_cast<float>(i) * 20.0f + next() * 8.0f;
        const Vec3 at = Vec3{-10.0f, 0.0f, 0.0f} + vr::kit::Direction(heading, 0.0f) * (36.0f + 6.0f * next());
        GameObject& tree = Child(rt, "Tree", trees, at);
        const float h = 2.5f + 2.0f * next();
        Shape(rt, "Trunk", tree, Mesh::Cylinder(), l.trunk, {0.0f, h * 0.5f, 0.0f}, {0.35f, h * 0.5f, 0.35f});
        Shape(rt, "Crown", tree, Mesh::Sphere(), l.leaves, {0.0f, h + 1.0f, 0.0f}, {3.0f, 3.4f, 3.0f});
    }
}

// The garage, round the lobby's place (its local +z is the way the player looks out): a raised
// floor, a back wall behind the player, side walls and a roof.
void BuildGarage(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& garage = rt.CreateObject("Garage");
    garage.transform().SetPosition({kGarageEyes.x, 0.0f, kGarageEyes.z});
    garage.transform().SetEulerAngles({0.0f, kGarageHeading, 0.0f});
    Shape(rt, "Platform", garage, Mesh::Cube(), l.pillar, {0.0f, 0.2f, -0.5f}, {6.0f, 0.4f, 5.0f});
    Shape(rt, "BackWall", garage, Mesh::Cube(), l.wall, {0.0f, 2.2f, -3.0f}, {6.0f, 4.4f, 0.3f});
    Shape(rt, "LeftWall", garage, Mesh::Cube(), l.wall, {-3.0f, 2.2f, -0.5f}, {0.3f, 4.4f, 5.0f});
    Shape(rt, "RightWall", garage, Mesh::Cube(), l.wall, {3.0f, 2.2f, -0.5f}, {0.3f, 4.4f, 5.0f});
    Shape(rt, "Roof", garage, Mesh::Cube(), l.road, {0.0f, 4.5f, -0.5f}, {6.6f, 0.25f, 5.6f});
}

// A track: the road along the lap's path, red and white kerbs, a start line and pillars
// under the raised parts. Hidden until its lap is picked.
GameObject& BuildTrack(engine::Runtime& rt, const std::string& name, const LapPath& path) {
    const Looks& l = Look();
    GameObject& track = rt.CreateObject(name);
    const std::size_t n = path.points.size();
    for (std::size_t i = 0; i + 1 < n; i += kSamplesPerSegment) {
        const std::size_t j = std::min(i + kSamplesPerSegment, n - 1);
        const PathPoint& a = path.points[i];
        const PathPoint& b = path.points[j];
        const Vec3 along = b.position - a.position;
        const float length = along.Length();
        if (length <= 0.0f) continue;
        const Vec3 up = (a.up + b.up).Normalized();
        const Quat turn = Quat::LookRotation(along, up);
        const Vec3 mid = (a.position + b.position) * 0.5f;
        GameObject& piece = Child(rt, "Road", track, mid);
        piece.transform().SetLocalRotation(turn);
        Shape(rt, "Deck", piece, Mesh::Cube(), l.road, {0.0f, -0.15f, 0.0f}, {kRoadWidth, 0.3f, length + 0.12f});
        const auto& kerb = (i / kSamplesPerSegment) % 2 == 0 ? l.kerbRed : l.kerbWhite;
        Shape(rt, "KerbL", piece, Mesh::Cube(), kerb, {-kRoadWidth * 0.5f, 0.0f, 0.0f}, {0.35f, 0.22f, length + 0.12f});
        Shape(rt, "KerbR", piece, Mesh::Cube(), kerb, {kRoadWidth * 0.5f, 0.0f, 0.0f}, {0.35f, 0.22f, length + 0.12f});
        // Pillars under the raised road where it runs level enough to stand on them.
        if ((i / kSamplesPerSegment) % 3 == 0 && mid.y > 0.8f && up.y > 0.8f) {
            const float h = mid.y - 0.3f;
            GameObject& p = Child(rt, "Pillar", track, {mid.x, h * 0.5f, mid.z});
            p.transform().SetLocalScale({0.5f, h * 0.5f, 0.5f});
            p.Add<engine::MeshRenderer>(Mesh::Cylinder(), l.pillar);
        }
    }
    GameObject& start = Shape(rt, "StartLine", track, Mesh::Cube(), l.kerbWhite, {0.0f, 0.01f, -0.6f},
                              {kRoadWidth, 0.02f, 0.5f});
    start.transform().SetLocalRotation(Quat::LookRotation(path.points.front().forward));
    track.SetActive(false);
    return track;
}

// --- The car --------------------------------------------------------------------------------

// A small open car, nose along its +z: body, bonnet, boot, four wheels, two rows of seats, a
// steering wheel before the driver, lamps.
GameObject& BuildCar(engine::Runtime& rt) {
    const Looks& l = Look();
    GameObject& car = rt.CreateObject("Car");
    GameObject& body = Child(rt, "Body", car);
    Shape(rt, "Chassis", body, Mesh::Cube(), l.paint, {0.0f, 0.55f, 0.0f}, {1.7f, 0.5f, 3.6f});
    Shape(rt, "Bonnet", body, Mesh::Cube(), l.paint, {0.0f, 0.9f, 1.25f}, {1.6f, 0.25f, 1.1f});
    Shape(rt, "Boot", body, Mesh::Cube(), l.paint, {0.0f, 0.9f, -1.45f}, {1.6f, 0.25f, 0.7f});
    // The windscreen's frame, open in the middle.
    Shape(rt, "ScreenTop", body, Mesh::Cube(), l.chrome, {0.0f, 1.38f, 0.58f}, {1.5f, 0.04f, 0.04f});
    Shape(rt, "ScreenPostL", body, Mesh::Cube(), l.chrome, {-0.74f, 1.2f, 0.62f}, {0.04f, 0.38f, 0.04f}, {-12.0f, 0.0f, 0.0f});
    Shape(rt, "ScreenPostR", body, Mesh::Cube(), l.chrome, {0.74f, 1.2f, 0.62f}, {0.04f, 0.38f, 0.04f}, {-12.0f, 0.0f, 0.0f});
    Shape(rt, "DoorL", body, Mesh::Cube(), l.paint, {-0.82f, 0.95f, -0.2f}, {0.08f, 0.3f, 1.6f});
    Shape(rt, "DoorR", body, Mesh::Cube(), l.paint, {0.82f, 0.95f, -0.2f}, {0.08f, 0.3f, 1.6f});
    for (int side : {-1, 1}) {
        const float x = 0.55f * static_cast<float>(side);
        Shape(rt, side < 0 ? "LampL" : "LampR", body, Mesh::Sphere(), l.kerbWhite, {x, 0.62f, 1.81f}, {0.26f, 0.2f, 0.08f});
    }
    // Wheels: cylinders on their side.
    GameObject& wheels = Child(rt, "Wheels", car);
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -0.9f : 0.9f), z = (i < 2 ? 1.15f : -1.15f);
        GameObject& w = Shape(rt, names[i], wheels, Mesh::Cylinder(), l.tyre, {x, 0.36f, z}, {0.72f, 0.12f, 0.72f},
                              {0.0f, 0.0f, 90.0f});
        Shape(rt, "Hub", w, Mesh::Cylinder(), l.chrome, {0.0f, 0.0f, 0.0f}, {0.45f, 1.1f, 0.45f});
    }
    // Seats: the driver on the left, a passenger beside, a bench behind.
    GameObject& seats = Child(rt, "Seats", car);
    for (int i = 0; i < 3; ++i) {
        const float x = i == 0 ? -0.38f : (i == 1 ? 0.38f : 0.0f);
        const float z = i < 2 ? -0.25f : -1.05f;
        const float w = i < 2 ? 0.6f : 1.4f;
        GameObject& s = Child(rt, i == 0 ? "Driver" : (i == 1 ? "Passenger" : "Bench"), seats, {x, 0.0f, z});
        Shape(rt, "Cushion", s, Mesh::Cube(), l.seat, {0.0f, 0.85f, 0.0f}, {w, 0.15f, 0.55f});
        Shape(rt, "Back", s, Mesh::Cube(), l.seat, {0.0f, 1.05f, -0.3f}, {w, 0.45f, 0.12f}, {-10.0f, 0.0f, 0.0f});
    }
    // The steering wheel before the driver, leaning back towards him.
    GameObject& steering = Child(rt, "SteeringWheel", car, {-0.38f, 1.1f, 0.3f});
    steering.transform().SetLocalRotation(Quat::Euler(-60.0f, 0.0f, 0.0f));
    // A rim of eight short bars round a chrome boss.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f;
        const Vec3 at = Quat::Euler(0.0f, a, 0.0f) * Vec3{0.0f, 0.0f, 0.17f};
        Shape(rt, "Rim", steering, Mesh::Cube(), l.tyre, at, {0.14f, 0.035f, 0.035f}, {0.0f, a, 0.0f});
    }
    Shape(rt, "Boss", steering, Mesh::Cylinder(), l.chrome, {0.0f, 0.02f, 0.0f}, {0.09f, 0.03f, 0.09f});
    Shape(rt, "Spoke", steering, Mesh::Cube(), l.chrome, {0.0f, 0.0f, 0.0f}, {0.32f, 0.02f, 0.03f});
    Shape(rt, "Column", steering, Mesh::Cylinder(), l.chrome, {0.0f, -0.2f, 0.0f}, {0.05f, 0.2f, 0.05f});
    return car;
}

// The car's rest (at the start line) and one clip per lap, picked by the integer "lap".
engine::AnimationController& AnimateCar(GameObject& car, GFourPlayerController& pc, const std::vector<LapPath>& laps,
                                        const std::vector<std::string>& names) {
    auto& anim = car.Add<engine::AnimationController>();
    auto rest = std::make_shared<engine::AnimationClip>(0.0f, false);
    rest->Track("").PositionKey(0.0f, laps.front().points.front().position).RotationKey(0.0f, RestRotation());
    anim.AddState("Rest", rest);
    for (std::size_t i = 0; i < laps.size(); ++i) {
        auto clip = LapClip(laps[i], kRideSpeed);
        // A lap done: the car goes round again.
        clip->AddEvent(engine::ClipEvent::Call(clip->length(), &pc, &GFourPlayerController::Restart));
        anim.AddState(names[i], clip);
        anim.AddTransition("Rest", names[i]).WhenInteger(GFourPlayerController::kLap, engine::IntCompare::Equals,
                                                         static_cast<int>(i));
        anim.AddTransition(names[i], "Rest").WhenTrigger(GFourPlayerController::kEnd);
    }
    // An "end" while the car stands is spent at once, so it cannot stop the next ride.
    anim.AddTransition("Rest", "Rest").WhenTrigger(GFourPlayerController::kEnd);
    anim.SetInteger(GFourPlayerController::kLap, GFourPlayerController::kAtRest);
    return anim;
}

void BuildGame(engine::Runtime& rt, vr::kit::Mode mode) {
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    BuildWorld(rt);
    BuildGarage(rt);
    const Color sky = Color::FromHex(0x8EC3E8);

    // The lobby: the player on the garage floor with the lap buttons before him.
    vr::kit::Rig lobby = vr::kit::BuildRig(rt, mode, kGarageEyes, kGarageHeading);
    lobby.root->SetName("LobbyPlayer");
    SetClearColor(lobby, sky);
    vr::PLC& lobbyRig = vr::kit::AddRig<vr::PLC>(lobby);
    lobby.pointer->SetActive(false);  // shown when the countdown ends
    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, lobby);
    countdown.gems->gameObject().SetActive(false);  // no gems in this game

    // The car at the start line with its rig inside: the camera holder at the driver's eyes.
    const std::vector<LapPath> laps = {HillsLap(), LoopLap(), FigureEightLap()};
    const std::vector<std::string> lapNames = {"Hills", "Loop", "FigureEight"};
    GameObject& car = BuildCar(rt);
    car.transform().SetPosition(laps.front().points.front().position);
    car.transform().SetRotation(RestRotation());
    GameObject& holder = Child(rt, "CamHolder", car, kDriverEyes);
    vr::kit::Rig ride = vr::kit::BuildRig(rt, mode, {});
    ride.root->SetName("LapPlayer");
    ride.root->transform().SetParent(&holder.transform(), false);
    ride.root->transform().SetLocalPosition({});
    ride.root->transform().SetLocalRotation(Quat::Identity());
    SetClearColor(ride, sky);
    // On the car, not in the hidden rig: its start-up reads the sound setting with the scene.
    GFourPlayerController& pc = car.Add<GFourPlayerController>();
    vr::kit::WireRig(pc, ride);

    auto& hum = car.Add<engine::AudioSource>();
    hum.SetClip("hum");
    hum.loop = true;
    hum.volume = 0.5f;
    hum.SetEnabled(false);
    pc.CarSound = &hum;
    pc.Car_Animator = &AnimateCar(car, pc, laps, lapNames);

    // The lap countdown's line, before the rider's eyes.
    auto& message = Caption(rt, *ride.head, "MessageViewer", "", {0.0f, 0.1f, 1.6f}, 0.16f, Color::FromHex(0xFFE080));
    message.gameObject().SetActive(false);

    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::GameFour;

    GameObject& controllerObject = rt.CreateObject("GameController");
    GFourGameController& gc = controllerObject.Add<GFourGameController>();
    controllerObject.Add<home::BackEvent>().controller = &gc;
    vr::kit::WireController(gc, lobby, countdown, &pc);
    gc.GemViewer = nullptr;
    gc.MessageViewer = &message;
    gc.Level = 1;
    // The ride's view is the one the gyroscope must keep straight.
    gc.gyroController = ride.gyro;
    gc.MainCamLobby = lobby.left;
    gc.MainCamCar = ride.left;
    gc.LobbyPlayer = lobby.root;
    gc.LapPlayer = ride.root;
    gc.LobbyPointer = lobby.pointer;
    gc.CarController = &pc;
    gc.CamHolder = &holder.transform();

    // A track per lap.
    for (std::size_t i = 0; i < laps.size(); ++i) gc.Laps.push_back(&BuildTrack(rt, "Track" + lapNames[i], laps[i]));

    // The garage's lap buttons, in a row below the middle of the view: the pointer comes up
    // in the middle, and must not pick a lap before the player looks at one; the view set-up in
    // a row below them.
    GameObject& menu = vr::kit::BuildStartMenu(rt, "LapMenu", lobby, lobbyRig, 0.0f, true, {{0.0f, -0.95f, 0.0f}, true});
    Caption(rt, menu, "Title", core::Word("game_4", "Track Ride"), {0.0f, 0.62f, 0.0f}, 0.26f, Color::FromHex(0xFFE080));
    Caption(rt, menu, "Pick", core::Word("g4_pick_lap", "Pick a lap"), {0.0f, 0.32f, 0.0f}, 0.13f);
    const char* wordKeys[3] = {"g4_hills", "g4_loop", "g4_eight"};
    const char* fallbacks[3] = {"Hills", "Loop", "Figure eight"};
    vr::kit::GazeButtonLook lapLook;
    lapLook.size = {0.82f, 0.34f};
    lapLook.textSize = 0.12f;
    for (int i = 0; i < 3; ++i)
        vr::kit::AddGazeButton(rt, menu, lapNames[static_cast<std::size_t>(i)], core::Word(wordKeys[i], fallbacks[i]),
                               {-0.88f + 0.88f * static_cast<float>(i), -0.5f, 0.0f}, [&gc, i] { gc.StartLap(i); }, true,
                               lapLook);

    // The car's rig takes the same view set-up, so the ride shows what was picked in the garage.
    if (GameObject* setup = menu.Find("ViewSetup")) {
        setup->Find("Split")->Get<vr::VrUiElement>()->OnSelectSuccess.Add([&pc] { pc.VrModeSetup(); });
        setup->Find("TryInset")->Get<vr::VrUiElement>()->OnSelectSuccess.Add([&pc] { pc.TempVrCamSetUp(); });
        setup->Find("Inset")->Get<vr::VrUiElement>()->OnSelectSuccess.Add([&pc] { pc.VrCamSetUp(); });
    }

    // From the lobby the base shows its menu when it skips the countdown: the garage's.
    gc.MainMenu = &menu;

    // In the car: a button to drive back to the garage, low and to the right of the road ahead.
    GameObject& dash = rt.CreateObject("CarMenu", &ride.root->transform());
    const Vec3 down = vr::kit::Direction(32.0f, -28.0f);
    dash.transform().SetLocalPosition(ride.head->transform().localPosition() + down * vr::kit::kPointerDistance);
    dash.transform().SetLocalRotation(Quat::LookRotation(down));
    vr::kit::GazeButtonLook small;
    small.size = {0.9f, 0.32f};
    small.textSize = 0.13f;
    vr::kit::AddGazeButton(rt, dash, "Garage", core::Word("g4_garage", "Garage"), {}, [&gc] { gc.Home(); }, true, small);

    ride.root->SetActive(false);
}

}  // namespace

void RegisterGameFourScenes() {
    vr::kit::RegisterModes("4", BuildGame);
}

}  // namespace games::four
