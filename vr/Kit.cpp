#include "vr/Kit.h"

#include <algorithm>
#include <cmath>

#include "core/Localize.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scenes.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "services/viewer/HeadPose.h"
#include "vr/GMC.h"
#include "vr/GyroController.h"
#include "vr/PLC.h"
#include "vr/Props.h"
#include "vr/Recenter.h"
#include "vr/VrUiElement.h"

namespace vr::kit {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

const Color kSky = Color::FromHex(0x1E2A3A);

engine::SpriteRenderer& AddSprite(GameObject& o, Vec2 size, Color color) {
    auto& s = o.Add<engine::SpriteRenderer>();
    s.size = size;
    s.color = color;
    return s;
}

// Keeps a bar's fill growing from the bar's left end as its width changes.
class LeftAligned : public engine::Behaviour {
public:
    float left = 0.0f;
    engine::SpriteRenderer* sprite = nullptr;
    void OnLateFrame() override {
        Vec3 p = transform().localPosition();
        p.x = left + sprite->size.x * 0.5f;
        transform().SetLocalPosition(p);
    }
};

engine::Canvas& ScreenCanvas(GameObject& o, int sortOrder) {
    auto& c = o.Add<engine::Canvas>();
    c.sortOrder = sortOrder;
    c.referenceSize = {960.0f, 540.0f};
    return c;
}

// One eye's view in the HUD's units at first: the phone-mode eye, half of a 960 × 540 screen.
constexpr Vec2 kEyeView{480.0f, 540.0f};
// How far in front of the eyes the HUD rides: nearer than the countdown panel, so it reads over it.
constexpr float kHudDistance = 1.0f;

// Keeps the HUD in front of the eyes wherever the head turns or the rig moves, the size of the
// view the eyes are drawn with (the camera's, or the viewer's while it draws the stereo pair), so
// each eye sees every item at the same place of its own view. Placed after everything has moved
// this frame.
class HeadLocked : public engine::Behaviour {
public:
    engine::Transform* head = nullptr;
    const engine::Camera* eye = nullptr;
    engine::Canvas* canvas = nullptr;
    void OnLateFrame() override { Follow(); }
    void OnEnabled() override { Follow(); }

private:
    float fieldOfView_ = 0.0f, aspect_ = 0.0f;
    void Follow() {
        if (!head || !eye || !canvas) return;
        const Quat turn = head->rotation();
        transform().SetPosition(head->position() + turn * Vec3{0.0f, 0.0f, kHudDistance});
        transform().SetRotation(turn);
        const auto* renderer = runtime().FindSubsystem<engine::Renderer>();
        const bool stereo = renderer && renderer->stereoActive();
        const int w = runtime().screen().width(), h = runtime().screen().height();
        const float fov = stereo ? renderer->viewerProfile().fieldOfView : eye->fieldOfView();
        const float aspect = stereo ? static_cast<float>(std::max(1, w / 2)) / static_cast<float>(std::max(1, h))
                                    : eye->aspect(w, h);
        if (fov == fieldOfView_ && aspect == aspect_) return;
        fieldOfView_ = fov;
        aspect_ = aspect;
        canvas->referenceSize = {kEyeView.y * aspect, kEyeView.y};
        const float metres = 2.0f * kHudDistance * std::tan(fov * 0.5f * engine::kDeg2Rad) / kEyeView.y;
        transform().SetLocalScale({metres, metres, metres});
    }
};

// A HUD item: its text over a dark backing that keeps it readable on any sky. The backing is an
// image on the label's own object, so switching the item off takes both.
engine::DistanceFieldLabel& HudLabel(engine::Runtime& rt, GameObject& hud, const std::string& name, Vec2 anchor,
                                     Vec2 offset, Vec2 size, engine::TextAlignH align) {
    GameObject& o = Child(rt, name, hud);
    o.Add<engine::UiRect>().Anchor(anchor, offset, size);
    o.Add<engine::Image>().SetColor(Color(0.0f, 0.0f, 0.0f, 0.55f));
    auto& l = o.Add<engine::DistanceFieldLabel>();
    l.SetSize(30.0f);
    l.SetAlignH(align);
    l.SetAlignV(engine::TextAlignV::Middle);
    return l;
}

}  // namespace

Vec3 Direction(float heading, float pitch) { return Quat::Euler(-pitch, heading, 0.0f) * Vec3::Forward(); }

void SetClearColor(const Rig& rig, Color sky) {
    rig.left->SetClearColor(sky);
    rig.right->SetClearColor(sky);
}

void RegisterModes(const std::string& name, void (*build)(engine::Runtime&, Mode)) {
    engine::SceneRegistry::Add(name, [build](engine::Runtime& rt) { build(rt, Mode::Viewer); });
    engine::SceneRegistry::Add(name + ".1", [build](engine::Runtime& rt) { build(rt, Mode::Phone); });
}

