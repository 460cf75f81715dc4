// Game Two's scenes: "2" (viewer mode) and "2.1" (phone mode). A path of floating tiles in a
// bright sky, clouds drifting below; the runner's hands in view; the countdown, the tutorial,
// the game-over panel with its gaze buttons, and the "LEVEL" message riding in front of the eyes.
#include "games/two/Scenes.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/Localize.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/math/Color.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Labels.h"
#include "games/two/GTwoGameController.h"
#include "games/two/GTwoPlayerController.h"
#include "games/two/GTwoTiles.h"
#include "home/LevelReporting.h"
#include "vr/FaceTheView.h"
#include "vr/Kit.h"
#include "vr/Props.h"
#include "vr/VrUiElement.h"
#include "vr/XrSteps.h"

namespace games::two {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using namespace vr::kit;  // the scene builders' props (vr/Props.h)

const Color kSkyColour = Color::FromHex(0x86C8F2);

// Clouds below and around the path; those left far behind drift round to the front again.
class GTwoSky : public engine::Behaviour {
public:
    engine::Transform* follow = nullptr;
    std::vector<engine::Transform*> clouds;
    float reach = 45.0f;

    void OnFrame() override {
        if (!follow) return;
        const Vec3 at = follow->position();
        for (engine::Transform* c : clouds) {
            Vec3 p = c->position();
            if (p.z - at.z < -reach) p.z += 2.0f * reach;
            if (p.z - at.z > reach) p.z -= 2.0f * reach;
            if (p.x - at.x < -reach) p.x += 2.0f * reach;
            if (p.x - at.x > reach) p.x -= 2.0f * reach;
            p.x += time().deltaTime * 0.3f;
            c->SetPosition(p);
        }
    }
};

// A tap on the screen puts the tutorial away before the run starts. No gaze button: the pointer
// is kept down during the countdown, where it would sweep through the tiles' triggers.
class GTwoTutorialTap : public engine::Behaviour {
public:
    GTwoGameController* gc = nullptr;
    GameObject* tutorial = nullptr;

    void OnFrame() override {
        if (!gc || !tutorial || !tutorial->IsActive()) return;
        if (vr::ScreenTouched(input())) gc->StopTutorial();
    }
};

// The English text of a key of the table; the label's localizer puts the player's language in.
std::string English(const std::string& key) {
    const core::GameSettings& gs = core::GameSettings::Default();
    const int n = gs.NumberOf(key);
    return n < 0 ? key : gs.Text[static_cast<std::size_t>(n)].English.text;
}

void Localize(GameObject& labelObject, const std::string& key) {
    const int n = core::GameSettings::Default().NumberOf(key);
    if (n < 0) return;
    labelObject.Add<core::LocalizeTextPro>().TextNumber = n;
}

void BuildSky(engine::Runtime& rt, engine::Transform& follow) {
    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetEulerAngles({55.0f, -35.0f, 0.0f});
    auto& light = sun.Add<engine::Light>();
    light.intensity = 1.05f;
    light.ambient = Color(0.42f, 0.45f, 0.55f);

    GameObject& sky = rt.CreateObject("Sky");
    auto& drift = sky.Add<GTwoSky>();
    drift.follow = &follow;
    auto cloud = engine::Material::Make(Color::FromHex(0xFFFFFF), "cloud");
    cloud->emission = Color(0.25f, 0.27f, 0.3f);
    auto shade = engine::Material::Make(Color::FromHex(0xE4EEF8), "cloud shade");
    // A fixed scatter, the same every visit.
    uint32_t s = 12345u;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 36; ++i) {
        const Vec3 at{(next() - 0.5f) * 90.0f, -6.0f - next() * 14.0f, (next() - 0.5f) * 90.0f};
        GameObject& c = Child(rt, "Cloud", sky, at);
        const float w = 3.0f + next() * 5.0f;
        for (int puff = 0; puff < 3; ++puff) {
            const float dx = (static_cast<float>(puff) - 1.0f) * w * 0.45f;
            const float r = w * (puff == 1 ? 0.75f : 0.5f);
            Shape(rt, "Puff", c, engine::Mesh::Sphere(), puff == 1 ? cloud : shade, {dx, 0.0f, (next() - 0.5f) * 1.5f},
                  {r, r * 0.45f, r * 0.8f});
        }
        drift.clouds.push_back(&c.transform());
    }
}

