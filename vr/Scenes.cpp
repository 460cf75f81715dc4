/*
 * Builds the lobby, viewer-setup and demo scenes in code and registers their builders by scene
 * name. Each builder first sets the orientation, the stage and the rig, because what follows is
 * attached to the rig or placed to suit its eye height. The lobby and demo builders then add their
 * controlling component and bind gaze buttons to its methods. One lobby builder serves both modes,
 * and the mode decides which variant of a game its buttons load.
 */
#include "vr/Scenes.h"

#include "core/Localize.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "services/viewer/ViewerRuntime.h"
#include "vr/GyroController.h"
#include "vr/Kit.h"
#include "vr/Lobby.h"
#include "vr/Props.h"
#include "vr/VrUiElement.h"

namespace vr {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// The button actions below hold a reference to the controller, so its object has to live as long
// as the menu does.
void BuildDemo(engine::Runtime& rt, kit::Mode mode) {
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    kit::BuildStage(rt);
    kit::Rig rig = kit::BuildRig(rt, mode, {0.0f, 1.6f, 0.0f});
    DemoPlayer& player = kit::AddRig<DemoPlayer>(rig);
    kit::Countdown countdown = kit::BuildCountdown(rt, rig);

    GameObject& controllerObject = rt.CreateObject("GameController");
    DemoController& gc = controllerObject.Add<DemoController>();
    kit::WireController(gc, rig, countdown, &player);
    gc.Level = 1;

    // Things to look at once play begins.
    GameObject& targets = rt.CreateObject("Targets");
    // Stays hidden until DemoController::StartGame shows it through gc.Targets.
    targets.SetActive(false);
    const Color colours[3] = {Color::FromHex(0xE0703A), Color::FromHex(0x3AA0E0), Color::FromHex(0xE0C03A)};
    for (int i = 0; i < 3; ++i) {
        GameObject& t = rt.CreateObject("Target" + std::to_string(i + 1), &targets.transform());
        // The three cubes stand at headings -40, 0 and 40, raised 12 degrees, and are measured
        // from the eye point at height 1.6 and not from the floor.
        t.transform().SetPosition(Vec3{0.0f, 1.6f, 0.0f} + kit::Direction(-40.0f + 40.0f * i, 12.0f) * 6.0f);
        t.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        t.Add<engine::MeshRenderer>(engine::Mesh::Cube(), engine::Material::Make(colours[i], "Target"));
        auto& spin = t.Add<kit::Spin>();
        // Gives 30, 50 and 70 degrees a second, so the cubes turn at visibly different speeds.
        spin.degreesPerSecond = 30.0f + 20.0f * i;
        spin.space = engine::Space::Self;
    }
    gc.Targets = &targets;

    GameObject& menu = kit::BuildStartMenu(rt, "MainMenu", rig, player, 0.0f, false);
    // StartGame shows the menu through this pointer; left null, play would begin without it.
    gc.MainMenu = &menu;
    kit::AddGazeButton(rt, menu, "Lobby", "Lobby", {-0.65f, 0.25f, 0.0f}, [&gc] { gc.GoHomeButton(); });
    kit::AddGazeButton(rt, menu, "Home", core::Word("home", "Home"), {0.65f, 0.25f, 0.0f}, [&gc] { gc.GoHomeScene(); });
    kit::AddGazeButton(rt, menu, "Gem", "+1 gem", {-0.65f, -0.25f, 0.0f}, [&gc] { gc.UpdateGem(); });
    GameObject& over = kit::BuildMenu(rt, "GameOverMenu", rig, 0.0f, false);
    gc.GameOverMenu = &over;
}

void BuildLobby(engine::Runtime& rt, kit::Mode mode) {
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    kit::BuildStage(rt, Color::FromHex(0x3A3C5A));
    kit::Rig rig = kit::BuildRig(rt, mode, {0.0f, 1.6f, 0.0f});
    LobbyPlayer& player = kit::AddRig<LobbyPlayer>(rig);
    player.Pointer = rig.pointer;
    player.PointViewer = rig.pointViewer;
    player.GC = rig.gyro;

    GameObject& lobbyObject = rt.CreateObject("Lobby");
    Lobby& lobby = lobbyObject.Add<Lobby>();
    lobby._mainCamera = rig.left;

    // The games on an arc round the player, a row above and a row below the horizon; a game
    // whose scene is not in this build is shown greyed and cannot be chosen.
    const std::vector<std::string> games = LobbyGameScenes();
    // Phone scenes carry the ".1" ending, which CurrentSdk also reads when there is no app-wide
    // object.
    const std::string suffix = mode == kit::Mode::Phone ? ".1" : "";
    const int perRow = 6;
    for (std::size_t i = 0; i < games.size(); ++i) {
        // Index 7, for example, falls in row 1, column 1: heading -30, pitch -8. Every row after
        // the first gets the same pitch, so the arc has places for twelve games; a thirteenth
        // would land on the seventh and needs a new pitch.
        const int row = static_cast<int>(i) / perRow, col = static_cast<int>(i) % perRow;
        const float heading = -50.0f + 20.0f * static_cast<float>(col);
        const float pitch = row == 0 ? 8.0f : -8.0f;
        const std::string scene = games[i] + suffix;
        GameObject& slot = rt.CreateObject("Slot" + games[i], &rig.root->transform());
        const Vec3 dir = kit::Direction(heading, pitch);
        slot.transform().SetLocalPosition(dir * kit::kPointerDistance);
        // Pointing the slot's forward axis out along dir sets each button square to its own
        // direction, instead of leaving them all parallel.
        slot.transform().SetLocalRotation(engine::Quat::LookRotation(dir));
        // The titles on the hub's cards, in the player's language.
        const std::string title =
            games[i] == kDemoScene ? "Demo" : core::Word("game_" + games[i], ("Game " + games[i]).c_str());
        kit::GazeButtonLook look;
        look.size = {0.9f, 0.36f};
        // The scene name is captured by value because the loop's string is gone by the time the
        // button fires. The lobby is captured by reference and must outlive the buttons. The
        // registry is asked here, once, so a scene registered later stays greyed until the lobby
        // is built again.
        kit::AddGazeButton(rt, slot, "Game" + games[i], title, {}, [&lobby, scene] { lobby.LoadScene(scene); },
                           engine::SceneRegistry::Has(scene), look);
    }
    // Home sits below the games, on the same sphere round the eyes as the pointer.
    GameObject& home = rt.CreateObject("HomeMenu", &rig.root->transform());
    const Vec3 down = kit::Direction(0.0f, -24.0f);
    home.transform().SetLocalPosition(rig.head->transform().localPosition() + down * kit::kPointerDistance);
    home.transform().SetLocalRotation(engine::Quat::LookRotation(down));
    kit::AddGazeButton(rt, home, "Home", core::Word("home", "Home"), {}, [&lobby] { lobby.ExitButton(); });
}

void BuildViewerSetup(engine::Runtime& rt) {
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    kit::BuildStage(rt, Color::FromHex(0x4A4A4A));
    kit::Rig rig = kit::BuildRig(rt, kit::Mode::Viewer, {0.0f, 1.6f, 0.0f});
    // This scene has no gaze buttons, so the pointer would only cover the chart.
    rig.pointer->SetActive(false);
    // A grid of marks straight ahead to line the lenses up against.
    GameObject& chart = rt.CreateObject("Chart");
    chart.transform().SetPosition({0.0f, 1.6f, 4.0f});
    auto mark = engine::Material::Unlit(Color::White(), "Mark");
    // Seven by five marks, 0.6 apart, spanning 3.6 by 2.4 units and centred at eye height. All of
    // them share one material.
    for (int y = -2; y <= 2; ++y)
        for (int x = -3; x <= 3; ++x) {
            GameObject& m = rt.CreateObject("Mark", &chart.transform());
            m.transform().SetLocalPosition({0.6f * x, 0.6f * y, 0.0f});
            m.transform().SetLocalScale({0.08f, 0.08f, 0.08f});
            m.Add<engine::MeshRenderer>(engine::Mesh::Cube(), mark);
        }
    GameObject& hint = rt.CreateObject("Hint");
    hint.transform().SetPosition({0.0f, 0.25f, 4.0f});
    auto& text = hint.Add<engine::WorldTextLabel>();
    text.SetText("Gear: choose your viewer    X or back: done");
    text.SetSize(0.18f);
    rt.CreateObject("ViewerLoader").Add<ViewerLoader>();
    // The gear opens the viewer picker in play: it is made now, hidden, with the scene.
    services::ViewerRuntime::Of(rt).PrepareProfileScan();
}

}  // namespace

