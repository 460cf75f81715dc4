#pragma once
// A ribbon through the recent positions of its object; each point fades out over `time` seconds.
// Room for its points is made with it: a trail that keeps more than kMaxPoints (two seconds of
// frames at 60 a second) lets its oldest go early.
#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {

class TrailRenderer : public Behaviour {
public:
    float time = 1.0f;                 // seconds a point lasts
    float startWidth = 0.2f;           // at the object
    float endWidth = 0.0f;             // at the oldest point
    float minVertexDistance = 0.05f;   // the object must move this far for a new point
    Color color = Color::White();      // alpha falls to 0 along the ribbon

    static constexpr std::size_t kMaxPoints = 128;

    struct Point {
        Vec3 position;
        double born = 0.0;
    };
    TrailRenderer() { points_.reserve(kMaxPoints); }
    // Oldest first; the last one rides with the object.
    const std::vector<Point>& points() const { return points_; }
    void Clear() { points_.clear(); }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Renderer;
    // Adds the current position when it moved far enough; drops points older than `time`.
    void Sample(double now);
    std::vector<Point> points_;
};

}  // namespace engine
