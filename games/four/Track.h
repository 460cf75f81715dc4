#pragma once
// The laps of Game Four: each a closed path that starts and ends on the start line, heading
// along -z, sampled about every half metre with the road's up at each point (the loop turns it
// right over). The car's lap clip and the track's road are both made from the same path.
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {
class AnimationClip;
}

namespace games::four {

inline constexpr float kRoadWidth = 3.4f;
// Road pieces span this many samples.
inline constexpr std::size_t kSamplesPerSegment = 4;

struct PathPoint {
    engine::Vec3 position;
    engine::Vec3 forward;  // unit, along the way
    engine::Vec3 up;       // unit, the road's up
};

struct LapPath {
    std::vector<PathPoint> points;  // the first and the last on the start line
    float Length() const;
};

LapPath HillsLap();        // an oval over three hills
LapPath LoopLap();         // out, round a vertical loop, and back
LapPath FigureEightLap();  // a figure eight crossing over itself on a bridge

// How the car stands on the start line.
engine::Quat RestRotation();
// The car's position and rotation along the path at `speed` metres a second; loops.
std::shared_ptr<engine::AnimationClip> LapClip(const LapPath& path, float speed);

}  // namespace games::four