// Two hands low in the view that swing while the runner runs.
GameObject& BuildHands(engine::Runtime& rt, GameObject& head, GTwoPlayerController& player) {
    GameObject& hands = Child(rt, "Hands", head, {0.0f, -0.22f, 0.5f});
    auto skin = engine::Material::Make(Color::FromHex(0xF2C4A0), "hand");
    auto sleeve = engine::Material::Make(Color::FromHex(0x3157D6), "sleeve");
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -0.17f : 0.17f;
        GameObject& arm = Child(rt, side == 0 ? "Left" : "Right", hands, {x, 0.0f, 0.0f});
        Shape(rt, "Sleeve", arm, engine::Mesh::Capsule(), sleeve, {0.0f, -0.05f, -0.08f}, {0.06f, 0.08f, 0.06f})
            .transform()
            .SetLocalEulerAngles({70.0f, 0.0f, 0.0f});
        Shape(rt, "Fist", arm, engine::Mesh::Sphere(), skin, {0.0f, 0.0f, 0.03f}, {0.065f, 0.06f, 0.075f});
    }
    auto swing = std::make_shared<engine::AnimationClip>(0.6f, true);
    swing->Track("Left").PositionKey(0.0f, {-0.17f, 0.03f, 0.04f}).PositionKey(0.3f, {-0.17f, -0.03f, -0.04f}).PositionKey(
        0.6f, {-0.17f, 0.03f, 0.04f});
    swing->Track("Right").PositionKey(0.0f, {0.17f, -0.03f, -0.04f}).PositionKey(0.3f, {0.17f, 0.03f, 0.04f}).PositionKey(
        0.6f, {0.17f, -0.03f, -0.04f});
    auto& step = hands.Add<GTwoStepSound>();
    auto& stepSource = hands.Add<engine::AudioSource>();
    stepSource.SetClip("click");
    stepSource.volume = 0.15f;
    step.StepSound = &stepSource;
    swing->AddEvent(engine::ClipEvent::Call(0.0f, &step, &GTwoStepSound::PlaySound));
    swing->AddEvent(engine::ClipEvent::Call(0.3f, &step, &GTwoStepSound::PlaySound));
    auto& anim = hands.Add<engine::AnimationController>();
    anim.AddState("Run", swing);
    anim.SetEnabled(false);
    player.HandAnimator = &anim;
    return hands;
}

// A panel of the rig that faces the player straight ahead: the tutorial and the game-over menu.
GameObject& Panel(engine::Runtime& rt, const vr::kit::Rig& rig, const std::string& name, engine::Vec2 size, Vec3 lift) {
    GameObject& menu = vr::kit::BuildMenu(rt, name, rig, 0.0f, false);
    menu.transform().SetLocalPosition(menu.transform().localPosition() + lift);
    Pane(rt, menu, "Back", {0.0f, 0.0f, 0.03f}, size, Color(0.09f, 0.14f, 0.26f, 0.88f));
    return menu;
}

