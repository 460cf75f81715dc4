#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/BlockPool.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// What a Bullet object stands for; kept in its user index, the slot in its user pointer.
enum Kind : int {
    kStaticObject = 1,  // a collider with no body
    kBodyObject = 2,    // a body with its solid colliders
    kFollower = 3,      // a trigger collider riding on a body
    kControllerObject = 4,
};

// Contact points this close count as touching: every point Bullet keeps (its breaking distance is
// 0.02), so a touch begins on the step the solver first acts on it.
constexpr float kTouchSlop = 0.021f;
constexpr float kMaxRayDistance = 1e4f;  // longer rays are cut to this
constexpr float kMinSize = 1e-4f;

btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 Ev(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat Eq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(Vec3 p, Quat q) { return btTransform(Bt(q), Bt(p)); }

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
bool Same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool Near(Vec3 a, Vec3 b) { return (a - b).SqrLength() < 1e-10f; }

int SceneOf(const Collider& c) { return c.gameObject().transform().Root().gameObject().sceneId(); }

// Bullet's memory, kept for reuse. Bullet frees and makes again as play goes on: broadphase nodes
// when a proxy moves between its trees, pair algorithms and manifolds as pairs come and go,
// proxies and shapes of pooled objects. Its small blocks go back to a free list of their size and
// are handed out again, so a steady play asks the heap for nothing. Installed before main, ahead
// of any Bullet allocation, so every block Bullet frees is one of ours.
class BulletMemory {
public:
    BulletMemory() {
        btAlignedAllocSetCustomAligned(&Allocate, &Free);
        KeepRoom(0);  // a world made in play (a scene's first collider switched on) finds room too
    }
    // Bullet's arrays double as a scene's play fills them: a block of each size waits for them.
    // Room in proportion to the scene's colliders and bodies: a vehicle boarded in play moves its
    // riders' objects, proxies and pairs all at once, a crowd coming in brings pairs by the dozen.
    static void KeepRoom(std::size_t objects) { Pool().KeepRoom(std::max<std::size_t>(4 << 20, objects * (8 << 10))); }

private:
    // Never destroyed: Bullet objects that live to the end of the run free into it at exit.
    static BlockPool& Pool() {
        static BlockPool* pool = new BlockPool;
        return *pool;
    }
    static void* Allocate(std::size_t size, int alignment) {
        return Pool().Allocate(size, static_cast<std::size_t>(std::max(alignment, 1)));
    }
    static void Free(void* p) { Pool().Free(p); }
};
const BulletMemory bulletMemory;

}  // namespace

struct BodySlot;

// What a collider's Bullet shape was made from: the same key, the same shape.
struct ShapeKey {
    Collider::Shape kind = Collider::Shape::Box;
    Vec3 size;  // box edges; radius, height and axis for the round ones
    const CollisionMesh* mesh = nullptr;
    Vec3 scale;

    bool operator==(const ShapeKey& o) const {
        return kind == o.kind && Same(size, o.size) && mesh == o.mesh && Same(scale, o.scale);
    }
};

static ShapeKey KeyOf(const Collider& c) {
    ShapeKey k;
    k.kind = c.shape();
    k.scale = c.transform().lossyScale();
    switch (c.shape()) {
        case Collider::Shape::Box: k.size = static_cast<const BoxCollider&>(c).size(); break;
        case Collider::Shape::Sphere: k.size = {static_cast<const SphereCollider&>(c).radius(), 0.0f, 0.0f}; break;
        case Collider::Shape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            k.size = {cap.radius(), cap.height(), static_cast<float>(cap.direction())};
            break;
        }
        case Collider::Shape::Controller: {
            const auto& cc = static_cast<const CharacterController&>(c);
            k.size = {cc.radius(), cc.height(), 0.0f};
            break;
        }
        case Collider::Shape::Mesh: k.mesh = static_cast<const MeshCollider&>(c).mesh().get(); break;
    }
    return k;
}

struct ColliderSlot {
    Collider* collider = nullptr;
    BodySlot* body = nullptr;         // the body it rides on; null when static or a controller
    btCollisionShape* shape = nullptr;
    ShapeKey key;                     // what the shape was made from
    uint64_t shapeSerial = 0;         // tells a remade shape from the one before, whatever its address
    btTriangleIndexVertexArray* meshArray = nullptr;
    std::vector<float> meshVertices;  // baked at the world scale
    std::vector<int> meshIndices;
    btCollisionObject* object = nullptr;  // static object, follower or controller, in the world
    btCollisionObject* kept = nullptr;    // the same, out of the world, for the collider's return
    int child = -1;                       // index among the body's solids
    Vec3 scale;                           // world scale the shape was made for
    Vec3 lastPosition;                    // world pose, or pose in the body's frame
    Quat lastRotation;
    Vec3 objectPosition;                  // the object's pose when last placed (static ones)
    Quat objectRotation;
    std::size_t index = 0;  // among the live colliders, or the spare ones
    uint64_t placedAt = 0;  // the step it was last put in the world or moved there
    bool pending = true;
    bool warnedMesh = false;
};

struct BodySlot {
    Body* body = nullptr;
    btRigidBody* rb = nullptr;
    btCompoundShape* compound = nullptr;  // null when the body has one collider at its origin
    btCompoundShape* keptCompound = nullptr;  // the last compound, while the body goes without
    std::vector<uint64_t> compoundShapes;     // the shapes the compound was made of, by serial
    btEmptyShape* empty = nullptr;        // the shape of a body with no solid colliders
    std::vector<ColliderSlot*> solids;
    std::vector<ColliderSlot*> triggers;
    Vec3 lastPosition;  // the transform's pose last seen or written
    Quat lastRotation;
    Vec3 preVelocity;   // velocity as the step began
    Vec3 kinematicVelocity;
    float ccdRadius = 0.0f;
    std::size_t index = 0;  // among the live bodies, or the spare ones
    uint64_t awakeAt = 0;   // the last step it was awake, or made
    bool pending = true;
    bool inWorld = false;
    bool returning = true;  // (back) in the world: starts from the component's velocities
    bool moved = false;     // written to by this step: the transform follows
};

namespace {

BodySlot* BodyOfObject(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kBodyObject: return static_cast<BodySlot*>(o->getUserPointer());
        case kFollower: return static_cast<ColliderSlot*>(o->getUserPointer())->body;
        default: return nullptr;
    }
}

// The collider behind a Bullet object; `index` picks the child of a body with several.
ColliderSlot* SlotOf(const btCollisionObject* o, int index) {
    switch (o->getUserIndex()) {
        case kBodyObject: {
            auto* b = static_cast<BodySlot*>(o->getUserPointer());
            if (b->solids.empty()) return nullptr;
            if (!b->compound) return b->solids[0];
            return index >= 0 && index < static_cast<int>(b->solids.size()) ? b->solids[static_cast<std::size_t>(index)]
                                                                              : nullptr;
        }
        case kStaticObject:
        case kFollower:
        case kControllerObject: return static_cast<ColliderSlot*>(o->getUserPointer());
        default: return nullptr;
    }
}

// Pairs Bullet may consider: never two static colliders, never a body with itself.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int k0 = o0->getUserIndex();
        const int k1 = o1->getUserIndex();
        if (k0 == kStaticObject && k1 == kStaticObject) return false;
        BodySlot* b0 = BodyOfObject(o0);
        BodySlot* b1 = BodyOfObject(o1);
        if (b0 && b0 == b1) return false;
        if (k0 == kBodyObject && b0->solids.empty()) return false;
        if (k1 == kBodyObject && b1->solids.empty()) return false;
        return true;
    }
};

struct Pair {
    Collider* a;
    Collider* b;
    uint64_t sa;
    uint64_t sb;
    Vec3 point;
    Vec3 normal;  // towards a
    bool trigger;
    bool announced;
    bool fromManifold;  // read from Bullet's contact points, not found by our own tests

    bool operator<(const Pair& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
    bool SameAs(const Pair& o) const { return sa == o.sa && sb == o.sb; }
};

struct Event {
    Pair pair;
    bool entered;
};

// A pair whose "left" is told after one of its colliders has gone from the world.
struct Leaving {
    Collider* a;
    Collider* b;
    GameObject* ownerA;  // the object of a's body when that is another object
    GameObject* ownerB;
};

}  // namespace

