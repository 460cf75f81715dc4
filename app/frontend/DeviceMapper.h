#pragma once
// Turns a desktop player's mouse and keys into what a phone would report: the gyroscope attitude
// (mouse drag or arrow keys turn a heading and a pitch), the tilt (A/D lean the acceleration's x
// smoothly between -1 and 1) and one finger (a left click is a touch). No SDL in here, so the
// mapping can be tested on its own; app/frontend/README.md describes it.
#include "engine/input/Input.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace frontend {

enum class MouseButton { Left, Right, Middle };

class DeviceMapper {
public:
    float degreesPerPixel = 0.25f;
    float keyDegreesPerSecond = 90.0f;
    float tiltPerSecond = 4.0f;  // how fast the tilt follows A/D
    float maxPitch = 85.0f;
    float dragThreshold = 4.0f;  // pixels a left press may wander and still be a plain touch

    // Pixels with the origin at the bottom left, as the engine counts them.
    void ButtonDown(MouseButton b, engine::Vec2 pixel, bool overUi);
    void ButtonUp(MouseButton b, engine::Vec2 pixel);
    void PointerMoved(engine::Vec2 pixel);
    void KeyChanged(engine::Key k, bool down);
    // Everything lets go (the window lost focus).
    void ReleaseAll();

    // Applies held keys for dt seconds and feeds the input's sensors, finger and pointer.
    void Update(float dt, engine::Input& input);

    float heading() const { return heading_; }  // degrees, positive turns right
    float pitch() const { return pitch_; }      // degrees, positive looks up
    float tilt() const { return tilt_; }
    void SetView(float heading, float pitch);

    // The phone sensor's attitude for a view with this heading and pitch (see DeviceMotion.h).
    static engine::Quat AttitudeFor(float heading, float pitch);
    // The gravity the accelerometer reports for a tilt: x = tilt, the rest keeps its length 1.
    static engine::Vec3 AccelerationFor(float tilt);

private:
    void Turn(float dHeading, float dPitch);

    float heading_ = 0.0f, pitch_ = 0.0f, tilt_ = 0.0f;
    bool left_ = false, right_ = false, up_ = false, down_ = false, a_ = false, d_ = false;
    bool leftHeld_ = false, rightHeld_ = false;
    bool leftOverUi_ = false, leftDragging_ = false;
    engine::Vec2 pointer_, lastPointer_, pressAt_;
    bool fingerDown_ = false;
    bool pressUndelivered_ = false;
    // What was last handed to the input, so a script's own touches, tilt and attitude are not
    // overwritten while the desktop player does nothing.
    bool written_ = false;
    float writtenHeading_ = 0.0f, writtenPitch_ = 0.0f, writtenTilt_ = 0.0f;
    engine::Vec2 writtenPointer_;
    bool writtenFinger_ = false;
};

}  // namespace frontend