Rig BuildRig(engine::Runtime& rt, Mode mode, Vec3 position, float heading) {
    Rig rig;
    rig.mode = mode;
    rig.root = &rt.CreateObject("Player");
    rig.root->transform().SetPosition(position);
    rig.head = &Child(rt, "Head", *rig.root);
    // The gyroscope sets the head's local rotation and keeps the heading it starts with, so in
    // phone mode the heading goes on the head; the head tracker turns the head under the root.
    if (mode == Mode::Phone) {
        rig.head->transform().SetLocalRotation(Quat::Euler(0.0f, heading, 0.0f));
        rig.gyro = &rig.head->Add<GyroController>();
    } else {
        rig.root->transform().SetRotation(Quat::Euler(0.0f, heading, 0.0f));
        rig.head->Add<services::HeadPoseTracker>();
    }

    const float half = mode == Mode::Phone ? kEyeSeparation * 0.5f : 0.0f;
    GameObject& leftEye = Child(rt, "LeftEye", *rig.head, {-half, 0.0f, 0.0f});
    rig.left = &leftEye.Add<engine::Camera>();
    rig.left->SetClearColor(kSky);
    GameObject& rightEye = Child(rt, "RightEye", *rig.head, {half, 0.0f, 0.0f});
    rig.right = &rightEye.Add<engine::Camera>();
    rig.right->SetClearColor(kSky);
    rig.right->SetDepth(1.0f);
    if (mode == Mode::Phone) {
        rig.left->SetViewport({0.0f, 0.0f, 0.5f, 1.0f});
        rig.right->SetViewport({0.5f, 0.0f, 0.5f, 1.0f});
    } else {
        // One full view until the viewer runtime draws the stereo pair itself.
        rig.right->SetEnabled(false);
    }

    // The gaze pointer: a small trigger riding on a kinematic body, so gaze buttons (static
    // triggers) hear it come and go.
    rig.pointer = &Child(rt, "Pointer", *rig.head, {0.0f, 0.0f, kPointerDistance});
    auto& body = rig.pointer->Add<engine::Body>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& sphere = rig.pointer->Add<engine::SphereCollider>();
    sphere.SetRadius(0.03f);
    sphere.SetTrigger(true);
    rig.pointViewer = &Child(rt, "Dot", *rig.pointer);
    rig.pointViewer->transform().SetLocalScale({0.035f, 0.035f, 0.035f});
    rig.pointViewer->Add<engine::MeshRenderer>(engine::Mesh::Sphere(), engine::Material::Unlit(Color::White(), "Pointer"));

    // The recentring's fade: black just past the near plane (0.1 m at most in every scene), so
    // it covers everything both eyes see, the runner's hands included.
    GameObject& fade = Child(rt, "Fade", *rig.head, {0.0f, 0.0f, 0.12f});
    rig.recenter = &rig.head->Add<ViewRecenter>();
    rig.recenter->gyro = rig.gyro;
    rig.recenter->fade = &AddSprite(fade, {1.2f, 1.2f}, Color(0.0f, 0.0f, 0.0f, 0.0f));
    fade.SetActive(false);

    GameObject& cover = rt.CreateObject("RigCover");
    ScreenCanvas(cover, 50);
    rig.backBlack = &Child(rt, "BackBlack", cover);
    rig.backBlack->Add<engine::UiRect>().Stretch();
    rig.backBlack->Add<engine::Image>().SetColor(Color::Black());
    rig.backBlack->SetActive(false);
    return rig;
}

void WireRig(PLC& rig, const Rig& parts) {
    rig.VrCams = {parts.left, parts.right};
    rig.BackBlack = parts.backBlack;
}

