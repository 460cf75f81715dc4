#pragma once
// The shapes objects collide with. A collider belongs to the nearest live Body on its object or
// its parents; with none it is static (walls, floors, trigger zones). Sizes are in the object's
// local units and scale with the transform's world scale.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"

namespace engine {

class Body;
class PhysicsWorld;
struct ColliderSlot;

// What a collider hears about a touch it has just begun.
struct Contact {
    Collider* other = nullptr;  // the collider that was touched
    Vec3 point;                 // where they touch, in world space
    Vec3 normal;                // unit, pointing away from the other collider towards this one
    Vec3 relativeVelocity;      // the other's velocity minus this one's, as they met
};

class Collider : public Behaviour {
public:
    enum class Shape : uint8_t { Box, Sphere, Capsule, Mesh, Controller };

    Shape shape() const { return shape_; }
    Vec3 centre() const { return centre_; }
    void SetCentre(Vec3 c);
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool on);
    // Walkable static colliders are the floor of the navigation mesh; other static solid
    // colliders are obstacles in it.
    bool walkable() const { return walkable_; }
    void SetWalkable(bool on);
    int layer() const;

    // The body this collider moves with; null while it is static (or not in the world).
    Body* attachedBody() const;
    // In the world now: enabled, its object active, its shape valid.
    bool inWorld() const { return slot_ != nullptr; }

    // The collider's outline as world-space triangles (spheres and capsules as their boxes),
    // appended to the lists; used to bake navigation meshes.
    void AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    void OnAttached() override;  // the world exists with the scene, to keep room for it
    void OnEnabled() override;
    void OnDisabled() override;
    ~Collider() override;

protected:
    explicit Collider(Shape s) : shape_(s) {}
    void ShapeChanged();
    PhysicsWorld* physicsWorld() const { return world_; }

private:
    friend class PhysicsWorld;
    Shape shape_;
    Vec3 centre_;
    bool trigger_ = false;
    bool walkable_ = false;
    PhysicsWorld* world_ = nullptr;
    ColliderSlot* slot_ = nullptr;
    ColliderSlot* spare_ = nullptr;  // while switched off: its Bullet shape and object, kept for its return
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 size() const { return size_; }  // full edge lengths
    void SetSize(Vec3 s);

private:
    Vec3 size_{1.0f, 1.0f, 1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    float radius_ = 0.5f;
};

// A capsule along one local axis: 0 = x, 1 = y (upright), 2 = z. Height is end to end.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Shape::Capsule) {}
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Triangles in the object's local space; several colliders can share one.
struct CollisionMesh {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle
};

// Always static: a mesh collider under a body is left out of the body and logs a warning.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Shape::Mesh) {}
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);

private:
    std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace engine