struct PhysicsWorld::Impl {
    Runtime& runtime;
    PhysicsWorld& self;
    OverlapFilter filter;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    // Knows its world, so pairs with a trigger can be answered by a plain overlap test.
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl;
        Dispatcher(btCollisionConfiguration* c, Impl* i) : btCollisionDispatcher(c), impl(i) {}
        // A trigger riding on a body rests between steps (it is placed by hand), so a pair the
        // overlap tests cannot answer (a mesh wall) must not be skipped for being asleep.
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
            if (a->getUserIndex() == kFollower || b->getUserIndex() == kFollower)
                return a->checkCollideWith(b) && b->checkCollideWith(a);
            return btCollisionDispatcher::needsCollision(a, b);
        }
    };
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<ColliderSlot*> colliders;
    std::vector<BodySlot*> bodies;
    std::vector<ColliderSlot*> pendingColliders;
    std::vector<BodySlot*> pendingBodies;
    std::vector<ColliderSlot*> resolvingColliders;
    std::vector<BodySlot*> resolvingBodies;
    // Switched off: kept whole, so a pool's objects come back without making anything anew.
    std::vector<ColliderSlot*> spareColliders;
    std::vector<BodySlot*> spareBodies;
    uint64_t nextShapeSerial = 1;
    std::vector<Transform*> walk;   // scratch for going down a body's objects
    std::vector<Collider*> attachedColliders;  // since the last scene start
    std::vector<Body*> attachedBodies;
    std::vector<Leaving> leaving;   // scratch for the "left" a removal tells

    std::vector<Pair> touching;  // sorted by serials
    std::vector<Pair> current;
    std::vector<Pair> carried;  // pairs of resting objects, kept from the last step
    std::vector<Pair> fresh;    // pairs worked out this step
    std::size_t looseTouching = 0;  // touching pairs found by our own tests, not read from Bullet
    uint64_t steps = 1;             // counts the steps; placements and wakes are stamped with it
    uint64_t lastPlacement = 0;     // the step a static collider was last put or moved
    int walkers = 0;                // character controllers in the world
    uint64_t seenChanges = ~uint64_t{0};  // the transforms' change count when last compared
    bool asleep = false;     // every body slept through the end of the last step
    bool disturbed = true;   // a body was woken, pushed, moved or made since then
    std::vector<Event> events;
    std::vector<Pair> sweepPairs;
    std::vector<Pair> triggerPairs;  // found by the overlap tests during the step
    struct SweepHit {
        ColliderSlot* slot;
        float fraction;
        Vec3 point;
        Vec3 normal;
    };
    std::vector<SweepHit> sweepHits;

    Impl(Runtime& rt, PhysicsWorld& w) : runtime(rt), self(w) { MakeWorld(); }

    ~Impl() {
        for (ColliderSlot* c : colliders) {
            DropCollider(*c);
            c->collider->slot_ = nullptr;
            Delete(c);
        }
        for (ColliderSlot* c : spareColliders) {
            c->collider->spare_ = nullptr;
            Delete(c);
        }
        for (BodySlot* b : bodies) {
            DropBody(*b);
            b->body->slot_ = nullptr;
            Delete(b);
        }
        for (BodySlot* b : spareBodies) {
            b->body->spare_ = nullptr;
            Delete(b);
        }
        world.reset();
    }

    // Out of the world already.
    void Delete(ColliderSlot* s) {
        delete s->kept;
        FreeShape(*s);
        delete s;
    }

    void Delete(BodySlot* b) {
        delete b->rb;
        delete b->compound;
        delete b->keptCompound;
        delete b->empty;
        delete b;
    }

    template <class Slot>
    static void Unlist(std::vector<Slot*>& list, Slot* s) {
        list[s->index] = list.back();
        list[s->index]->index = s->index;
        list.pop_back();
    }

    template <class Slot>
    static void List(std::vector<Slot*>& list, Slot* s) {
        s->index = list.size();
        list.push_back(s);
    }

    // Room for the colliders below a body, which ride on it once it is on; counted again when a
    // scene starts, for colliders added below it after it was kept.
    void MakeRoomForRiders(BodySlot& b) {
        std::size_t riders = 0;
        walk.assign(1, &b.body->transform());
        while (!walk.empty()) {
            Transform* t = walk.back();
            walk.pop_back();
            for (const auto& comp : t->gameObject().components()) riders += As<Collider>(comp.get()) ? 1 : 0;
            for (Transform* child : t->children()) walk.push_back(child);
        }
        // A few more: a player or cargo may board it in play.
        b.solids.reserve(riders + 8);
        b.triggers.reserve(riders + 8);
    }

    // Room in every list a component passes through for all that is live or kept aside, so
    // switching pooled members on and off never grows one.
    void MakeRoom() {
        const std::size_t cs = colliders.size() + spareColliders.size();
        const std::size_t bs = bodies.size() + spareBodies.size();
        for (std::vector<ColliderSlot*>* v : {&colliders, &pendingColliders, &resolvingColliders, &spareColliders})
            if (v->capacity() < cs) v->reserve(cs * 2);
        for (std::vector<BodySlot*>* v : {&bodies, &pendingBodies, &resolvingBodies, &spareBodies})
            if (v->capacity() < bs) v->reserve(bs * 2);
        // Twice as many touching pairs as objects, and the events they make, before any list
        // grows; the step asks for the same room (see GatherPairs).
        // Room doubles as it grows: a scene reserving its colliders one by one copies each list
        // a few times, not once per collider.
        const std::size_t pairs = (cs * 2 + 64) * 2;
        for (std::vector<Pair>* v : {&touching, &current, &carried, &fresh, &sweepPairs, &triggerPairs})
            if (v->capacity() < pairs) v->reserve(pairs * 2);
        if (events.capacity() < pairs) events.reserve(pairs * 2);
        if (sweepHits.capacity() < 64) sweepHits.reserve(64);
        if (leaving.capacity() < std::max<std::size_t>(64, cs * 2)) leaving.reserve(std::max<std::size_t>(64, cs * 4));
    }

    void MakeWorld() {
        // Bullet's own pools are laid out (every page touched) when the world is made: a
        // quarter of its default is plenty for our scenes and a scene starts sooner; past it
        // Bullet takes blocks from our pool's room.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        config = std::make_unique<btDefaultCollisionConfiguration>(info);
        dispatcher = std::make_unique<Dispatcher>(config.get(), this);
        dispatcher->setNearCallback(&NearCallback);
        broadphase = std::make_unique<btDbvtBroadphase>();
        broadphase->m_deferedcollide = true;
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        world->setGravity(Bt(self.gravity_));
        world->getPairCache()->setOverlapFilterCallback(&filter);
        // Only moving things need their bounds refreshed; moves by code refresh their own.
        world->setForceUpdateAllAabbs(false);
    }

    // --- Poses --------------------------------------------------------------------------------

    static void WorldPose(const Collider& c, Vec3& p, Quat& q) {
        const Transform& t = c.transform();
        q = c.shape() == Collider::Shape::Controller ? Quat::Identity() : t.rotation();
        p = t.position() + t.rotation() * Scale(t.lossyScale(), c.centre());
    }

    static void RelativePose(const Collider& c, const Body& b, Vec3& p, Quat& q) {
        Vec3 cp;
        Quat cq;
        WorldPose(c, cp, cq);
        const Quat inv = Inverse(b.transform().rotation());
        p = inv * (cp - b.transform().position());
        q = Normalize(inv * cq);
    }

    // --- Shapes -------------------------------------------------------------------------------

    void FreeShape(ColliderSlot& s) {
        delete s.shape;
        s.shape = nullptr;
        delete s.meshArray;
        s.meshArray = nullptr;
        s.meshVertices.clear();
        s.meshIndices.clear();
    }

    void BuildShape(ColliderSlot& s) {
        FreeShape(s);
        Collider& c = *s.collider;
        s.key = KeyOf(c);
        s.shapeSerial = nextShapeSerial++;
        const Vec3 signedScale = c.transform().lossyScale();
        const Vec3 sc = Abs(signedScale);
        s.scale = signedScale;
        switch (c.shape()) {
            case Collider::Shape::Box: {
                Vec3 half = Scale(static_cast<BoxCollider&>(c).size(), sc) * 0.5f;
                half = {std::max(half.x, kMinSize), std::max(half.y, kMinSize), std::max(half.z, kMinSize)};
                auto* box = new btBoxShape(Bt(half));
                box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
                s.shape = box;
                break;
            }
            case Collider::Shape::Sphere: {
                const float r = static_cast<SphereCollider&>(c).radius() * std::max({sc.x, sc.y, sc.z});
                s.shape = new btSphereShape(std::max(r, kMinSize));
                break;
            }
            case Collider::Shape::Capsule: {
                auto& cap = static_cast<CapsuleCollider&>(c);
                const float axial[3] = {sc.x, sc.y, sc.z};
                const int d = cap.direction();
                const float radial = std::max(axial[(d + 1) % 3], axial[(d + 2) % 3]);
                const float r = std::max(cap.radius() * radial, kMinSize);
                const float cyl = std::max(0.0f, cap.height() * axial[d] - 2.0f * r);
                if (d == 0)
                    s.shape = new btCapsuleShapeX(r, cyl);
                else if (d == 2)
                    s.shape = new btCapsuleShapeZ(r, cyl);
                else
                    s.shape = new btCapsuleShape(r, cyl);
                break;
            }
            case Collider::Shape::Controller: {
                auto& cc = static_cast<CharacterController&>(c);
                const float r = std::max(cc.radius() * std::max(sc.x, sc.z), kMinSize);
                const float cyl = std::max(0.0f, cc.height() * sc.y - 2.0f * r);
                s.shape = new btCapsuleShape(r, cyl);
                break;
            }
            case Collider::Shape::Mesh: {
                const auto& mesh = static_cast<MeshCollider&>(c).mesh();
                if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty()) break;
                s.meshVertices.reserve(mesh->vertices.size() * 3);
                for (Vec3 v : mesh->vertices) {
                    const Vec3 w = Scale(v, signedScale);
                    s.meshVertices.insert(s.meshVertices.end(), {w.x, w.y, w.z});
                }
                const int vertexCount = static_cast<int>(mesh->vertices.size());
                for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                    const int a = mesh->indices[i], b = mesh->indices[i + 1], d = mesh->indices[i + 2];
                    if (a < 0 || b < 0 || d < 0 || a >= vertexCount || b >= vertexCount || d >= vertexCount) continue;
                    s.meshIndices.insert(s.meshIndices.end(), {a, b, d});
                }
                if (s.meshIndices.empty()) break;
                s.meshArray = new btTriangleIndexVertexArray(
                    static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), 3 * sizeof(int), vertexCount,
                    s.meshVertices.data(), 3 * sizeof(float));
                s.shape = new btBvhTriangleMeshShape(s.meshArray, true);
                break;
            }
        }
    }

    // --- Colliders in and out of the Bullet world ---------------------------------------------

    void Wake(btRigidBody& rb) {
        rb.activate(true);
        disturbed = true;
    }

    void MarkBodyPending(BodySlot& b) {
        if (b.inWorld) {
            world->removeRigidBody(b.rb);
            b.inWorld = false;
        }
        if (!b.pending) {
            b.pending = true;
            pendingBodies.push_back(&b);
        }
    }

    void MarkPending(ColliderSlot& s) {
        if (s.pending) return;
        s.pending = true;
        pendingColliders.push_back(&s);
    }

    // Out of the Bullet world, kept for when it comes back.
    void TakeOut(ColliderSlot& s) {
        if (!s.object) return;
        if (s.object->getUserIndex() == kControllerObject) --walkers;
        world->removeCollisionObject(s.object);
        s.kept = s.object;
        s.object = nullptr;
    }

    // Takes the collider out of wherever it is in the Bullet world; its shape stays.
    void DropCollider(ColliderSlot& s) {
        TakeOut(s);
        if (BodySlot* b = s.body) {
            MarkBodyPending(*b);
            std::erase(b->solids, &s);
            std::erase(b->triggers, &s);
            s.body = nullptr;
        }
        s.child = -1;
    }

    // Takes the body out of the world and lets its colliders go; its Bullet body stays.
    void DropBody(BodySlot& b) {
        if (b.inWorld) world->removeRigidBody(b.rb);
        b.inWorld = false;
        for (ColliderSlot* c : b.solids) {
            c->body = nullptr;
            c->child = -1;
            MarkPending(*c);
        }
        for (ColliderSlot* c : b.triggers) {
            TakeOut(*c);
            c->body = nullptr;
            MarkPending(*c);
        }
        b.solids.clear();
        b.triggers.clear();
    }

    // The nearest live body on the collider's object or its parents.
    static BodySlot* FindBody(const Collider& c) {
        for (const Transform* t = &c.transform(); t; t = t->parent())
            for (const auto& comp : t->gameObject().components())
                if (auto* b = As<Body>(comp.get()); b && b->slot_) return b->slot_;
        return nullptr;
    }

    btCollisionObject* MakeObject(ColliderSlot& s, Kind kind) {
        btCollisionObject* o = s.kept ? s.kept : new btCollisionObject();
        s.kept = nullptr;
        o->setCollisionShape(s.shape);
        o->setUserPointer(&s);
        o->setUserIndex(kind);
        int flags = 0;
        if (kind == kStaticObject) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (kind != kStaticObject) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (s.collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        return o;
    }

    void PlaceFollower(ColliderSlot& s) {
        const btTransform t = s.body->rb->getWorldTransform() * Pose(s.lastPosition, s.lastRotation);
        s.object->setWorldTransform(t);
        s.object->setInterpolationWorldTransform(t);
        world->updateSingleAabb(s.object);
    }

    void ResolveCollider(ColliderSlot& s) {
        s.pending = false;
        DropCollider(s);
        Collider& c = *s.collider;
        // A collider back from being switched off, or moved to another body, keeps its shape.
        if (!s.shape || !(s.key == KeyOf(c))) BuildShape(s);
        if (!s.shape) return;  // nothing to collide with (an empty mesh): registered, not in the world
        BodySlot* b = c.shape() == Collider::Shape::Controller ? nullptr : FindBody(c);
        if (b && c.shape() == Collider::Shape::Mesh) {
            if (!s.warnedMesh)
                runtime.log().Warning("The mesh collider on '" + c.gameObject().name() +
                                      "' stays static: meshes cannot move with a body");
            s.warnedMesh = true;
            b = nullptr;
        }
        if (b) {
            s.body = b;
            RelativePose(c, *b->body, s.lastPosition, s.lastRotation);
            if (c.isTrigger()) {
                b->triggers.push_back(&s);
                s.object = MakeObject(s, kFollower);
                s.object->forceActivationState(ISLAND_SLEEPING);  // placed by hand each step
                world->addCollisionObject(s.object, 1, -1);
                if (b->rb) PlaceFollower(s);
            } else {
                b->solids.push_back(&s);
            }
            MarkBodyPending(*b);
            return;
        }
        WorldPose(c, s.lastPosition, s.lastRotation);
        s.objectPosition = c.transform().position();
        s.objectRotation = c.transform().rotation();
        const bool controller = c.shape() == Collider::Shape::Controller;
        s.object = MakeObject(s, controller ? kControllerObject : kStaticObject);
        s.object->setWorldTransform(Pose(s.lastPosition, s.lastRotation));
        s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
        world->addCollisionObject(s.object, 1, -1);
        s.object->forceActivationState(controller ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        s.placedAt = lastPlacement = steps;
        if (controller) ++walkers;
    }

    void RebuildBody(BodySlot& b) {
        b.pending = false;
        b.awakeAt = steps;
        disturbed = true;
        Body& body = *b.body;
        if (b.inWorld) world->removeRigidBody(b.rb);
        b.inWorld = false;
        std::sort(b.solids.begin(), b.solids.end(),
                  [](ColliderSlot* x, ColliderSlot* y) { return x->collider->serial() < y->collider->serial(); });

        // The last compound is kept while unused, and used again when made of the same shapes.
        btCompoundShape* old = b.compound ? b.compound : b.keptCompound;
        b.compound = b.keptCompound = nullptr;
        btCollisionShape* shape = nullptr;
        const bool direct = b.solids.size() == 1 && Near(b.solids[0]->lastPosition, Vec3{}) &&
                            b.solids[0]->lastRotation == Quat::Identity();
        if (direct) {
            shape = b.solids[0]->shape;
            b.solids[0]->child = 0;
            b.keptCompound = old;
        } else if (!b.solids.empty()) {
            bool same = old && b.compoundShapes.size() == b.solids.size();
            for (std::size_t i = 0; same && i < b.solids.size(); ++i) {
                const ColliderSlot& s = *b.solids[i];
                same = b.compoundShapes[i] == s.shapeSerial &&
                       old->getChildTransform(static_cast<int>(i)) == Pose(s.lastPosition, s.lastRotation);
            }
            if (same) {
                b.compound = old;
            } else {
                delete old;
                b.compound = new btCompoundShape(true, static_cast<int>(b.solids.size()));
                b.compoundShapes.clear();
                for (const ColliderSlot* s : b.solids) {
                    b.compound->addChildShape(Pose(s->lastPosition, s->lastRotation), s->shape);
                    b.compoundShapes.push_back(s->shapeSerial);
                }
            }
            for (std::size_t i = 0; i < b.solids.size(); ++i) b.solids[i]->child = static_cast<int>(i);
            shape = b.compound;
        } else {
            b.keptCompound = old;
            if (!b.empty) b.empty = new btEmptyShape();
            shape = b.empty;
        }

        const bool kinematic = body.isKinematic();
        const float mass = kinematic ? 0.0f : std::max(body.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic && !b.solids.empty()) shape->calculateLocalInertia(mass, inertia);

        const btTransform pose = Pose(body.transform().position(), body.transform().rotation());
        if (!b.rb) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            b.rb = new btRigidBody(info);
            b.rb->setUserPointer(&b);
            b.rb->setUserIndex(kBodyObject);
        }
        if (b.returning) {
            // As a new body would start: from the component's velocities, no force, no history.
            b.returning = false;
            b.rb->setCollisionShape(shape);
            b.rb->setMassProps(mass, inertia);
            b.rb->clearForces();
            b.rb->setLinearVelocity(Bt(body.velocity_));
            b.rb->setAngularVelocity(Bt(body.angularVelocity_));
            b.rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
            b.rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
            b.rb->setHitFraction(1.0f);
            b.rb->forceActivationState(ACTIVE_TAG);
            b.rb->setDeactivationTime(0);
            b.rb->setWorldTransform(pose);
            b.rb->setInterpolationWorldTransform(pose);
        } else {
            b.rb->setCollisionShape(shape);
            b.rb->setMassProps(mass, inertia);
            // Code may have moved the object since the last step (a rig frozen and put back).
            b.rb->setWorldTransform(pose);
            b.rb->setInterpolationWorldTransform(pose);
        }
        b.lastPosition = body.transform().position();
        b.lastRotation = body.transform().rotation();
        int flags = b.rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.rb->setCollisionFlags(flags);
        b.rb->setFlags(body.useGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY);
        b.rb->setGravity(body.useGravity() ? Bt(self.gravity_) : btVector3(0, 0, 0));
        b.rb->setDamping(std::clamp(body.drag(), 0.0f, 1.0f), std::clamp(body.angularDrag(), 0.0f, 1.0f));
        b.rb->setAngularFactor(body.lockRotation() ? 0.0f : 1.0f);
        b.rb->updateInertiaTensor();
        if (kinematic) {
            b.rb->setLinearVelocity(btVector3(0, 0, 0));
            b.rb->setAngularVelocity(btVector3(0, 0, 0));
        }

        // Fast bodies sweep their motion so they cannot step over thin walls.
        b.ccdRadius = 0.0f;
        if (!b.solids.empty()) {
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 half = (hi - lo) * 0.5f;
            b.ccdRadius = std::max(kMinSize, std::min({half.x(), half.y(), half.z()}));
        } else {
            for (ColliderSlot* t : b.triggers) {
                btVector3 lo, hi;
                t->shape->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 half = (hi - lo) * 0.5f;
                const float r = std::max(kMinSize, std::min({half.x(), half.y(), half.z()}));
                b.ccdRadius = b.ccdRadius == 0.0f ? r : std::min(b.ccdRadius, r);
            }
        }
        if (!kinematic && !b.solids.empty()) {
            b.rb->setCcdMotionThreshold(b.ccdRadius);
            b.rb->setCcdSweptSphereRadius(b.ccdRadius * 0.8f);
        } else {
            b.rb->setCcdMotionThreshold(0.0f);
        }

        // A kinematic body with only triggers has nothing for Bullet to do: its followers say it all.
        if (!(kinematic && b.solids.empty())) {
            world->addRigidBody(b.rb, 1, -1);
            b.inWorld = true;
            if (!body.useGravity()) b.rb->setGravity(btVector3(0, 0, 0));
            b.rb->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            b.rb->setDeactivationTime(0);
        }
        for (ColliderSlot* t : b.triggers) PlaceFollower(*t);
    }

    void ResolvePending() {
        // Colliders that may change body: those of new or changed bodies are already listed.
        // Worked through from lists of their own, which keep their room as the pending ones do.
        while (!pendingColliders.empty() || !pendingBodies.empty()) {
            resolvingColliders.swap(pendingColliders);
            for (ColliderSlot* s : resolvingColliders)
                if (s->pending) ResolveCollider(*s);
            resolvingColliders.clear();
            resolvingBodies.swap(pendingBodies);
            for (BodySlot* b : resolvingBodies)
                if (b->pending) RebuildBody(*b);
            resolvingBodies.clear();
        }
    }

    // --- Catching up with transforms moved by code --------------------------------------------

    void WakeTouching(const Collider& c) {
        for (const Pair& p : touching) {
            const Collider* other = p.a == &c ? p.b : p.b == &c ? p.a : nullptr;
            if (!other || !other->slot_ || !other->slot_->body || !other->slot_->body->rb) continue;
            Wake(*other->slot_->body->rb);
        }
    }

    void SyncPoses() {
        // No transform has changed since the world last looked: there is nothing to catch up with.
        if (Transform::changeCount() == seenChanges) return;
        for (BodySlot* b : bodies) {
            if (!b->rb) continue;
            const Transform& t = b->body->transform();
            const Vec3 p = t.position();
            const Quat q = t.rotation();
            if (Same(p, b->lastPosition) && Same(q, b->lastRotation)) continue;
            const btTransform pose = Pose(p, q);
            b->rb->setWorldTransform(pose);
            b->rb->setInterpolationWorldTransform(pose);
            b->lastPosition = p;
            b->lastRotation = q;
            if (b->inWorld) {
                world->updateSingleAabb(b->rb);
                if (!b->body->isKinematic()) Wake(*b->rb);
            }
            for (ColliderSlot* f : b->triggers) PlaceFollower(*f);
        }
        for (ColliderSlot* s : colliders) {
            if (s->pending || !s->shape) continue;
            Collider& c = *s->collider;
            const Transform& t = c.transform();
            if (!Same(t.lossyScale(), s->scale)) {
                MarkPending(*s);
                continue;
            }
            if (BodySlot* b = s->body) {
                if (&c.gameObject() == &b->body->gameObject()) continue;  // fixed in the body
                Vec3 p;
                Quat q;
                RelativePose(c, *b->body, p, q);
                if ((p - s->lastPosition).SqrLength() < 1e-8f && q == s->lastRotation) continue;
                s->lastPosition = p;
                s->lastRotation = q;
                if (s->object) {
                    PlaceFollower(*s);
                } else if (b->compound) {
                    b->compound->updateChildTransform(s->child, Pose(p, q), true);
                    if (b->inWorld) world->updateSingleAabb(b->rb);
                } else {
                    MarkBodyPending(*b);  // moved off the body's origin: needs a compound now
                }
                continue;
            }
            const Vec3 op = t.position();
            const Quat oq = t.rotation();
            if (Same(op, s->objectPosition) && Same(oq, s->objectRotation)) continue;
            s->objectPosition = op;
            s->objectRotation = oq;
            Vec3 p;
            Quat q;
            WorldPose(c, p, q);
            s->lastPosition = p;
            s->lastRotation = q;
            s->object->setWorldTransform(Pose(p, q));
            s->object->setInterpolationWorldTransform(s->object->getWorldTransform());
            world->updateSingleAabb(s->object);
            s->placedAt = lastPlacement = steps;
            if (c.shape() != Collider::Shape::Controller) WakeTouching(c);
        }
        seenChanges = Transform::changeCount();
        if (!pendingColliders.empty() || !pendingBodies.empty()) ResolvePending();
    }

    // --- Trigger overlaps ---------------------------------------------------------------------

    struct Part {
        ColliderSlot* slot;
        const btConvexShape* shape;
        btTransform pose;
    };

    // The convex pieces of a Bullet object; false when it has a mesh, which Bullet must handle.
    static bool Parts(const btCollisionObject* o, Part* out, int capacity, int& count) {
        count = 0;
        auto add = [&](ColliderSlot* s, const btTransform& pose) {
            if (!s->shape->isConvex() || count == capacity) return false;
            out[count++] = {s, static_cast<const btConvexShape*>(s->shape), pose};
            return true;
        };
        if (o->getUserIndex() == kBodyObject) {
            auto* b = static_cast<const BodySlot*>(o->getUserPointer());
            if (!b->compound) return !b->solids.empty() && add(b->solids[0], o->getWorldTransform());
            for (ColliderSlot* s : b->solids)
                if (!add(s, o->getWorldTransform() * Pose(s->lastPosition, s->lastRotation))) return false;
            return true;
        }
        ColliderSlot* s = SlotOf(o, -1);
        return s && add(s, o->getWorldTransform());
    }

    static bool SphereMeetsBox(const Part& sphere, const Part& box) {
        const float r = static_cast<const btSphereShape*>(sphere.shape)->getRadius() + kTouchSlop;
        const btVector3 c = box.pose.invXform(sphere.pose.getOrigin());
        const btVector3 h = static_cast<const btBoxShape*>(box.shape)->getHalfExtentsWithMargin();
        const btVector3 q(std::clamp(c.x(), -h.x(), h.x()), std::clamp(c.y(), -h.y(), h.y()), std::clamp(c.z(), -h.z(), h.z()));
        return (c - q).length2() <= r * r;
    }

    static bool Overlap(const Part& a, const Part& b) {
        // The common trigger shapes have exact answers; the rest go to GJK.
        const int ta = a.shape->getShapeType(), tb = b.shape->getShapeType();
        if (ta == SPHERE_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) {
            const float r = static_cast<const btSphereShape*>(a.shape)->getRadius() +
                            static_cast<const btSphereShape*>(b.shape)->getRadius() + kTouchSlop;
            return (a.pose.getOrigin() - b.pose.getOrigin()).length2() <= r * r;
        }
        if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return SphereMeetsBox(a, b);
        if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) return SphereMeetsBox(b, a);
        btGjkEpaSolver2::sResults r;
        const btVector3 guess = b.pose.getOrigin() - a.pose.getOrigin();
        // Without margins: the distance between the shapes' cores, each margin still to take off.
        if (!btGjkEpaSolver2::Distance(a.shape, a.pose, b.shape, b.pose, guess, r))
            return r.status == btGjkEpaSolver2::sResults::Penetrating;
        return r.distance <= a.shape->getMargin() + b.shape->getMargin() + kTouchSlop;
    }

    // A pair with a trigger in it: only whether they overlap matters, so skip Bullet's contact
    // points (deep overlaps cost it a penetration search every step).
    bool TriggerNear(btBroadphasePair& pair) {
        auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (o0->hasContactResponse() && o1->hasContactResponse()) return false;
        constexpr int kMaxParts = 16;
        Part p0[kMaxParts], p1[kMaxParts];
        int n0 = 0, n1 = 0;
        if (!Parts(o0, p0, kMaxParts, n0) || !Parts(o1, p1, kMaxParts, n1)) return false;
        for (int i = 0; i < n0; ++i)
            for (int j = 0; j < n1; ++j) {
                if (p0[i].slot == p1[j].slot) continue;
                if (!p0[i].slot->collider->isTrigger() && !p1[j].slot->collider->isTrigger()) continue;
                if (Overlap(p0[i], p1[j]))
                    AddPair(triggerPairs, *p0[i].slot->collider, *p1[j].slot->collider,
                            Ev((p0[i].pose.getOrigin() + p1[j].pose.getOrigin()) * 0.5f), Vec3{});
            }
        return true;
    }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        if (!static_cast<Dispatcher&>(d).impl->TriggerNear(pair)) btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }

    // --- The step -------------------------------------------------------------------------------

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        BodySlot* self = nullptr;
        std::vector<SweepHit>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            BodySlot* b = BodyOfObject(o);
            return !(b && b == self);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            if (ColliderSlot* s = SlotOf(r.m_hitCollisionObject, index))
                out->push_back({s, r.m_hitFraction, Ev(r.m_hitPointLocal), Ev(r.m_hitNormalLocal)});
            return m_closestHitFraction;  // every hit, not just the nearest
        }
    };

    // What a fast body passes through in this step: triggers it would jump over (or anything, for
    // a fast trigger), up to the first solid thing it would stop at.
    void SweepFastBody(BodySlot& b, Vec3 motion) {
        auto sweep = [&](ColliderSlot& s, const btTransform& from) {
            auto* convex = dynamic_cast<btConvexShape*>(s.shape);
            if (!convex) return;
            btTransform to = from;
            to.setOrigin(from.getOrigin() + Bt(motion));
            sweepHits.clear();
            SweepCallback cb;
            cb.self = &b;
            cb.out = &sweepHits;
            world->convexSweepTest(convex, from, to, cb);
            const bool selfTrigger = s.collider->isTrigger();
            float stop = 2.0f;
            if (!selfTrigger)
                for (const SweepHit& h : sweepHits)
                    if (!h.slot->collider->isTrigger()) stop = std::min(stop, h.fraction);
            for (const SweepHit& h : sweepHits) {
                const bool otherTrigger = h.slot->collider->isTrigger();
                if (!selfTrigger && !otherTrigger) continue;  // solid against solid: the solver meets it
                if (h.fraction > stop) continue;
                AddPair(sweepPairs, *s.collider, *h.slot->collider, h.point, h.normal);
            }
        };
        const btTransform& pose = b.rb->getWorldTransform();
        if (!b.compound && !b.solids.empty())
            sweep(*b.solids[0], pose);
        else
            for (ColliderSlot* s : b.solids) sweep(*s, pose * Pose(s->lastPosition, s->lastRotation));
        for (ColliderSlot* t : b.triggers) sweep(*t, t->object->getWorldTransform());
    }

    Vec3 VelocityOf(const Collider& c) const {
        const ColliderSlot* s = c.slot_;
        if (!s) return {};
        if (s->body) return s->body->preVelocity;
        if (c.shape() == Collider::Shape::Controller) return static_cast<const CharacterController&>(c).velocity();
        return {};
    }

    static GameObject* OwnerOf(const Collider& c) {
        const ColliderSlot* s = c.slot_;
        if (!s || !s->body) return nullptr;
        GameObject& o = s->body->body->gameObject();
        return &o == &c.gameObject() ? nullptr : &o;
    }

    // normal points towards a.
    void AddPair(std::vector<Pair>& into, Collider& a, Collider& b, Vec3 point, Vec3 normal, bool fromManifold = false) {
        Pair p{&a, &b, a.serial(), b.serial(), point, normal, a.isTrigger() || b.isTrigger(), false, fromManifold};
        if (p.sa > p.sb) {
            std::swap(p.a, p.b);
            std::swap(p.sa, p.sb);
            p.normal = -p.normal;
        }
        into.push_back(p);
    }

    // Bullet leaves the contact points of two resting objects as they were: a static one not placed
    // since the last step, or a body asleep since before it (woken or remade, it is awake for
    // seconds). Their pair, touching or not, is then what it was.
    bool Rested(const btCollisionObject* o) const {
        switch (o->getUserIndex()) {
            case kStaticObject: return static_cast<const ColliderSlot*>(o->getUserPointer())->placedAt != steps;
            case kBodyObject: return !o->isActive() && static_cast<const BodySlot*>(o->getUserPointer())->awakeAt + 1 < steps;
            default: return false;  // followers and walkers are placed by hand
        }
    }

    bool Rested(const Collider& c) const {
        const ColliderSlot* s = c.slot_;
        if (!s) return false;
        if (s->object) return Rested(s->object);
        return s->body && s->body->rb && s->body->inWorld && Rested(s->body->rb);
    }

    void GatherPairs() {
        // These lists and the touching one trade places every step: keep them all roomy.
        const std::size_t room = touching.size() * 2 + 64;
        for (std::vector<Pair>* v : {&current, &carried, &fresh})
            if (v->capacity() < room) v->reserve(room * 2);
        carried.clear();
        fresh.clear();
        for (const Pair& p : touching)
            if (p.fromManifold && Rested(*p.a) && Rested(*p.b)) carried.push_back(p);
        const int n = dispatcher->getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            if (Rested(m->getBody0()) && Rested(m->getBody1())) continue;
            const int k = m->getNumContacts();
            if (k == 0) continue;
            int best = 0;
            for (int j = 1; j < k; ++j)
                if (m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance()) best = j;
            const btManifoldPoint& pt = m->getContactPoint(best);
            if (pt.getDistance() > kTouchSlop) continue;
            ColliderSlot* a = SlotOf(m->getBody0(), pt.m_index0);
            ColliderSlot* b = SlotOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            const Vec3 point = Ev((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            AddPair(fresh, *a->collider, *b->collider, point, Ev(pt.m_normalWorldOnB), true);
        }
        fresh.insert(fresh.end(), sweepPairs.begin(), sweepPairs.end());
        fresh.insert(fresh.end(), triggerPairs.begin(), triggerPairs.end());
        looseTouching = sweepPairs.size() + triggerPairs.size();
        sweepPairs.clear();
        triggerPairs.clear();
        // Only what was worked out anew is sorted; the rest keeps its place.
        std::sort(fresh.begin(), fresh.end());
        current.clear();
        std::merge(carried.begin(), carried.end(), fresh.begin(), fresh.end(), std::back_inserter(current));
        current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                      current.end());
    }

    void Diff() {
        events.clear();
        std::size_t i = 0, j = 0;
        while (i < touching.size() || j < current.size()) {
            if (j == current.size() || (i < touching.size() && touching[i] < current[j])) {
                if (touching[i].announced) events.push_back({touching[i], false});
                ++i;
            } else if (i == touching.size() || current[j] < touching[i]) {
                events.push_back({current[j], true});
                ++j;
            } else {
                current[j].announced = touching[i].announced;
                ++i;
                ++j;
            }
        }
        touching.swap(current);
    }

    void Tell(Collider& self, GameObject* owner, Collider& other, bool entered) {
        if (entered) {
            runtime.DeliverTriggerEntered(self.gameObject(), other);
            if (owner) runtime.DeliverTriggerEntered(*owner, other);
        } else {
            runtime.DeliverTriggerLeft(self.gameObject(), other);
            if (owner) runtime.DeliverTriggerLeft(*owner, other);
        }
    }

    void TellContact(Collider& self, GameObject* owner, const Contact& c) {
        runtime.DeliverContact(self.gameObject(), c);
        if (owner) runtime.DeliverContact(*owner, c);
    }

    void Deliver() {
        for (std::size_t e = 0; e < events.size(); ++e) {
            const Event ev = events[e];
            const Pair& p = ev.pair;
            if (ev.entered) {
                // Something earlier in this delivery may have taken one of them out of the world.
                auto it = std::lower_bound(touching.begin(), touching.end(), p);
                if (it == touching.end() || !it->SameAs(p)) continue;
                it->announced = true;
                if (p.trigger) {
                    Tell(*p.a, OwnerOf(*p.a), *p.b, true);
                    Tell(*p.b, OwnerOf(*p.b), *p.a, true);
                } else {
                    const Vec3 va = VelocityOf(*p.a), vb = VelocityOf(*p.b);
                    TellContact(*p.a, OwnerOf(*p.a), Contact{p.b, p.point, p.normal, vb - va});
                    TellContact(*p.b, OwnerOf(*p.b), Contact{p.a, p.point, -p.normal, va - vb});
                }
            } else if (p.trigger) {
                Tell(*p.a, OwnerOf(*p.a), *p.b, false);
                Tell(*p.b, OwnerOf(*p.b), *p.a, false);
            }
        }
        events.clear();
    }

    void Step(float dt) {
        ResolvePending();
        SyncPoses();
        const btVector3 g = Bt(self.gravity_);
        // At rest: every body asleep since the last step and nothing placed, woken, pushed or
        // moved since. Bullet's step would then change nothing, and no pair can have changed.
        if (asleep && !disturbed && lastPlacement != steps && walkers == 0 && looseTouching == 0 && sweepPairs.empty()) {
            ++steps;
            return;
        }
        for (BodySlot* b : bodies) {
            if (!b->rb) continue;
            Body& body = *b->body;
            btRigidBody& rb = *b->rb;
            b->moved = false;
            if (body.isKinematic()) {
                b->kinematicVelocity = {};
                if (body.hasMove_) {
                    const btTransform& old = rb.getWorldTransform();
                    const Quat q = body.moveRotates_ ? body.moveRotation_ : Eq(old.getRotation());
                    b->kinematicVelocity = (body.movePosition_ - Ev(old.getOrigin())) / dt;
                    rb.setWorldTransform(Pose(body.movePosition_, q));
                    if (!b->inWorld) rb.setInterpolationWorldTransform(rb.getWorldTransform());
                    b->moved = true;
                    for (ColliderSlot* f : b->triggers) PlaceFollower(*f);
                }
                b->preVelocity = b->kinematicVelocity;
            } else {
                if (!body.force_.EqualsZero()) {
                    rb.applyCentralForce(Bt(body.force_));
                    rb.activate(true);
                }
                if (body.hasMove_) {
                    const Quat q = body.moveRotates_ ? body.moveRotation_ : Eq(rb.getWorldTransform().getRotation());
                    const btTransform pose = Pose(body.movePosition_, q);
                    rb.setWorldTransform(pose);
                    rb.setInterpolationWorldTransform(pose);
                    rb.activate(true);
                    b->moved = true;
                    for (ColliderSlot* f : b->triggers) PlaceFollower(*f);
                }
                b->preVelocity = Ev(rb.getLinearVelocity());
                if (rb.isActive() && b->ccdRadius > 0.0f) {
                    const btVector3 accel = (body.useGravity() ? g : btVector3(0, 0, 0)) + rb.getTotalForce() * rb.getInvMass();
                    const Vec3 motion = Ev((rb.getLinearVelocity() + accel * dt) * dt);
                    if (motion.SqrLength() > b->ccdRadius * b->ccdRadius) SweepFastBody(*b, motion);
                }
            }
            body.force_ = {};
            body.hasMove_ = false;
        }

        world->stepSimulation(dt, 0, dt);
        const uint64_t changesBeforeWrites = Transform::changeCount();

        // Quiet: every object rests, so no pair can have come, gone or changed.
        bool quiet = lastPlacement != steps && walkers == 0;
        asleep = true;
        disturbed = false;
        for (BodySlot* b : bodies) {
            if (!b->rb) continue;
            if (b->inWorld && b->rb->isActive()) b->awakeAt = steps;
            if (b->awakeAt + 1 >= steps || !b->triggers.empty()) quiet = false;
            if (!b->inWorld || b->body->isKinematic() || b->rb->isActive() || !b->triggers.empty()) asleep = false;
            Body& body = *b->body;
            btRigidBody& rb = *b->rb;
            const bool dynamicMoved = !body.isKinematic() && b->inWorld && rb.isActive();
            if (!dynamicMoved && !b->moved) continue;
            const btTransform& pose = rb.getWorldTransform();
            Transform& t = body.transform();
            t.SetPositionAndRotation(Ev(pose.getOrigin()), Eq(pose.getRotation()));
            b->lastPosition = t.position();
            b->lastRotation = t.rotation();
            if (dynamicMoved)  // kinematic followers were placed before the step
                for (ColliderSlot* f : b->triggers) PlaceFollower(*f);
        }
        // What the step wrote is what the world holds: only later changes need looking at.
        if (seenChanges == changesBeforeWrites) seenChanges = Transform::changeCount();
        if (quiet && looseTouching == 0 && sweepPairs.empty() && triggerPairs.empty()) {
            ++steps;
            return;
        }
        GatherPairs();
        Diff();
        ++steps;  // what the hooks below place or wake belongs to the next step
        Deliver();
    }

    // --- Leaving --------------------------------------------------------------------------------

    void Remove(ColliderSlot* s, bool tellLeft) {
        Collider& c = *s->collider;
        // Bodies resting on it should notice it has gone.
        WakeTouching(c);
        // The scratch list is taken while in use: a hook told below may switch off another one.
        std::vector<Leaving> left;
        left.swap(leaving);
        for (const Pair& p : touching)
            if ((p.a == &c || p.b == &c) && p.trigger && p.announced) left.push_back({p.a, p.b, OwnerOf(*p.a), OwnerOf(*p.b)});
        std::erase_if(touching, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
        std::erase_if(sweepPairs, [&c](const Pair& p) { return p.a == &c || p.b == &c; });

        DropCollider(*s);
        if (s->pending) std::erase(pendingColliders, s);
        Unlist(colliders, s);
        List(spareColliders, s);
        c.slot_ = nullptr;
        c.spare_ = s;
        if (tellLeft)
            for (const Leaving& p : left) {
                Tell(*p.a, p.ownerA, *p.b, false);
                Tell(*p.b, p.ownerB, *p.a, false);
            }
        left.clear();
        if (leaving.capacity() < left.capacity()) leaving.swap(left);
    }

    void Remove(BodySlot* b) {
        DropBody(*b);
        if (b->pending) std::erase(pendingBodies, b);
        Unlist(bodies, b);
        List(spareBodies, b);
        b->body->slot_ = nullptr;
        b->body->spare_ = b;
    }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime, *this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.slot_) return;
    Impl& m = *impl_;
    ColliderSlot* s = c.spare_;
    if (s) {
        Impl::Unlist(m.spareColliders, s);
        c.spare_ = nullptr;
    } else {
        s = new ColliderSlot();
        s->collider = &c;
    }
    Impl::List(m.colliders, s);
    s->pending = true;
    m.pendingColliders.push_back(s);
    c.slot_ = s;
}

