/*
 * Turns a heading and pitch into a phone attitude, and searches for the heading and pitch that
 * bring an object to the centre of view. The search takes the scene's active gyroscope rig or,
 * failing that, its head tracker, and wraps either one in a single function from attitude to world
 * rotation. It then feeds trial attitudes through that function and corrects the caller's angles
 * by the error that is left.
 */
#include "vr/LookControl.h"

#include <cmath>
#include <functional>

#include "engine/input/DeviceMotion.h"
#include "engine/math/MathUtil.h"
#include "engine/runtime/Runtime.h"
#include "services/viewer/HeadPose.h"
#include "services/viewer/ViewerRuntime.h"
#include "vr/GyroController.h"

namespace vr {

using engine::Quat;
using engine::Vec3;

namespace {

// Stops short of 90 degrees, where the view is vertical and its heading has no meaning.
constexpr float kMaxPitch = 85.0f;

template <class T>
T* FindInScene(engine::Runtime& rt) {
    for (engine::GameObject* root : rt.Roots())
        if (T* found = root->GetInChildren<T>()) return found;
    return nullptr;
}

float HeadingOf(Vec3 d) { return std::atan2(d.x, d.z) * engine::kRad2Deg; }
// Rounding can leave y of a unit vector just past 1, and asin would then give NaN.
float PitchOf(Vec3 d) { return std::asin(engine::Clamp(d.y, -1.0f, 1.0f)) * engine::kRad2Deg; }

// Result lies from -180 up to, but not including, 180. fmod keeps the sign of its input, hence the
// added turn: -190 becomes -10, then 350, then 170.
float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

}  // namespace

Quat AttitudeForLook(float yaw, float pitch) { return engine::DeviceAttitudeForView(Quat::Euler(-pitch, yaw, 0.0f)); }

std::string LookAtObject(engine::Runtime& rt, const std::string& path, float& yaw, float& pitch) {
    engine::GameObject* target = rt.Find(path);
    if (!target) return "expected an object at " + path + ", found none in scene '" + rt.activeSceneName() + "'";

    // Where the head settles for an attitude, in world space.
    std::function<Quat(Quat)> viewFor;
    engine::Transform* head = nullptr;
    if (GyroController* g = FindInScene<GyroController>(rt); g && g->isActiveAndEnabled()) {
        head = &g->transform();
        viewFor = [g, head](Quat attitude) {
            const Quat parent = head->parent() ? head->parent()->rotation() : Quat::Identity();
            return parent * g->TargetFor(attitude);
        };
    } else if (services::HeadPoseTracker* t = FindInScene<services::HeadPoseTracker>(rt)) {
        services::ViewerRuntime& viewer = services::ViewerRuntime::Of(rt);
        if (!viewer.headTracking()) return "expected the view to follow the head, but the viewer runtime is not running";
        // Solved from headRotation = offset * raw view, so it is right only until the next
        // recentring.
        head = &t->transform();
        // The tracker's recentring, as it stands now.
        const Quat offset = viewer.headRotation() * engine::Inverse(engine::ViewForDeviceAttitude(rt.input().gyroAttitude()));
        viewFor = [head, offset](Quat attitude) {
            const Quat parent = head->parent() ? head->parent()->rotation() : Quat::Identity();
            return parent * offset * engine::ViewForDeviceAttitude(attitude);
        };
    } else {
        return "expected a rig whose view follows the phone in scene '" + rt.activeSceneName() + "', found none";
    }

    const Vec3 to = target->transform().position() - head->position();
    // A zero vector has no direction to normalise.
    if (to.EqualsZero()) return "expected " + path + " somewhere in front of the eyes, found it at the eyes";
    const Vec3 want = to.Normalized();
    // One correction is enough when the view is merely turned by a fixed heading: if yaw 0 is seen
    // at 30 and 10 is wanted, yaw becomes -20. Under a tilted parent heading and pitch affect each
    // other, so the step is repeated.
    for (int i = 0; i < 12; ++i) {
        const Vec3 seen = viewFor(AttitudeForLook(yaw, pitch)) * Vec3::Forward();
        // The inner wrap takes the short way round: from 170 to -170 is +20, not -340.
        yaw = WrapDegrees(yaw + WrapDegrees(HeadingOf(want) - HeadingOf(seen)));
        pitch = engine::Clamp(pitch + PitchOf(want) - PitchOf(seen), -kMaxPitch, kMaxPitch);
    }
    return {};
}

}  // namespace vr
