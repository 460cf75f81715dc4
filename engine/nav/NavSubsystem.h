#pragma once
// The navigation mesh of the active scene, baked when the scene is activated from its static
// colliders: walkable ones are the floor, the other solid ones are obstacles. Agents plan and walk
// on it. Made on first use by a walkable collider or an agent.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/runtime/Subsystem.h"

namespace engine {

class NavAgent;
class Runtime;

struct NavSettings {
    float agentRadius = 0.4f;   // walls are kept this far away
    float agentHeight = 1.8f;   // headroom needed
    float maxClimb = 0.4f;      // steps this high are walked up
    float maxSlope = 45.0f;     // degrees
    float cellSize = 0.25f;     // horizontal detail of the bake
    float cellHeight = 0.1f;    // vertical detail of the bake
};

class NavSubsystem : public Subsystem {
public:
    explicit NavSubsystem(Runtime& runtime);
    ~NavSubsystem() override;

    const NavSettings& settings() const { return settings_; }
    // Takes effect at the next bake; set by a scene's builder, for that scene only.
    void SetSettings(const NavSettings& s) { settings_ = s; }

    // Bakes the mesh from the colliders in the world now. False when there is no walkable floor.
    bool Build();
    bool ready() const;
    int polygonCount() const;
    // Bumped by every bake or clear: agents plan again when it changes.
    uint32_t generation() const { return generation_; }

    // The nearest point of the mesh within maxDistance of p.
    bool SamplePosition(Vec3 p, float maxDistance, Vec3& onMesh) const;
    // The corners of the way from `from` to `to`, both ends included; the last is the reachable
    // point nearest to `to`.
    bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

    // Agents: plan a way to target, and walk `distance` along it.
    bool Plan(NavAgent& agent, Vec3 target);
    void Walk(NavAgent& agent, float distance);

    void SceneUnloading(Runtime& runtime, int sceneId) override;
    void SceneActivated(Runtime& runtime, int sceneId) override;

    struct Impl;

private:
    Vec3 OnFloor(Vec3 onMesh) const;

    Runtime& runtime_;
    NavSettings settings_;
    uint32_t generation_ = 1;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