void PhysicsWorld::Reserve(Collider& c) {
    if (c.slot_ || c.spare_) return;
    Impl& m = *impl_;
    auto* s = new ColliderSlot();
    s->collider = &c;
    m.BuildShape(*s);
    s->kept = new btCollisionObject();  // for a static collider or a trigger riding on a body
    Impl::List(m.spareColliders, s);
    m.MakeRoom();
    c.spare_ = s;
    c.world_ = this;
}

void PhysicsWorld::Reserve(Body& b) {
    if (b.slot_ || b.spare_) return;
    Impl& m = *impl_;
    auto* s = new BodySlot();
    s->body = &b;
    s->empty = new btEmptyShape();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, s->empty, btVector3(0, 0, 0));
    s->rb = new btRigidBody(info);
    s->rb->setUserPointer(s);
    s->rb->setUserIndex(kBodyObject);
    m.MakeRoomForRiders(*s);
    Impl::List(m.spareBodies, s);
    m.MakeRoom();
    b.spare_ = s;
    b.world_ = this;
}

void PhysicsWorld::Attached(Collider& c) { impl_->attachedColliders.push_back(&c); }
void PhysicsWorld::Attached(Body& b) { impl_->attachedBodies.push_back(&b); }
void PhysicsWorld::Detached(Collider& c) { std::erase(impl_->attachedColliders, &c); }
void PhysicsWorld::Detached(Body& b) { std::erase(impl_->attachedBodies, &b); }