void BuildScene(engine::Runtime& rt, vr::kit::Mode mode) {
    // A game scene is landscape, however it was opened.
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    // The rig stands above the first tile: its capsule reaches 2.35 down to the floor's top.
    vr::kit::Rig rig = vr::kit::BuildRig(rt, mode, {0.0f, 2.35f, 0.0f});
    // The eyes sit 1.4 above the feet, a runner's height on a path two units wide.
    rig.head->transform().SetLocalPosition({0.0f, -0.95f, 0.0f});
    for (engine::Camera* cam : {rig.left, rig.right}) {
        cam->SetClearColor(kSkyColour);
        cam->SetClipPlanes(0.05f, 400.0f);
    }
    auto& body = rig.root->Add<engine::Body>();
    body.SetMass(0.25f);
    body.SetLockRotation(true);
    auto& capsule = rig.root->Add<engine::CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(2.35f);
    capsule.SetCentre({0.0f, -1.175f, 0.0f});

    GTwoPlayerController& player = vr::kit::AddRig<GTwoPlayerController>(rig);
    player.SelfBody = &body;
    player.Cam = &rig.head->transform();
    player.Speed = 4.0f;
    player.Force = 10.0f;
    player.UiPointer = &rig.pointer->transform();
    rig.pointer->SetActive(false);
    auto& run = rig.root->Add<engine::AudioSource>();
    run.SetClip("whoosh");
    run.loop = true;
    run.volume = 0.25f;
    player.RunSound = &run;
    auto& effects = rig.root->Add<engine::AudioSource>();
    player.SoundSource = &effects;
    for (const char* clip : {"coin", "hit", "music", "jump"}) player.Audios.push_back(engine::clips::Get(clip));

    vr::kit::Countdown countdown = vr::kit::BuildCountdown(rt, rig);
    // The waiting screen's own line would vanish with it; the level line rides in front of the eyes.
    countdown.message->SetText(English("loading"));
    countdown.message->SetSize(0.09f);
    Localize(countdown.message->gameObject(), "loading");
    engine::WorldTextLabel& message =
        Caption(rt, *rig.head, "MessageViewer", "", {0.0f, 0.55f, 2.6f}, 0.2f, Color::FromHex(0xFFF4C2));
    message.MakeRoomFor("LEVEL 2147483647\n\nLEVEL COMPLETES");  // the longest message it shows

    GameObject& hands = BuildHands(rt, *rig.head, player);

    GameObject& tutorial = Panel(rt, rig, "Tutorial", {2.0f, 0.7f}, {0.0f, -0.75f, 0.0f});
    Caption(rt, tutorial, "Text", English("gametwo_tutorial"), {0.0f, 0.0f, 0.0f}, 0.12f, Color::White())
        .box = {1.85f, 0.6f};
    if (auto* label = tutorial.Find("Text")) {
        label->Get<engine::WorldTextLabel>()->SetWrap(true);
        Localize(*label, "gametwo_tutorial");
    }

    GameObject& gameOver = Panel(rt, rig, "GameOverUI", {2.0f, 2.0f}, {});
    gameOver.Find("Back")->transform().SetLocalPosition({0.0f, -0.1f, 0.03f});
    gameOver.Add<vr::FaceTheView>().view = &rig.head->transform();
    GameObject& title =
        Caption(rt, gameOver, "Title", English("game_over"), {0.0f, 0.68f, 0.0f}, 0.2f, Color::FromHex(0xFF8A8A))
            .gameObject();
    Localize(title, "game_over");

    auto& gco = rt.CreateObject("GameController");
    auto& gc = gco.Add<GTwoGameController>();
    gc.BrickTemplates = {BrickTemplate(0), BrickTemplate(1)};
    gc.MinLengthInLevel = 40;
    gc.MaxBrickCount = 12;
    gc.MinJumpRoadStartLevel = 3;
    gc._mainCamera = rig.left;
    gc.PC = &player;
    gc.Tutorial = &tutorial;
    gc.gyroController = rig.gyro;
    gc.GameOverUI = &gameOver;
    gc.Hands = &hands;
    gc.WaitingScreen = countdown.waitingScreen;
    gc.Mask = countdown.mask;
    gc.BlackCover = countdown.blackCover;
    gc.MessageViewer = &message;
    gc.StartTimerView = countdown.timer;
    gc.GemViewer = countdown.gems;
    gc.fps = countdown.fps;
    gc.UiPointer = rig.pointer;
    player.GC = &gc;

    struct ButtonDef {
        const char* name;
        const char* key;
        float y;
        void (GTwoGameController::*op)();
    };
    // The panel opens centred on the pointer: the buttons keep clear of that spot, or a player who
    // keeps looking where they fell would pick one without meaning to.
    const ButtonDef buttons[] = {{"Restart", "restart", 0.3f, &GTwoGameController::RestartLevel},
                                 {"Resume", "resume", -0.3f, &GTwoGameController::ResumeLevel},
                                 {"Home", "home", -0.72f, &GTwoGameController::GoHomeButton}};
    vr::kit::GazeButtonLook wide;
    wide.size = {1.6f, 0.36f};
    for (const ButtonDef& b : buttons) {
        vr::VrUiElement& e = vr::kit::AddGazeButton(rt, gameOver, b.name, English(b.key), {0.0f, b.y, 0.0f},
                                                    [&gc, op = b.op] { (gc.*op)(); }, true, wide);
        if (GameObject* label = e.gameObject().Find("Label")) Localize(*label, b.key);
    }

    auto& tap = rt.CreateObject("TutorialTap").Add<GTwoTutorialTap>();
    tap.gc = &gc;
    tap.tutorial = &tutorial;

    BuildSky(rt, rig.root->transform());

    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::GameTwo;
}

}  // namespace

void RegisterGameTwoScenes() {
    vr::kit::RegisterModes("2", BuildScene);
}

}  // namespace games::two
