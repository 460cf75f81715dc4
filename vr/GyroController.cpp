/*
 * Turns the sensor's attitude into the rig's rotation through cached quaternions. Start-up fills
 * them in dependency order: base orientation, calibration, camera base, then the reference built
 * from the first two. Each frame multiplies the live attitude through them and blends towards the
 * result. A second behaviour bypasses this chain and displays raw readings.
 */
#include "vr/GyroController.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/text/Labels.h"

namespace vr {

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kZeroSquared = 1e-10f;

}  // namespace

void GyroController::OnStart() {
    input().SetGyroEnabled(true);
    SetEnabled(true);
    AttachGyro();
}

void GyroController::AttachGyro() {
    ResetBaseOrientation();
    UpdateCalibration(true);
    UpdateCameraBaseRotation(true);
    RecalculateReferenceRotation();
}

void GyroController::ResetGyro() {
    UpdateCalibration(true);
    RecalculateReferenceRotation();
}

void GyroController::ResetBaseOrientation() {
    baseOrientationRotationFix = Quat::Identity();
    baseOrientation = baseOrientationRotationFix * baseIdentity;
}

void GyroController::UpdateCalibration(bool onlyHorizontal) {
    const Quat a = input().gyroAttitude();
    if (!onlyHorizontal) {
        calibration = a;
        return;
    }
    // Dropping z below leaves the heading. An attitude of 90 degrees about x turns (0, 0, -1) into
    // (0, 1, 0), so calibration is identity and the target equals cameraBase.
    const Vec3 v = a * Vec3{0.0f, 0.0f, -1.0f};
    const Vec3 flat{v.x, v.y, 0.0f};
    if (flat.SqrLength() < kZeroSquared) calibration = Quat::Identity();
    else calibration = Quat::FromToRotation(baseOrientationRotationFix * Vec3::Up(), flat);
}

void GyroController::UpdateCameraBaseRotation(bool onlyHorizontal) {
    if (!onlyHorizontal) {
        cameraBase = transform().rotation();
        return;
    }
    const Vec3 f = transform().forward();
    const Vec3 flat{f.x, 0.0f, f.z};
    if (flat.SqrLength() < kZeroSquared) cameraBase = Quat::Identity();
    else cameraBase = Quat::FromToRotation(Vec3::Forward(), flat);
}

void GyroController::RecalculateReferenceRotation() {
    // Cached, so it must be recomputed after either input changes.
    referanceRotation = engine::Inverse(baseOrientation) * engine::Inverse(calibration);
}

Quat GyroController::TargetFor(Quat attitude) const {
    return cameraBase * ConvertRotation(referanceRotation * attitude);
}

void GyroController::OnFrame() {
    const Quat target = TargetFor(input().gyroAttitude());
    // A quarter of the gap remains after two frames: settling depends on frame count, not seconds.
    transform().SetLocalRotation(engine::Lerp(transform().localRotation(), target, 0.5f));
}

void VrGyroCamera::OnStart() { input().SetGyroEnabled(true); }

void VrGyroCamera::OnFrame() {
    const Quat a = input().gyroAttitude();
    if (gyro) gyro->SetText("Gyro: " + engine::ToString(a.EulerAngles()));
    if (cam) cam->SetText("Cam: " + engine::ToString(transform().eulerAngles()));
    transform().SetRotation(ConvertRotation(a));
    // The absolute rotation set just before keeps this roll from accumulating across frames.
    transform().Rotate(Vec3::Forward(), 90.0f, engine::Space::Self);
    log().Debug(engine::ToString(transform().rotation()));
}

}  // namespace vr