PhysicsWorld::AttachedMark PhysicsWorld::attachedSoFar() const {
    return {impl_->attachedColliders.size(), impl_->attachedBodies.size()};
}

void PhysicsWorld::ReserveAttached(AttachedMark since) {
    Impl& m = *impl_;
    // Those switched on already have their slot and are passed over.
    for (std::size_t i = since.colliders; i < m.attachedColliders.size(); ++i) Reserve(*m.attachedColliders[i]);
    for (std::size_t i = since.bodies; i < m.attachedBodies.size(); ++i) Reserve(*m.attachedBodies[i]);
    m.attachedColliders.resize(std::min(since.colliders, m.attachedColliders.size()));
    m.attachedBodies.resize(std::min(since.bodies, m.attachedBodies.size()));
}

void PhysicsWorld::WarmSpares() {
    Impl& m = *impl_;
    std::vector<btCollisionObject*> in;
    in.reserve(m.spareColliders.size() + m.spareBodies.size());
    for (ColliderSlot* s : m.spareColliders)
        if (s->kept && s->shape) {
            s->kept->setCollisionShape(s->shape);
            m.world->addCollisionObject(s->kept, 1, -1);
            in.push_back(s->kept);
        }
    for (BodySlot* b : m.spareBodies) {
        m.world->addRigidBody(b->rb, 1, -1);
        in.push_back(b->rb);
    }
    for (auto o = in.rbegin(); o != in.rend(); ++o) m.world->removeCollisionObject(*o);
    for (BodySlot* b : m.spareBodies) m.MakeRoomForRiders(*b);
    for (BodySlot* b : m.bodies) m.MakeRoomForRiders(*b);
    m.MakeRoom();
    BulletMemory::KeepRoom(m.colliders.size() + m.spareColliders.size() + m.bodies.size() + m.spareBodies.size());
}