// Each entry serves as scene name, slot name and, except for the demo, the ending of the title key
// "game_N". The order here is the order on the arc.
std::vector<std::string> LobbyGameScenes() { return {"1", "2", "3", "4", "5", "6", "7", "8", "10", kDemoScene}; }

void DemoController::StartLevel(int level) {
    GMC::StartLevel(level);
    SkipLoad();
}

// Counts each call, repeats included, so a caller can tell whether play was started more than
// once. Either object may be left unset.
void DemoController::StartGame() {
    ++startGameCalls_;
    if (Targets) Targets->SetActive(true);
    if (MainMenu) MainMenu->SetActive(true);
}

// Replaces PLC::OnStart without calling it, so the camera setup has to be repeated here. The sound
// setting is read once; a later change does not reach IsSound.
void DemoPlayer::OnStart() {
    InitializeVrCam();
    IsSound = GetSoundSetting();
}

// Only stores the builders. It has to run before a lobby is built, since the lobby greys out the
// games whose scenes are not registered by then.
void RegisterVrScenes() {
    engine::SceneRegistry::Add("Lobby", [](engine::Runtime& rt) { BuildLobby(rt, kit::Mode::Phone); });
    engine::SceneRegistry::Add("LobbyCB", [](engine::Runtime& rt) { BuildLobby(rt, kit::Mode::Viewer); });
    engine::SceneRegistry::Add(kViewerSetupScene, BuildViewerSetup);
    kit::RegisterModes(kDemoScene, BuildDemo);
}

}  // namespace vr
