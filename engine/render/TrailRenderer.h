#pragma once
// A ribbon through the recent positions of its object; each point fades out over `time` seconds.
#include <deque>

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

    struct Point {
        Vec3 position;
        double born = 0.0;
    };
    const std::deque<Point>& points() const { return points_; }
    void Clear() { points_.clear(); }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Renderer;
    // Adds the current position when it moved far enough; drops points older than `time`.
    void Sample(double now);
    std::deque<Point> points_;
};

}  // namespace engine
