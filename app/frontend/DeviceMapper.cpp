/*
 * Mouse and key events change the state held here as they arrive, and Update then carries it to
 * the input once a frame. Mouse moves turn the view at once, while keys are only recorded as held
 * and take effect by elapsed time in Update. Update compares each value with the one it wrote last
 * and passes on only what differs.
 */
#include "app/frontend/DeviceMapper.h"

#include <cmath>

#include "engine/input/DeviceMotion.h"
#include "engine/math/MathUtil.h"

namespace frontend {

using engine::Vec2;

engine::Quat DeviceMapper::AttitudeFor(float heading, float pitch) {
    // Our frame's view: heading about y, then looking up is a negative turn about x.
    return engine::DeviceAttitudeForView(engine::Quat::Euler(-pitch, heading, 0.0f));
}

engine::Vec3 DeviceMapper::AccelerationFor(float tilt) {
    const float x = engine::Clamp(tilt, -1.0f, 1.0f);
    // A tilt of 0.6 gives (0.6, 0, -0.8), and no tilt gives (0, 0, -1).
    return {x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x))};
}

void DeviceMapper::SetView(float heading, float pitch) {
    heading_ = engine::Repeat(heading, 360.0f);
    pitch_ = engine::Clamp(pitch, -maxPitch, maxPitch);
}

void DeviceMapper::Turn(float dHeading, float dPitch) { SetView(heading_ + dHeading, pitch_ + dPitch); }

void DeviceMapper::ButtonDown(MouseButton b, Vec2 pixel, bool overUi) {
    // lastPointer_ moves too, so the next PointerMoved measures from the press and not from an
    // older place.
    pointer_ = lastPointer_ = pixel;
    if (b == MouseButton::Right) {
        rightHeld_ = true;
    } else if (b == MouseButton::Left) {
        leftHeld_ = true;
        // Kept for the whole press: one that began over the UI does not become a drag when the
        // pointer leaves it.
        leftOverUi_ = overUi;
        leftDragging_ = false;
        pressAt_ = pixel;
        fingerDown_ = true;
        pressUndelivered_ = true;
    }
}

void DeviceMapper::ButtonUp(MouseButton b, Vec2 pixel) {
    pointer_ = pixel;
    if (b == MouseButton::Right) rightHeld_ = false;
    if (b == MouseButton::Left) {
        leftHeld_ = false;
        leftDragging_ = false;
        fingerDown_ = false;
    }
}

void DeviceMapper::PointerMoved(Vec2 pixel) {
    const Vec2 delta = pixel - lastPointer_;
    lastPointer_ = pointer_ = pixel;
    // Measured from the press, so slow wandering adds up. The move that passes the threshold turns
    // the view by its own delta only; the earlier ones are dropped.
    if (leftHeld_ && !leftOverUi_ && !leftDragging_ && (pixel - pressAt_).Length() > dragThreshold)
        leftDragging_ = true;
    // Like turning the head after the mouse: right moves the view right, up looks up.
    if (rightHeld_ || leftDragging_) Turn(delta.x * degreesPerPixel, delta.y * degreesPerPixel);
}

void DeviceMapper::KeyChanged(engine::Key k, bool down) {
    switch (k) {
        case engine::Key::Left: left_ = down; break;
        case engine::Key::Right: right_ = down; break;
        case engine::Key::Up: up_ = down; break;
        case engine::Key::Down: down_ = down; break;
        case engine::Key::A: a_ = down; break;
        case engine::Key::D: d_ = down; break;
        default: break;
    }
}

// tilt_ is left alone and eases back to 0 in later Updates. pressUndelivered_ also stays, so a
// press made just before still arrives.
void DeviceMapper::ReleaseAll() {
    left_ = right_ = up_ = down_ = a_ = d_ = false;
    leftHeld_ = rightHeld_ = leftDragging_ = false;
    fingerDown_ = false;
}

void DeviceMapper::Update(float dt, engine::Input& input) {
    const float turn = keyDegreesPerSecond * dt;
    // Opposite keys cancel out. At 90 degrees a second, a frame of 1/60 s turns 1.5 degrees.
    Turn((right_ ? turn : 0.0f) - (left_ ? turn : 0.0f), (up_ ? turn : 0.0f) - (down_ ? turn : 0.0f));
    const float target = (d_ ? 1.0f : 0.0f) - (a_ ? 1.0f : 0.0f);
    tilt_ = engine::MoveTowards(tilt_, target, tiltPerSecond * dt);

    // Only what the desktop player changed is written.
    if (!written_ || heading_ != writtenHeading_ || pitch_ != writtenPitch_) {
        input.SetAttitude(AttitudeFor(heading_, pitch_));
        writtenHeading_ = heading_;
        writtenPitch_ = pitch_;
    }
    if (!written_ || tilt_ != writtenTilt_) {
        input.SetAcceleration(AccelerationFor(tilt_));
        writtenTilt_ = tilt_;
    }
    if (!written_ || !(pointer_ == writtenPointer_)) {
        input.SetPointer(pointer_);
        writtenPointer_ = pointer_;
    }
    // A click quicker than a frame still reaches the game as one frame of touch.
    const bool finger = fingerDown_ || pressUndelivered_;
    // A click that has already ended is reported where it was pressed. The next Update then finds
    // writtenFinger_ set and lifts the finger once.
    if (finger) input.SetFingerDown(fingerDown_ ? pointer_ : pressAt_);
    else if (writtenFinger_) input.SetFingerUp();
    writtenFinger_ = finger;
    pressUndelivered_ = false;
    written_ = true;
}

}  // namespace frontend