Countdown BuildCountdown(engine::Runtime& rt, const Rig& rig) {
    Countdown c;
    // The waiting screen rides in front of the eyes so both eyes see it, in either mode.
    c.waitingScreen = &Child(rt, "WaitingScreen", *rig.head, {0.0f, 0.0f, 1.5f});
    c.blackCover = &Child(rt, "BlackCover", *c.waitingScreen, {0.0f, 0.0f, 0.05f});
    AddSprite(*c.blackCover, {8.0f, 5.0f}, Color::Black());
    c.blackCover->SetActive(false);
    GameObject& panel = Child(rt, "Panel", *c.waitingScreen);
    AddSprite(panel, {1.6f, 1.0f}, Color::FromHex(0x22334A));
    GameObject& message = Child(rt, "Message", *c.waitingScreen, {0.0f, 0.22f, -0.01f});
    c.message = &message.Add<engine::WorldTextLabel>();
    c.message->SetSize(0.12f);
    GameObject& timer = Child(rt, "Timer", *c.waitingScreen, {0.0f, -0.15f, -0.01f});
    timer.transform().SetLocalScale({0.004f, 0.004f, 0.004f});
    auto& canvas = timer.Add<engine::Canvas>();
    canvas.space = engine::CanvasSpace::World;
    canvas.referenceSize = {200.0f, 120.0f};
    GameObject& digit = Child(rt, "Digit", timer);
    digit.Add<engine::UiRect>().Stretch();
    c.timer = &digit.Add<engine::DistanceFieldLabel>();
    c.timer->SetSize(100.0f);
    c.timer->SetAlignH(engine::TextAlignH::Center);
    c.timer->SetAlignV(engine::TextAlignV::Middle);
    c.timer->SetColor(Color::FromHex(0xFFE080));
    c.timer->SetText("5");

    // The HUD is head-locked: a world canvas one eye's view in size, kept in front of the eyes.
    GameObject& hud = rt.CreateObject("Hud");
    auto& hudCanvas = hud.Add<engine::Canvas>();
    hudCanvas.space = engine::CanvasSpace::World;
    hudCanvas.sortOrder = 10;
    hudCanvas.referenceSize = kEyeView;
    hudCanvas.overScene = true;  // a palm or a wall nearer than the HUD never hides it
    auto& locked = hud.Add<HeadLocked>();
    locked.head = &rig.head->transform();
    locked.eye = rig.left;
    locked.canvas = &hudCanvas;
    c.mask = &Child(rt, "Mask", hud);
    c.mask->Add<engine::UiRect>().Stretch();
    // A thin dark frame round each eye's picture: the phone-mode view's edge.
    const struct {
        Vec2 anchorMin, anchorMax;
    } edges[4] = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
    for (int i = 0; i < 4; ++i) {
        GameObject& e = Child(rt, "Edge" + std::to_string(i + 1), *c.mask);
        auto& r = e.Add<engine::UiRect>();
        r.SetAnchorMin(edges[i].anchorMin);
        r.SetAnchorMax(edges[i].anchorMax);
        r.SetPivot({0.5f, 0.5f});
        r.SetSize(i < 2 ? Vec2{0.0f, 24.0f} : Vec2{24.0f, 0.0f});
        e.Add<engine::Image>().SetColor(Color(0, 0, 0, 0.8f));
    }
    c.mask->SetActive(false);
    // The items near the top of the view, above the menus in its middle and inside what a lens
    // shows.
    c.gems = &HudLabel(rt, hud, "Gems", {0.25f, 0.9f}, {}, {120.0f, 44.0f}, engine::TextAlignH::Center);
    c.gems->SetColor(Color::FromHex(0x7FE0FF));
    c.fps = &HudLabel(rt, hud, "Fps", {0.75f, 0.9f}, {}, {120.0f, 44.0f}, engine::TextAlignH::Center);
    c.fps->SetColor(Color(1, 1, 1, 0.8f));
    return c;
}

void WireController(GMC& gc, const Rig& rig, const Countdown& c, PLC* player) {
    gc._mainCamera = rig.left;
    gc.PC = player;
    gc.gyroController = rig.gyro;
    gc.WaitingScreen = c.waitingScreen;
    gc.Mask = c.mask;
    gc.BlackCover = c.blackCover;
    gc.MessageViewer = c.message;
    gc.StartTimerView = c.timer;
    gc.GemViewer = c.gems;
    gc.fps = c.fps;
    if (player) player->Gmc = &gc;
}

GameObject& BuildMenu(engine::Runtime& rt, const std::string& name, const Rig& rig, float heading, bool active) {
    GameObject& menu = rt.CreateObject(name, &rig.root->transform());
    // In phone mode the rig's own heading sits on the head, not the root.
    const float start = rig.mode == Mode::Phone ? rig.head->transform().localEulerAngles().y : 0.0f;
    const Vec3 dir = Direction(start + heading, 0.0f);
    menu.transform().SetLocalPosition(rig.head->transform().localPosition() + dir * kPointerDistance);
    menu.transform().SetLocalRotation(Quat::LookRotation(dir));
    if (rig.mode == Mode::Phone) menu.transform().SetLocalScale(Vec3{1.0f, 1.0f, 1.0f} * kPhoneMenuScale);
    menu.SetActive(active);
    return menu;
}

