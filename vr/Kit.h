#pragma once
// The pieces every VR scene builder needs, so a game's builder wires only what is its own:
//   the player rig (head, eye cameras, gaze pointer, gyroscope or head tracking by mode, and the
//   recentring a second's hold of a touch or the trigger asks for),
//   the countdown objects of the game controller (waiting screen, black cover, mask, labels),
//   gaze buttons with their progress bars, and menus placed where the pointer reaches them.
//
//   auto rig = kit::BuildRig(rt, kit::Mode::Phone, {0, 1.6f, 0});
//   auto& player = kit::AddRig<MyPlayer>(rig);
//   auto countdown = kit::BuildCountdown(rt, rig);
//   auto& gc = rt.CreateObject("GameController").Add<MyController>();
//   kit::WireController(gc, rig, countdown, &player);
//   GameObject& menu = kit::BuildMenu(rt, "MainMenu", rig);
//   kit::AddGazeButton(rt, menu, "Play", "Play", {0, 0, 0}, [&gc] { gc.Play(); });
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/GameObject.h"

namespace engine {
class Camera;
class DistanceFieldLabel;
class Runtime;
class WorldTextLabel;
}  // namespace engine

namespace vr {
class GMC;
class GyroController;
class PLC;
class ViewRecenter;
class VrUiElement;
}  // namespace vr

namespace vr::kit {

// Viewer mode: the runtime draws stereo and tracks the head; phone mode: our split screen and
// the gyroscope.
enum class Mode { Viewer, Phone };

// How far in front of the eyes the gaze pointer rides; menus sit at this distance.
inline constexpr float kPointerDistance = 3.0f;
inline constexpr float kEyeSeparation = 0.064f;

struct Rig {
    engine::GameObject* root = nullptr;         // "Player": moved and turned by the game
    engine::GameObject* head = nullptr;         // "Player/Head": turned by the view
    engine::Camera* left = nullptr;             // "Player/Head/LeftEye": the main camera
    engine::Camera* right = nullptr;            // "Player/Head/RightEye"
    engine::GameObject* pointer = nullptr;      // "Player/Head/Pointer": the gaze collider
    engine::GameObject* pointViewer = nullptr;  // "Player/Head/Pointer/Dot": what the player sees
    engine::GameObject* backBlack = nullptr;    // "RigCover/BackBlack": covers a view change
    GyroController* gyro = nullptr;             // phone mode only
    ViewRecenter* recenter = nullptr;           // on the head: a second's hold recentres the view
    Mode mode = Mode::Phone;
};

// Both eyes clear to the scene's sky colour.
void SetClearColor(const Rig& rig, engine::Color sky);

// Registers a game's two scenes: `name` in viewer mode and `name`.1 in phone mode.
void RegisterModes(const std::string& name, void (*build)(engine::Runtime&, Mode));

// A rig standing at `position`, facing `heading` degrees (0: along +z).
Rig BuildRig(engine::Runtime& rt, Mode mode, engine::Vec3 position, float heading = 0.0f);
// Puts the rig component (PLC or a class derived from it) on the rig's root, wired to its
// cameras and black cover.
void WireRig(PLC& rig, const Rig& parts);
template <class T, class... Args>
T& AddRig(const Rig& parts, Args&&... args) {
    T& rig = parts.root->Add<T>(std::forward<Args>(args)...);
    WireRig(rig, parts);
    return rig;
}

struct Countdown {
    engine::GameObject* waitingScreen = nullptr;  // "Player/Head/WaitingScreen": covers the view until "0"
    engine::GameObject* blackCover = nullptr;     // its black backdrop, shown for the last second
    engine::GameObject* mask = nullptr;           // "Hud/Mask": the phone-mode frame
    engine::WorldTextLabel* message = nullptr;    // "LEVEL n" and the digit
    engine::DistanceFieldLabel* timer = nullptr;  // the digit
    engine::DistanceFieldLabel* gems = nullptr;   // "Hud/Gems"
    engine::DistanceFieldLabel* fps = nullptr;    // "Hud/Fps"
};

Countdown BuildCountdown(engine::Runtime& rt, const Rig& rig);
// The controller's scene references: cameras, gyroscope, countdown objects, rig.
void WireController(GMC& controller, const Rig& rig, const Countdown& countdown, PLC* player);

// A direction seen from the rig: heading to the right and pitch up, in degrees.
engine::Vec3 Direction(float heading, float pitch);

// Our own split screen's eyes are narrow (at the narrowest eye inset each is 0.35 of the screen's
// width): in phone mode menus are drawn at this scale, so one eye looking at a menu's centre
// sees all of it.
inline constexpr float kPhoneMenuScale = 0.75f;

// An empty menu `kPointerDistance` in front of the rig's eyes, turned `heading` degrees,
// facing the player, at kPhoneMenuScale in phone mode. Inactive when asked (menus the
// controller shows later).
engine::GameObject& BuildMenu(engine::Runtime& rt, const std::string& name, const Rig& rig, float heading = 0.0f,
                              bool active = true);

// Where a start menu's view set-up stands in the menu.
struct ViewSetupPlace {
    // A column's top button, or a row's middle one. By default a column on the left below the
    // game's buttons, clear of a gun a rig carries low on the right.
    engine::Vec3 at{-0.55f, -0.8f, 0.0f};
    bool inARow = false;  // side by side, for a menu with the player's hands low on both sides
};

// A game's start menu: BuildMenu, and in phone mode a small panel of the rig's view set-up below
// what the game puts in it: `ViewSetup/Split` (stereo or single view, stored),
// `ViewSetup/TryInset` (the next eye inset for this game only) and `ViewSetup/Inset` (the next
// eye inset, stored). `player` is the rig component AddRig put on the rig.
engine::GameObject& BuildStartMenu(engine::Runtime& rt, const std::string& name, const Rig& rig, PLC& player,
                                   float heading = 0.0f, bool active = true, const ViewSetupPlace& place = {});

struct GazeButtonLook {
    engine::Vec2 size{1.1f, 0.36f};
    engine::Color color = engine::Color::FromHex(0x2F4A66);
    engine::Color textColor = engine::Color::White();
    float textSize = 0.16f;
};

// A gaze button under `parent` at a local position. An unavailable button is greyed and has
// no trigger, so looking at it does nothing.
VrUiElement& AddGazeButton(engine::Runtime& rt, engine::GameObject& parent, const std::string& name,
                           const std::string& text, engine::Vec3 localPosition, std::function<void()> action,
                           bool available = true, const GazeButtonLook& look = {});

// A lit floor, a light and a backdrop for scenes that have nothing else yet.
void BuildStage(engine::Runtime& rt, engine::Color floor = engine::Color::FromHex(0x3C5A46));

}  // namespace vr::kit
