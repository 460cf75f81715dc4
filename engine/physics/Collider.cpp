/*
 * Takes colliders in and out of the physics world as they are switched on and off, and turns their
 * shapes into triangles for navigation baking. Shape setters store a value and call ShapeChanged,
 * which only queues the collider; the world remakes the Bullet shape later, if its size, mesh or
 * scale differs. Switching off keeps the Bullet pieces in spare_, and the destructor frees them.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/nav/NavSubsystem.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

void Collider::OnAttached() {
    world_ = &runtime().EnsureSubsystem<PhysicsSubsystem>(runtime()).world();
    world_->Attached(*this);
}

void Collider::OnEnabled() {
    world_ = &runtime().EnsureSubsystem<PhysicsSubsystem>(runtime()).world();
    world_->AddCollider(*this);
    // A walkable floor means the scene has a navigation mesh to bake.
    if (walkable_) runtime().EnsureSubsystem<NavSubsystem>(runtime());
}

void Collider::OnDisabled() {
    if (!world_) return;
    // Switched off, or removed: whoever it was inside hears it leave. Still on and not being
    // removed means the whole runtime is going, and nobody needs telling.
    bool tell = !enabled() || !gameObject().IsActiveInTree();
    // A parent being removed takes this collider with it, so the flag is looked for all the way up
    // to the root.
    for (const Transform* t = &transform(); t && !tell; t = t->parent()) tell = t->gameObject().removing();
    world_->RemoveCollider(*this, tell);
}

Collider::~Collider() {
    // Tells nobody, as listeners would be handed a collider already being destroyed. The slot
    // becomes spare_ here, which the next line frees.
    if (world_ && slot_) world_->RemoveCollider(*this, false);
    if (world_ && spare_) world_->ForgetSpare(*this);
    if (world_) world_->Detached(*this);
}

void Collider::ShapeChanged() {
    // A switched-off collider needs no call: its shape is compared with its settings when it comes
    // back.
    if (world_ && slot_) world_->ColliderChanged(*this);
}

void Collider::SetCentre(Vec3 c) {
    centre_ = c;
    ShapeChanged();
}

void Collider::SetTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    ShapeChanged();
}

void Collider::SetWalkable(bool on) {
    walkable_ = on;
    // If it is off now, OnEnabled makes the subsystem later.
    if (on && isActiveAndEnabled()) runtime().EnsureSubsystem<NavSubsystem>(runtime());
}

int Collider::layer() const { return gameObject().layer(); }

// The world settles pending changes before it answers, so a Body enabled a moment ago already
// counts.
Body* Collider::attachedBody() const { return world_ && slot_ ? world_->AttachedBody(*this) : nullptr; }

namespace {

// The eight corners of a box between lo and hi in local space, as 12 triangles.
void AppendBox(const Transform& t, Vec3 lo, Vec3 hi, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    // Indices count from what the list already holds: after 8 earlier vertices, corner 3 is
    // written as 11.
    const int base = static_cast<int>(vertices.size());
    // The bits of i pick low or high on x, y and z: i = 5 takes hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i)
        vertices.push_back(t.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    static constexpr int kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                          {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : kFaces)
        for (int k : f) indices.push_back(base + k);
}

}  // namespace

void Collider::AppendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    Vec3 half;
    switch (shape_) {
        case Shape::Box: half = static_cast<const BoxCollider&>(*this).size() * 0.5f; break;
        case Shape::Sphere: {
            const float r = static_cast<const SphereCollider&>(*this).radius();
            half = {r, r, r};
            break;
        }
        case Shape::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(*this);
            // Height 2 and radius 0.5 reach 1 along the axis; height 0.6 still reaches 0.5, as the
            // round ends cannot be flattened.
            const float along = std::max(c.height() * 0.5f, c.radius());
            half = {c.radius(), c.radius(), c.radius()};
            (c.direction() == 0 ? half.x : c.direction() == 2 ? half.z : half.y) = along;
            break;
        }
        case Shape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(*this).mesh();
            if (!mesh) return;
            const int base = static_cast<int>(vertices.size());
            const int count = static_cast<int>(mesh->vertices.size());
            for (Vec3 v : mesh->vertices) vertices.push_back(t.TransformPoint(v + centre_));
            // Leftover indices that do not fill a triangle are ignored: 7 indices make two
            // triangles.
            for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                const int a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
                // Checked against this mesh's own count before base is added; otherwise a bad
                // index could point into another collider's vertices.
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
                indices.insert(indices.end(), {base + a, base + b, base + c});
            }
            return;
        }
        case Shape::Controller: return;  // walkers are not part of the ground
    }
    AppendBox(t, centre_ - half, centre_ + half, vertices, indices);
}

void BoxCollider::SetSize(Vec3 s) {
    size_ = s;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // The world indexes a three-element scale array with this axis, so it must stay within 0 to 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

}  // namespace engine