void PhysicsWorld::WarmRays() {
    float height = 0.0f;
    StaticGroundBelow({}, 1.0f, height);
}

void PhysicsWorld::ForgetSpare(Collider& c) {
    if (!c.spare_) return;
    Impl::Unlist(impl_->spareColliders, c.spare_);
    impl_->Delete(c.spare_);
    c.spare_ = nullptr;
}

void PhysicsWorld::ForgetSpare(Body& b) {
    if (!b.spare_) return;
    Impl::Unlist(impl_->spareBodies, b.spare_);
    impl_->Delete(b.spare_);
    b.spare_ = nullptr;
}

void PhysicsWorld::RemoveCollider(Collider& c, bool tellLeft) {
    if (c.slot_) impl_->Remove(c.slot_, tellLeft);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c.slot_) impl_->MarkPending(*c.slot_);
}

void PhysicsWorld::AddBody(Body& b) {
    if (b.slot_) return;
    Impl& m = *impl_;
    BodySlot* s = b.spare_;
    if (s) {
        Impl::Unlist(m.spareBodies, s);
        b.spare_ = nullptr;
        s->preVelocity = s->kinematicVelocity = {};
        s->moved = false;
        s->returning = true;
    } else {
        s = new BodySlot();
        s->body = &b;
    }
    Impl::List(m.bodies, s);
    s->pending = true;
    m.pendingBodies.push_back(s);
    b.slot_ = s;
    // Colliders below it may ride on it now; room for all of them, those switched off included,
    // so one switched on in play (a menu's buttons on a rig) rides without allocating.
    std::size_t riders = 0;
    std::vector<Transform*>& stack = m.walk;
    stack.assign(1, &b.transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (const auto& comp : t->gameObject().components()) {
            auto* c = As<Collider>(comp.get());
            if (!c) continue;
            ++riders;
            if (c->slot_) impl_->MarkPending(*c->slot_);
        }
        for (Transform* child : t->children()) stack.push_back(child);
    }
    s->solids.reserve(riders);
    s->triggers.reserve(riders);
}