GameObject& BuildStartMenu(engine::Runtime& rt, const std::string& name, const Rig& rig, PLC& player, float heading,
                           bool active, const ViewSetupPlace& place) {
    GameObject& menu = BuildMenu(rt, name, rig, heading, active);
    // The split screen is ours only in phone mode; the viewer runtime draws its own.
    if (rig.mode != Mode::Phone) return menu;
    // A small panel of its own, below the game's buttons.
    GameObject& panel = Child(rt, "ViewSetup", menu, place.at);
    GazeButtonLook small;
    small.color = Color::FromHex(0x3A4458);
    Vec3 step;
    if (place.inARow) {
        small.size = {0.8f, 0.28f};
        small.textSize = 0.085f;
        step = {0.86f, 0.0f, 0.0f};
        Pane(rt, panel, "Back", {0.0f, 0.0f, 0.02f}, {2.62f, 0.36f}, Color(0.05f, 0.07f, 0.12f, 0.85f));
    } else {
        small.size = {1.0f, 0.28f};
        small.textSize = 0.1f;
        step = {0.0f, -0.3f, 0.0f};
        Pane(rt, panel, "Back", {0.0f, -0.3f, 0.02f}, {1.08f, 0.98f}, Color(0.05f, 0.07f, 0.12f, 0.85f));
    }
    const Vec3 first = place.inARow ? step * -1.0f : Vec3{};
    AddGazeButton(rt, panel, "Split", core::Word("view_split", "Split / single view"), first,
                  [&player] { player.VrModeSetup(); }, true, small);
    // Trying an inset lasts for this game; the set one is stored for every game.
    AddGazeButton(rt, panel, "TryInset", core::Word("eye_inset_try", "Try eye inset"), first + step,
                  [&player] { player.TempVrCamSetUp(); }, true, small);
    AddGazeButton(rt, panel, "Inset", core::Word("eye_inset", "Set eye inset"), first + step * 2.0f,
                  [&player] { player.VrCamSetUp(); }, true, small);
    return menu;
}

VrUiElement& AddGazeButton(engine::Runtime& rt, GameObject& parent, const std::string& name, const std::string& text,
                           Vec3 localPosition, std::function<void()> action, bool available, const GazeButtonLook& look) {
    GameObject& b = Child(rt, name, parent, localPosition);
    auto& button = b.Add<VrUiElement>();
    AddSprite(Child(rt, "Back", b), look.size, available ? look.color : Color(0.25f, 0.25f, 0.28f));
    GameObject& label = Child(rt, "Label", b, {0.0f, 0.03f, -0.01f});
    auto& t = label.Add<engine::WorldTextLabel>();
    t.SetText(text);
    t.SetSize(look.textSize);
    t.color = available ? look.textColor : Color(0.55f, 0.55f, 0.58f);

    const float barWidth = look.size.x * 0.9f;
    GameObject& bar = Child(rt, "ProgressBar", b, {0.0f, -look.size.y * 0.5f + 0.06f, -0.02f});
    AddSprite(Child(rt, "Track", bar), {barWidth, 0.04f}, Color(0, 0, 0, 0.6f));
    GameObject& fill = Child(rt, "Fill", bar, {0.0f, 0.0f, -0.005f});
    button.Progress = &AddSprite(fill, {0.0f, 0.04f}, Color::FromHex(0x7FE0FF));
    auto& align = fill.Add<LeftAligned>();
    align.left = -barWidth * 0.5f;
    align.sprite = button.Progress;
    button.ProgressBar = &bar;
    button.ProgressLength = barWidth;
    bar.SetActive(false);

    if (available) {
        auto& box = b.Add<engine::BoxCollider>();
        box.SetSize({look.size.x, look.size.y, 0.4f});
        box.SetTrigger(true);
        if (action) button.OnSelectSuccess.Add(std::move(action));
    } else {
        button.SetEnabled(false);
    }
    return button;
}

void BuildStage(engine::Runtime& rt, Color floorColor) {
    GameObject& floor = rt.CreateObject("Floor");
    floor.transform().SetLocalScale({4.0f, 1.0f, 4.0f});
    floor.Add<engine::MeshRenderer>(engine::Mesh::Plane(), engine::Material::Make(floorColor, "Floor"));
    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.Add<engine::Light>();
    // A ring of pillars, so turning the view shows.
    auto pillar = engine::Material::Make(Color::FromHex(0xB0B8C8), "Pillar");
    for (int i = 0; i < 8; ++i) {
        GameObject& p = rt.CreateObject("Pillar" + std::to_string(i + 1));
        const Vec3 d = Direction(22.5f + 45.0f * static_cast<float>(i), 0.0f);
        p.transform().SetPosition(d * 9.0f + Vec3{0.0f, 1.5f, 0.0f});
        p.transform().SetLocalScale({0.6f, 1.5f, 0.6f});
        p.Add<engine::MeshRenderer>(engine::Mesh::Cylinder(), pillar);
    }
}

}  // namespace vr::kit
