#pragma once
// Turns the player's camera rig with the phone's orientation sensor in phone mode. A horizontal
// calibration makes the heading the player faces at a reset the rig's starting direction, and
// every frame the rig closes half of the gap to the sensor's orientation.
//
// The sensor reports a right-handed attitude whose base (phone upright in landscape, heading 0)
// is 90 degrees about x; ConvertRotation turns it into the engine's left-handed frame.
#include "engine/math/Quat.h"
#include "engine/object/Behaviour.h"

namespace engine {
class WorldTextLabel;
}

namespace vr {

class GyroController : public engine::Behaviour {
public:
    // Recentres the view on the player's current heading; the starting heading stays.
    void ResetGyro();

    void OnStart() override;
    void OnFrame() override;

    // Where the rig settles for a sensor attitude (the per-frame blend's target).
    engine::Quat TargetFor(engine::Quat attitude) const;

    static engine::Quat ConvertRotation(engine::Quat q) { return {q.x, q.y, -q.z, -q.w}; }

    // Read-only look at the state, for tests and tools.
    engine::Quat calibrationRotation() const { return calibration; }
    engine::Quat referenceRotation() const { return referanceRotation; }
    engine::Quat cameraBaseRotation() const { return cameraBase; }

    const engine::Quat baseIdentity = engine::Quat::Euler(90.0f, 0.0f, 0.0f);

private:
    void AttachGyro();
    void ResetBaseOrientation();
    void UpdateCalibration(bool onlyHorizontal);
    void UpdateCameraBaseRotation(bool onlyHorizontal);
    void RecalculateReferenceRotation();

    engine::Quat baseOrientation = engine::Quat::Euler(90.0f, 0.0f, 0.0f);
    engine::Quat baseOrientationRotationFix = engine::Quat::Identity();
    engine::Quat calibration = engine::Quat::Identity();
    engine::Quat cameraBase = engine::Quat::Identity();
    engine::Quat referanceRotation = engine::Quat::Identity();
};

// Sets its object's rotation straight from the sensor and shows the raw values; no calibration,
// no smoothing. A tool for checking a phone's sensor.
class VrGyroCamera : public engine::Behaviour {
public:
    engine::WorldTextLabel* gyro = nullptr;
    engine::WorldTextLabel* cam = nullptr;

    void OnStart() override;
    void OnFrame() override;

    static engine::Quat ConvertRotation(engine::Quat q) { return {q.x, q.y, -q.z, -q.w}; }
};

}  // namespace vr