void PhysicsWorld::RemoveBody(Body& b) {
    if (!b.slot_) return;
    b.velocity_ = Velocity(b);
    b.angularVelocity_ = AngularVelocity(b);
    impl_->Remove(b.slot_);
}

void PhysicsWorld::BodyPushed() { impl_->disturbed = true; }

void PhysicsWorld::BodyChanged(Body& b) {
    if (b.slot_) impl_->MarkBodyPending(*b.slot_);
}

void PhysicsWorld::Prepare(bool syncPoses) {
    impl_->ResolvePending();
    if (syncPoses) impl_->SyncPoses();
}

void PhysicsWorld::Step(float step) { impl_->Step(step); }

void PhysicsWorld::SceneUnloading(int sceneId) {
    Impl& m = *impl_;
    // Kept colliders inside the scene's triggers hear that they left; the scene itself hears nothing.
    std::vector<Leaving> left;
    for (const Pair& p : m.touching) {
        const bool goesA = SceneOf(*p.a) == sceneId;
        const bool goesB = SceneOf(*p.b) == sceneId;
        if (goesA != goesB && p.trigger && p.announced) left.push_back({p.a, p.b, m.OwnerOf(*p.a), m.OwnerOf(*p.b)});
    }
    std::erase_if(m.touching, [sceneId](const Pair& p) { return SceneOf(*p.a) == sceneId || SceneOf(*p.b) == sceneId; });

    // A fresh Bullet world: everything is dropped, what was kept comes back on the next step.
    std::vector<Collider*> keptColliders;
    std::vector<Body*> keptBodies;
    for (ColliderSlot* s : m.colliders)
        if (SceneOf(*s->collider) != sceneId) keptColliders.push_back(s->collider);
    for (BodySlot* b : m.bodies)
        if (b->body->gameObject().transform().Root().gameObject().sceneId() != sceneId) keptBodies.push_back(b->body);
    std::vector<Pair> keptPairs;
    keptPairs.swap(m.touching);
    while (!m.colliders.empty()) m.Remove(m.colliders.back(), false);
    while (!m.bodies.empty()) RemoveBody(*m.bodies.back()->body);  // keeps each body's velocity
    m.pendingColliders.clear();
    m.pendingBodies.clear();
    m.world.reset();
    m.solver.reset();
    m.broadphase.reset();
    m.dispatcher.reset();
    m.config.reset();
    m.MakeWorld();
    for (Body* b : keptBodies) AddBody(*b);
    for (Collider* c : keptColliders) AddCollider(*c);
    m.touching.swap(keptPairs);

    for (const Leaving& p : left) {
        if (SceneOf(*p.a) != sceneId) m.Tell(*p.a, p.ownerA, *p.b, false);
        if (SceneOf(*p.b) != sceneId) m.Tell(*p.b, p.ownerB, *p.a, false);
    }
}

