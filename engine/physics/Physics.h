#pragma once
// Questions about the world of the running app: rays against colliders, rays against planes, and
// the world's settings, and pools' members made ahead. Queries and settings work on
// Runtime::Current()'s world; a pool's member on its own runtime's.
//
// Queries see colliders where the last physics step put them (and new colliders at once); call
// SyncTransforms() first to see objects code has moved since.
#include <cstdint>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class Collider;
class GameObject;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Bit i stands for layer i.
constexpr uint32_t LayerBit(int layer) { return 1u << static_cast<uint32_t>(layer); }

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length

    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RayHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* object = nullptr;
};

// The plane of points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(Vec3 n, Vec3 point) : normal(n.Normalized()), distance(-Dot(normal, point)) {}
    Plane(Vec3 n, float d) : normal(n.Normalized()), distance(d) {}

    float GetDistanceToPoint(Vec3 p) const { return Dot(normal, p) + distance; }
    bool GetSide(Vec3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    // True when the ray meets the plane ahead of its origin; enter is how far along it does
    // (negative when the plane is behind, 0 when the ray runs parallel to it).
    bool Raycast(const Ray& ray, float& enter) const;
};

class Physics {
public:
    // The first collider on the ray within maxDistance whose layer is in mask. Triggers only
    // when asked.
    static bool CastRay(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, RayHit& hit,
                        bool hitTriggers = false);
    static bool CastRay(const Ray& ray, float maxDistance, uint32_t mask, RayHit& hit, bool hitTriggers = false) {
        return CastRay(ray.origin, ray.direction, maxDistance, mask, hit, hitTriggers);
    }
    // Every collider on the ray, nearest first, one hit each. Returns how many; hits is reused.
    static int CastRayAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask,
                          std::vector<RayHit>& hits, bool hitTriggers = false);

    static Vec3 gravity();
    static void SetGravity(Vec3 g);
    // Brings every body and collider to where its transform is now.
    static void SyncTransforms();
    // Makes the physics of an object built switched off (a pool's member, made while its scene
    // is built) ahead of its first use: coming out then costs what it costs every later time.
    static void Reserve(GameObject& object);
    // A pool's member: built from the template switched off, its physics reserved.
    static GameObject& CreateSpare(Runtime& rt, const Template& t, Vec3 position, Quat rotation);
};

}  // namespace engine
