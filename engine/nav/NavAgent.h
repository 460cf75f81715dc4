#pragma once
// Walks its object over the navigation mesh to a destination: along the straight corners of the
// planned way at `speed`, turning to face where it goes, and standing exactly on the destination
// when it arrives (with no stopping distance).
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {

class NavSubsystem;

class NavAgent : public Behaviour {
public:
    // The most corners a planned way has. Room for them is made with the agent, so planning,
    // however often, never asks for memory.
    static constexpr int kMaxCorners = 256;

    NavAgent() {
        corners_.reserve(kMaxCorners);
        tail_.reserve(kMaxCorners);
    }

    float speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond) { speed_ = unitsPerSecond; }
    // Degrees per second.
    float turnSpeed() const { return turnSpeed_; }
    void SetTurnSpeed(float degreesPerSecond) { turnSpeed_ = degreesPerSecond; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d) { stoppingDistance_ = d; }
    // The object's pivot stands this far above the mesh.
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float h) { baseOffset_ = h; }

    // Plans a way there. False (and no destination) when the agent is disabled, there is no mesh,
    // or neither end is near it.
    bool SetDestination(Vec3 target);
    void ResetPath();
    bool hasPath() const { return hasPath_; }
    // Where the way ends: the reachable point nearest the target asked for.
    Vec3 destination() const { return destination_; }
    // Paused: the path is kept and walking resumes when this is cleared.
    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped) { stopped_ = stopped; }
    // Along the path from here to the destination; 0 with no path, exactly 0 once it stands there.
    float remainingDistance() const;
    // Within the stopping distance of the destination (or on it).
    bool arrived() const { return arrived_; }
    // The corners still ahead, the destination last.
    const std::vector<Vec3>& corners() const { return corners_; }
    std::size_t nextCorner() const { return next_; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;

private:
    friend class NavSubsystem;

    float speed_ = 3.5f;
    float turnSpeed_ = 360.0f;
    float stoppingDistance_ = 0.0f;
    float baseOffset_ = 0.0f;

    bool hasPath_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    Vec3 destination_;
    std::vector<Vec3> corners_;
    std::vector<float> tail_;  // path length from each corner to the destination
    std::size_t next_ = 0;
    uint64_t polygon_ = 0;     // the polygon the agent stands on
    Vec3 meshPosition_;        // where it stands on the mesh
    Vec3 lastPosition_;        // where walking last put the object
    uint32_t generation_ = 0;  // of the mesh the path was planned on
    NavSubsystem* nav_ = nullptr;
};

}  // namespace engine