// --- Queries -----------------------------------------------------------------------------------

namespace {

bool Accepts(const ColliderSlot* s, uint32_t mask, bool hitTriggers) {
    if (!s) return false;
    if (s->collider->isTrigger() && !hitTriggers) return false;
    return (mask & LayerBit(s->collider->layer())) != 0;
}

// Where a ray (origin o, unit direction d, both in the shape's space) first enters the shape, or
// false when it misses, or starts inside (a ray from within a collider does not see it).
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, float& t, btVector3& n) {
    float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-9f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        float a = (-half[i] - o[i]) / d[i];
        float b = (half[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis = i;
        }
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0.0f) return false;
    t = enter;
    n.setZero();
    n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

bool RaySphere(const btVector3& o, const btVector3& d, float r, float& t, btVector3& n) {
    const float b = o.dot(d);
    const float c = o.length2() - r * r;
    if (c <= 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    if (t < 0.0f) return false;
    n = (o + d * t) / r;
    return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, int upAxis, float hh, float r, float& t, btVector3& n) {
    btVector3 a(0, 0, 0);
    a[upAxis] = 1.0f;
    const float along = std::clamp(o.dot(a), -hh, hh);
    if ((o - a * along).length2() <= r * r) return false;  // inside
    bool hit = false;
    t = BT_LARGE_FLOAT;
    // The side: an infinite cylinder, clipped to the straight part.
    const btVector3 op = o - a * o.dot(a);
    const btVector3 dp = d - a * d.dot(a);
    const float qa = dp.length2();
    if (qa > 1e-12f) {
        const float qb = op.dot(dp);
        const float qc = op.length2() - r * r;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0.0f) {
            const float s = (-qb - std::sqrt(disc)) / qa;
            const float h = o.dot(a) + s * d.dot(a);
            if (s >= 0.0f && std::fabs(h) <= hh) {
                t = s;
                n = (op + dp * s) / r;
                hit = true;
            }
        }
    }
    // The two round ends.
    for (float end : {-hh, hh}) {
        float s;
        btVector3 sn;
        if (RaySphere(o - a * end, d, r, s, sn) && s < t) {
            t = s;
            n = sn;
            hit = true;
        }
    }
    return hit;
}

struct RayQuery : btBroadphaseRayCallback {
    btCollisionWorld* world = nullptr;
    uint32_t mask = kAllLayers;
    bool triggers = false;
    btVector3 from, to, dir;
    float length = 0.0f;
    bool all = false;
    bool staticOnly = false;
    RayHit best;
    float bestDistance = BT_LARGE_FLOAT;
    std::vector<RayHit>* hits = nullptr;

    void Setup(Vec3 origin, Vec3 unit, float maxDistance) {
        length = maxDistance;
        from = Bt(origin);
        dir = Bt(unit);
        to = from + dir * length;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }

    void Found(ColliderSlot& s, float t, const btVector3& normal) {
        if (t > length) return;
        RayHit h;
        h.distance = t;
        h.point = Ev(from + dir * t);
        h.normal = Ev(normal).Normalized();
        h.collider = s.collider;
        h.object = &s.collider->gameObject();
        if (all) {
            hits->push_back(h);
        } else if (t < bestDistance) {
            bestDistance = t;
            best = h;
        }
    }

    // One collider's shape at a world pose.
    void Test(ColliderSlot& s, const btCollisionObject* o, const btTransform& pose) {
        if (!Accepts(&s, mask, triggers)) return;
        const btVector3 lo = pose.invXform(from);
        const btVector3 ld = pose.getBasis().transpose() * dir;
        float t = 0.0f;
        btVector3 n;
        bool hit = false;
        switch (s.shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE:
                hit = RayBox(lo, ld, static_cast<const btBoxShape*>(s.shape)->getHalfExtentsWithMargin(), t, n);
                break;
            case SPHERE_SHAPE_PROXYTYPE:
                hit = RaySphere(lo, ld, static_cast<const btSphereShape*>(s.shape)->getRadius(), t, n);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto* c = static_cast<const btCapsuleShape*>(s.shape);
                hit = RayCapsule(lo, ld, c->getUpAxis(), c->getHalfHeight(), c->getRadius(), t, n);
                break;
            }
            default: {
                // Meshes: Bullet's own test.
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
                a.setOrigin(from);
                b.setOrigin(to);
                btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), s.shape, pose, cb);
                if (cb.hasHit()) {
                    Found(s, cb.m_closestHitFraction * length, cb.m_hitNormalWorld);
                }
                return;
            }
        }
        if (hit) Found(s, t, pose.getBasis() * n);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (staticOnly && o->getUserIndex() != kStaticObject) return true;
        if (o->getUserIndex() == kBodyObject) {
            auto* b = static_cast<const BodySlot*>(o->getUserPointer());
            if (!b->compound) {
                if (!b->solids.empty()) Test(*b->solids[0], o, o->getWorldTransform());
            } else {
                for (ColliderSlot* s : b->solids)
                    Test(*s, o, o->getWorldTransform() * Pose(s->lastPosition, s->lastRotation));
            }
        } else if (ColliderSlot* s = SlotOf(o, -1)) {
            Test(*s, o, o->getWorldTransform());
        }
        return true;
    }
};

}  // namespace

