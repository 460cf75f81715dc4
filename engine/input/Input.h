#pragma once
// What the player does, sampled once at the start of each frame. The front end (or the script
// driver) feeds raw states; the games read held/pressed/released, axes, touches and the phone's
// sensors.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/LongPress.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

enum class Key : uint8_t {
    None,
    Escape, Space, Return, Tab, Backspace,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    MouseLeft, MouseRight, MouseMiddle,
    Count
};

// "escape", "space", "a", "left", "f1", "mouse-left"...; nothing for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int32_t id = 0;
    Vec2 position;       // pixels, origin at the bottom left
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    Input() { touches_.reserve(10); }  // a hand's fingers: a touch in play allocates nothing

    // --- Read by the games -------------------------------------------------------------
    bool GetKey(Key k) const { return held_[Index(k)]; }
    bool GetKeyPressed(Key k) const { return held_[Index(k)] && !wasHeld_[Index(k)]; }
    bool GetKeyReleased(Key k) const { return !held_[Index(k)] && wasHeld_[Index(k)]; }
    // "Horizontal" (left/right, A/D) and "Vertical" (down/up, S/W): -1, 0 or 1; 0 for other names.
    float GetAxis(std::string_view name) const;
    // "Fire1": left mouse button or left control.
    bool GetButton(std::string_view name) const;
    bool GetButtonPressed(std::string_view name) const;
    bool GetButtonReleased(std::string_view name) const;

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_.at(static_cast<std::size_t>(i)); }
    // Touch 0 as a tap (a short touch, ended this frame) or a hold (a second of it, this frame).
    const LongPress& touchPress() const { return touchPress_; }
    // Something else took touch 0 (a button it landed on, the app going away): no tap or hold.
    void ClaimTouch() { touchPress_.Cancel(); }

    bool gyroSupported() const { return gyroSupported_; }
    bool gyroEnabled() const { return gyroEnabled_; }
    void SetGyroEnabled(bool on) { gyroEnabled_ = on; }
    // Device attitude in the sensor's own right-handed frame, as the phone reports it.
    Quat gyroAttitude() const { return attitude_; }
    Vec3 acceleration() const { return acceleration_; }
    Vec2 pointerPosition() const { return pointer_; }

    // --- Fed by the front end or the script driver ---------------------------------------
    void SetKey(Key k, bool down) { next_[Index(k)] = down; }
    // What the next frame will see of a key (the front end's own keys, before the frame runs).
    bool KeyFed(Key k) const { return next_[Index(k)]; }
    void ReleaseAllKeys() { next_.fill(false); }
    void SetPointer(Vec2 position) { nextPointer_ = position; }
    // One finger (id 0) down at a position, or lifted. Phases follow from frame to frame.
    void SetFingerDown(Vec2 position) { fingerDown_ = true; fingerPos_ = position; }
    void SetFingerUp() { fingerDown_ = false; }
    void SetGyroSupported(bool s) { gyroSupported_ = s; }
    void SetAttitude(Quat q) { attitude_ = q; }
    void SetAcceleration(Vec3 a) { acceleration_ = a; }

    // Start of frame: turns the fed states into this frame's view; `realSeconds` is how long the
    // frame lasts, which times how long a touch is held.
    void BeginFrame(float realSeconds = 0.0f);

private:
    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

    std::array<bool, kKeys> held_{}, wasHeld_{}, next_{};
    std::vector<Touch> touches_;
    LongPress touchPress_;
    bool fingerDown_ = false, fingerWasDown_ = false;
    Vec2 fingerPos_;
    Vec2 pointer_, nextPointer_;
    bool gyroSupported_ = true;
    bool gyroEnabled_ = false;
    Quat attitude_ = Quat::Identity();
    Vec3 acceleration_{0.0f, 0.0f, -1.0f};
};

}  // namespace engine