bool PhysicsWorld::CastRay(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, RayHit& hit, bool hitTriggers) {
    const Vec3 dir = direction.Normalized();
    if (dir.EqualsZero() || !(maxDistance > 0.0f)) return false;
    Prepare(false);
    RayQuery q;
    q.mask = mask;
    q.triggers = hitTriggers;
    q.Setup(origin, dir, std::min(maxDistance, kMaxRayDistance));
    impl_->broadphase->rayTest(q.from, q.to, q);
    if (q.bestDistance == BT_LARGE_FLOAT) return false;
    hit = q.best;
    return true;
}

int PhysicsWorld::CastRayAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, std::vector<RayHit>& hits,
                             bool hitTriggers) {
    hits.clear();
    const Vec3 dir = direction.Normalized();
    if (dir.EqualsZero() || !(maxDistance > 0.0f)) return 0;
    Prepare(false);
    RayQuery q;
    q.mask = mask;
    q.triggers = hitTriggers;
    q.all = true;
    q.hits = &hits;
    q.Setup(origin, dir, std::min(maxDistance, kMaxRayDistance));
    impl_->broadphase->rayTest(q.from, q.to, q);
    // Nearest first; each collider is met once.
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->serial() < b.collider->serial();
    });
    return static_cast<int>(hits.size());
}

bool PhysicsWorld::StaticGroundBelow(Vec3 from, float depth, float& height) {
    Prepare(false);
    RayQuery q;
    q.staticOnly = true;
    q.Setup(from, Vec3::Down(), depth);
    impl_->broadphase->rayTest(q.from, q.to, q);
    if (q.bestDistance == BT_LARGE_FLOAT) return false;
    height = q.best.point.y;
    return true;
}

void PhysicsWorld::SetGravity(Vec3 g) {
    gravity_ = g;
    impl_->world->setGravity(Bt(g));
    for (BodySlot* b : impl_->bodies)
        if (b->rb && !b->body->isKinematic() && b->body->useGravity()) {
            b->rb->setGravity(Bt(g));
            impl_->Wake(*b->rb);
        }
}

void PhysicsWorld::CollectStaticColliders(std::vector<Collider*>& out) {
    Prepare(false);
    for (ColliderSlot* s : impl_->colliders)
        if (s->shape && !s->body && !s->collider->isTrigger() && s->collider->shape() != Collider::Shape::Controller)
            out.push_back(s->collider);
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
}

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

// --- Bodies ------------------------------------------------------------------------------------

Vec3 PhysicsWorld::Velocity(const Body& b) const {
    const BodySlot* s = b.slot_;
    if (!s || !s->rb) return b.velocity_;
    if (b.isKinematic()) return s->kinematicVelocity;
    return Ev(s->rb->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Body& b, Vec3 v) {
    b.velocity_ = v;
    BodySlot* s = b.slot_;
    if (!s || !s->rb || b.isKinematic()) return;
    s->rb->setLinearVelocity(Bt(v));
    if (!v.EqualsZero()) impl_->Wake(*s->rb);
}

Vec3 PhysicsWorld::AngularVelocity(const Body& b) const {
    const BodySlot* s = b.slot_;
    if (!s || !s->rb) return b.angularVelocity_;
    return Ev(s->rb->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Body& b, Vec3 w) {
    b.angularVelocity_ = w;
    BodySlot* s = b.slot_;
    if (!s || !s->rb || b.isKinematic()) return;
    s->rb->setAngularVelocity(Bt(w));
    if (!w.EqualsZero()) impl_->Wake(*s->rb);
}

void PhysicsWorld::ApplyImpulse(Body& b, Vec3 impulse) {
    if (b.isKinematic()) return;
    const Vec3 v = Velocity(b) + impulse / std::max(b.mass(), 1e-4f);
    SetVelocity(b, v);
}

bool PhysicsWorld::IsSleeping(const Body& b) const {
    const BodySlot* s = b.slot_;
    return s && s->rb && s->inWorld && !b.isKinematic() && !s->rb->isActive();
}

void PhysicsWorld::WakeUp(Body& b) {
    if (b.slot_ && b.slot_->rb) impl_->Wake(*b.slot_->rb);
}

Body* PhysicsWorld::AttachedBody(const Collider& c) {
    Prepare(false);
    return c.slot_ && c.slot_->body ? c.slot_->body->body : nullptr;
}

// --- Walking -----------------------------------------------------------------------------------

namespace {

// What blocks a walking capsule: solid things on its blocking layers (a body by its own object's
// layer) that are not part of the walker itself.
bool Blocks(const btCollisionObject* o, const btCollisionObject* self, const Transform& walker, uint32_t layers) {
    if (o == self || !o->hasContactResponse()) return false;
    const Transform* other = nullptr;
    if (o->getUserIndex() == kBodyObject) {
        other = &static_cast<const BodySlot*>(o->getUserPointer())->body->transform();
    } else if (const ColliderSlot* s = SlotOf(o, -1)) {
        other = &s->collider->transform();
    }
    return other && !other->IsChildOf(walker) && (layers & LayerBit(other->gameObject().layer())) != 0;
}

struct WalkSweep : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self = nullptr;
    const Transform* walker = nullptr;
    uint32_t layers = 0;
    btVector3 direction;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, *walker, layers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // Surfaces we slide along or move away from do not stop us.
        if (r.m_hitNormalLocal.dot(direction) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    const Transform* walker = nullptr;
    uint32_t layers = 0;
    float deepest = 0.0f;
    btVector3 push{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self, *walker, layers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

}  // namespace

uint32_t PhysicsWorld::MoveController(CharacterController& cc, Vec3 motion, bool& grounded) {
    Prepare(false);
    ColliderSlot* s = cc.slot_;
    if (!s || !s->object) return kMovedFreely;
    Impl& m = *impl_;
    btCollisionObject* self = s->object;
    auto* capsule = static_cast<btConvexShape*>(s->shape);
    const Transform& walker = cc.transform();

    Vec3 start;
    Quat upright;
    Impl::WorldPose(cc, start, upright);
    const float skin = std::max(cc.skinWidth(), 1e-4f);
    const float cosSlope = std::cos(cc.slopeLimit() * kDeg2Rad);
    uint32_t flags = kMovedFreely;
    grounded = false;

    auto sweep = [&](Vec3 from, Vec3 delta, btVector3& normal) -> float {
        WalkSweep cb;
        cb.self = self;
        cb.walker = &walker;
        cb.layers = cc.blockingLayers();
        cb.direction = Bt(delta.Normalized());
        const btTransform a = Pose(from, Quat::Identity());
        const btTransform b = Pose(from + delta, Quat::Identity());
        m.world->convexSweepTest(capsule, a, b, cb);
        normal = cb.normal;
        return cb.hasHit() ? cb.m_closestHitFraction : 1.0f;
    };

    Vec3 pos = start;
    Vec3 remaining = motion;
    for (int i = 0; i < 5 && remaining.SqrLength() > 1e-12f; ++i) {
        btVector3 bn;
        const float f = sweep(pos, remaining, bn);
        const float length = remaining.Length();
        const Vec3 dir = remaining / length;
        if (f >= 1.0f) {
            pos += remaining;
            break;
        }
        Vec3 n = Ev(bn).Normalized();
        // Stop a skin's width short of the surface, measured along its normal.
        const float approach = std::max(-Dot(dir, n), 0.05f);
        const float travel = std::max(0.0f, f * length - skin / approach);
        pos += dir * travel;
        if (n.y >= cosSlope) {
            flags |= kHitBelow;
            grounded = true;
        } else if (n.y <= -0.7f) {
            flags |= kHitAbove;
        } else {
            flags |= kHitSides;
            // A wall or a slope too steep to walk: slide sideways, never climb it.
            if (n.y > 0.0f) {
                const Vec3 flat{n.x, 0.0f, n.z};
                if (!flat.EqualsZero()) n = flat.Normalized();
            }
        }
        remaining = dir * (length - travel);
        remaining -= n * Dot(remaining, n);
        if (n.y >= cosSlope && motion.y <= 0.0f && remaining.y < 0.0f) remaining.y = 0.0f;
    }

    // Push out of anything the sweeps left us inside.
    for (int i = 0; i < 4; ++i) {
        self->setWorldTransform(Pose(pos, Quat::Identity()));
        Overlaps cb;
        cb.self = self;
        cb.walker = &walker;
        cb.layers = cc.blockingLayers();
        m.world->contactTest(self, cb);
        if (cb.deepest <= 1e-4f) break;
        const Vec3 push = Ev(cb.push).Normalized();
        pos += push * (cb.deepest + skin * 0.5f);
        if (push.y >= cosSlope) grounded = true;
    }

    // Standing on something just below counts as grounded even when the motion was level.
    if (!grounded && motion.y <= 0.0f) {
        btVector3 bn;
        const float probe = skin * 2.0f + 0.02f;
        if (sweep(pos, Vec3{0.0f, -probe, 0.0f}, bn) < 1.0f && Ev(bn).Normalized().y >= cosSlope) grounded = true;
    }

    Transform& t = cc.transform();
    t.SetPosition(t.position() + (pos - start));
    Impl::WorldPose(cc, s->lastPosition, s->lastRotation);
    s->objectPosition = t.position();
    s->objectRotation = t.rotation();
    self->setWorldTransform(Pose(s->lastPosition, Quat::Identity()));
    self->setInterpolationWorldTransform(self->getWorldTransform());
    m.world->updateSingleAabb(self);
    return flags;
}

}  // namespace engine
