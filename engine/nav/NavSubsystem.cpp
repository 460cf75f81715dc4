/*
 * Bakes a navigation mesh from static colliders with Recast, answers position and path queries on
 * it with Detour, and moves agents along the planned corners. A bake runs on scene activation or
 * at an agent's first plan, unless one was already tried. Plan stores corners and distances in the
 * agent, and Walk spends the frame's travel on them. generation_ links the two: bakes and unloads
 * raise it, and an agent holding an older number plans again before walking. The query object
 * exists only after a successful bake, so ready() is tested before it is used.
 */
#include "engine/nav/NavSubsystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Quat.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {

// A way through more polygons than this is cut short, and Corners then ends it on the last polygon
// kept.
constexpr int kMaxPolys = 512;
constexpr int kMaxCorners = NavAgent::kMaxCorners;
constexpr int kMaxVisited = 16;
constexpr unsigned short kWalkFlag = 1;
// Detour takes half extents: 2 to either side and 4 up or down from the point.
const float kSearchBox[3] = {2.0f, 4.0f, 2.0f};  // how far from the mesh an end may be

struct NavMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// Frees Recast's intermediate results when a bake ends, however it ends.
struct BakeScratch {
    // Each pointer stays null until its stage is reached, and Recast's free functions accept null,
    // so an early return frees just what was made.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* mesh = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~BakeScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

// The mesh lies up to a cell height above the real floor; agents stand on the floor itself.
Vec3 NavSubsystem::OnFloor(Vec3 onMesh) const {
    auto* physics = runtime_.FindSubsystem<PhysicsSubsystem>();
    float y = 0.0f;
    // With a cell height of 0.2 the probe starts 0.4 above the mesh point and has a range of 0.85.
    // When no static ground is found the mesh height stays.
    const float reach = settings_.cellHeight * 2.0f;
    if (physics && physics->world().StaticGroundBelow(onMesh + Vec3{0.0f, reach, 0.0f}, reach * 2.0f + 0.05f, y))
        onMesh.y = y;
    return onMesh;
}

// path and straight are scratch buffers shared by all searches: the next Corners call overwrites
// them, so callers copy the corners out at once.
struct NavSubsystem::Impl {
    std::unique_ptr<dtNavMesh, NavMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    int polygons = 0;
    bool tried = false;  // a bake was attempted for this scene
    dtPolyRef path[kMaxPolys];
    float straight[kMaxCorners * 3];

    Impl() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }

    void Clear() {
        // The query keeps a raw pointer to the mesh, so it goes first.
        query.reset();
        mesh.reset();
        polygons = 0;
        tried = false;
    }

    bool Nearest(const Vec3& p, dtPolyRef& ref, Vec3& onMesh) const {
        float point[3];
        ref = 0;
        // Detour reports success with a zero reference when no polygon lies in the search box, so
        // the status alone is not enough. Passing &p.x relies on Vec3 being three packed floats.
        if (dtStatusFailed(query->findNearestPoly(&p.x, kSearchBox, &filter, &ref, point)) || !ref) return false;
        onMesh = {point[0], point[1], point[2]};
        return true;
    }

    // The straight corners from start to end (both included); end becomes the reachable end.
    int Corners(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3& end) {
        int count = 0;
        if (dtStatusFailed(query->findPath(startRef, endRef, &start.x, &end.x, &filter, path, &count, kMaxPolys)) ||
            count == 0)
            return 0;
        // When the end polygon cannot be reached, Detour still succeeds with a way to the polygon
        // it found nearest to it. The end is then pulled back to the closest point on that last
        // polygon, so the corners stop where an agent can really go.
        if (path[count - 1] != endRef) {
            float closest[3];
            if (dtStatusSucceed(query->closestPointOnPoly(path[count - 1], &end.x, closest, nullptr)))
                end = {closest[0], closest[1], closest[2]};
        }
        int corners = 0;
        if (dtStatusFailed(query->findStraightPath(&start.x, &end.x, path, count, straight, nullptr, nullptr, &corners,
                                                    kMaxCorners)) ||
            corners == 0)
            return 0;
        return corners;
    }
};

NavSubsystem::NavSubsystem(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {}
NavSubsystem::~NavSubsystem() = default;

bool NavSubsystem::ready() const { return impl_->query != nullptr; }
int NavSubsystem::polygonCount() const { return impl_->polygons; }

void NavSubsystem::SceneUnloading(Runtime&, int) {
    impl_->Clear();
    // Polygon references held by agents belong to the mesh just dropped; the new number makes Walk
    // plan again instead of using them.
    ++generation_;
}

void NavSubsystem::SceneActivated(Runtime&, int) {
    // A bake already tried for this scene is kept, even a failed one.
    if (!impl_->tried) Build();
    settings_ = NavSettings{};  // a scene's own settings: the next one starts from the defaults
}

bool NavSubsystem::Build() {
    Impl& m = *impl_;
    m.Clear();
    // Set before any work, so a scene without floor or with a failed bake is not baked again at
    // every Plan call.
    m.tried = true;
    ++generation_;

    // The ground: every static solid collider, walkable ones as floor, the rest as obstacles.
    std::vector<Collider*> colliders;
    if (auto* physics = runtime_.FindSubsystem<PhysicsSubsystem>()) physics->world().CollectStaticColliders(colliders);
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    std::vector<unsigned char> areas;
    // For a slope limit of 45 degrees this is about 0.707: level ground has |n.y| = 1 and passes,
    // a 60 degree ramp has 0.5 and does not. A triangle without area normalizes to zero and has
    // n.y = 0.
    const float cosSlope = std::cos(settings_.maxSlope * kDeg2Rad);
    bool anyFloor = false;
    for (Collider* c : colliders) {
        const std::size_t first = indices.size();
        c->AppendTriangles(vertices, indices);
        for (std::size_t i = first; i + 2 < indices.size(); i += 3) {
            // Triangles left in the null area are still rasterized, which is how walls and steep
            // faces block the way.
            unsigned char area = RC_NULL_AREA;
            if (c->walkable()) {
                const Vec3 a = vertices[static_cast<std::size_t>(indices[i])];
                const Vec3 n = Cross(vertices[static_cast<std::size_t>(indices[i + 1])] - a,
                                     vertices[static_cast<std::size_t>(indices[i + 2])] - a)
                                   .Normalized();
                // Either winding: meshes come from both conventions.
                if (std::fabs(n.y) >= cosSlope) area = RC_WALKABLE_AREA;
            }
            anyFloor |= area == RC_WALKABLE_AREA;
            areas.push_back(area);
        }
    }
    // Past this line there is at least one triangle, which &vertices[0] below depends on.
    if (!anyFloor) return false;

    rcConfig cfg{};
    cfg.cs = settings_.cellSize;
    cfg.ch = settings_.cellHeight;
    cfg.walkableSlopeAngle = settings_.maxSlope;
    // Recast counts in cells. Height and radius round up and climb rounds down, so the mesh never
    // promises more than the agent can do: a radius of 0.5 with cells of 0.3 is 1.67, taken as 2,
    // and a climb of 0.5 with cells of 0.2 is 2.5, taken as 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings_.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are in cells too: with cells of 0.25, 64 of them cover 4 square units, and isolated
    // regions smaller than that are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const float* verts = &vertices[0].x;
    const int vertexCount = static_cast<int>(vertices.size());
    const int triangleCount = static_cast<int>(areas.size());
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += settings_.agentHeight;  // headroom above the highest floor
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    BakeScratch s;
    auto fail = [this](const char* what) {
        runtime_.log().Error(std::string("The navigation mesh could not be baked: ") + what);
        return false;
    };
    s.solid = rcAllocHeightfield();
    if (!s.solid || !rcCreateHeightfield(&ctx, *s.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("no room for the height field");
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, indices.data(), areas.data(), triangleCount, *s.solid,
                              cfg.walkableClimb))
        return fail("the triangles would not rasterize");
    // This filter can make a span walkable again when it is within climbing height of a walkable
    // one below, such as a kerb. It runs before the next two, which only take walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *s.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *s.solid);
    s.compact = rcAllocCompactHeightfield();
    if (!s.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *s.solid, *s.compact))
        return fail("no compact height field");
    // Shrinking the floor by the agent's radius lets the path search treat the agent as a point
    // while its body stays clear of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *s.compact)) return fail("erosion failed");
    // Monotone partitioning: a few times quicker to bake than the watershed, for polygons that are
    // longer and thinner; the way along them is pulled straight all the same.
    if (!rcBuildRegionsMonotone(&ctx, *s.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("no regions");
    s.contours = rcAllocContourSet();
    if (!s.contours || !rcBuildContours(&ctx, *s.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *s.contours))
        return fail("no contours");
    s.mesh = rcAllocPolyMesh();
    if (!s.mesh || !rcBuildPolyMesh(&ctx, *s.contours, cfg.maxVertsPerPoly, *s.mesh)) return fail("no polygons");
    s.detail = rcAllocPolyMeshDetail();
    if (!s.detail ||
        !rcBuildPolyMeshDetail(&ctx, *s.mesh, *s.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *s.detail))
        return fail("no detail mesh");
    if (s.mesh->npolys == 0) return false;  // the floor was too small or too cramped to stand on

    // The query filter accepts only polygons that carry kWalkFlag; without this step no search
    // would find any.
    for (int i = 0; i < s.mesh->npolys; ++i) s.mesh->flags[i] = s.mesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = s.mesh->verts;
    params.vertCount = s.mesh->nverts;
    params.polys = s.mesh->polys;
    params.polyAreas = s.mesh->areas;
    params.polyFlags = s.mesh->flags;
    params.polyCount = s.mesh->npolys;
    params.nvp = s.mesh->nvp;
    params.detailMeshes = s.detail->meshes;
    params.detailVerts = s.detail->verts;
    params.detailVertsCount = s.detail->nverts;
    params.detailTris = s.detail->tris;
    params.detailTriCount = s.detail->ntris;
    // These three are in world units, unlike their counterparts in cfg, which are in cells.
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.maxClimb;
    rcVcopy(params.bmin, s.mesh->bmin);
    rcVcopy(params.bmax, s.mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("the mesh has too many vertices for one tile");
    m.mesh.reset(dtAllocNavMesh());
    if (!m.mesh || dtStatusFailed(m.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // DT_TILE_FREE_DATA makes the mesh the owner of data, but with no mesh allocated nothing
        // has taken it over.
        if (!m.mesh) dtFree(data);
        m.mesh.reset();
        return fail("the mesh would not load");
    }
    m.query.reset(dtAllocNavMeshQuery());
    // A search that uses up its 4096 nodes still returns the best partial way found so far.
    if (!m.query || dtStatusFailed(m.query->init(m.mesh.get(), 4096))) {
        m.Clear();
        // Clear has just reset this, and the failed attempt must still count.
        m.tried = true;
        return fail("no room for path searches");
    }
    m.polygons = s.mesh->npolys;
    runtime_.log().Debug("Navigation mesh baked: " + std::to_string(m.polygons) + " polygons");
    return true;
}

bool NavSubsystem::SamplePosition(Vec3 p, float maxDistance, Vec3& onMesh) const {
    if (!ready()) return false;
    dtPolyRef ref = 0;
    Vec3 found;
    // The search box limits the result before maxDistance does: a point 6 above a flat mesh is not
    // found even with a maxDistance of 10. onMesh is left alone on failure.
    if (!impl_->Nearest(p, ref, found) || Distance(found, p) > maxDistance) return false;
    onMesh = found;
    return true;
}

bool NavSubsystem::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!ready()) return false;
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end;
    if (!impl_->Nearest(from, startRef, start) || !impl_->Nearest(to, endRef, end)) return false;
    // The corners include the start, unlike those Plan gives an agent, and lie on the mesh, not on
    // the floor. The last one can fall short of the requested point.
    const int n = impl_->Corners(startRef, start, endRef, end);
    for (int i = 0; i < n; ++i) corners.push_back({impl_->straight[i * 3], impl_->straight[i * 3 + 1], impl_->straight[i * 3 + 2]});
    return n > 0;
}

// --- Agents ------------------------------------------------------------------------------------

bool NavSubsystem::Plan(NavAgent& a, Vec3 target) {
    Impl& m = *impl_;
    // An agent may ask for a way before the scene is activated. Baking comes first because it
    // raises generation_, which is stamped on the path below.
    if (!ready() && !m.tried) Build();
    // The old path goes before anything can fail, so a false result leaves the agent with no path.
    a.hasPath_ = false;
    a.arrived_ = false;
    a.corners_.clear();
    a.tail_.clear();
    a.next_ = 0;
    if (!ready()) return false;
    const Vec3 here = a.transform().position() - Vec3{0.0f, a.baseOffset_, 0.0f};
    dtPolyRef startRef = 0, endRef = 0;
    Vec3 start, end = target;
    if (!m.Nearest(here, startRef, start) || !m.Nearest(target, endRef, end)) return false;
    const int n = m.Corners(startRef, start, endRef, end);
    if (n == 0) return false;
    // The first corner is where the agent stands.
    for (int i = std::min(1, n - 1); i < n; ++i)
        a.corners_.push_back({m.straight[i * 3], m.straight[i * 3 + 1], m.straight[i * 3 + 2]});
    // The loop above keeps the single corner when n is 1, so there is always a last element. It is
    // set to the exact end that destination_ is also taken from.
    a.corners_.back() = end;
    a.tail_.assign(a.corners_.size(), 0.0f);
    // Summed from the end backwards: corners A, B, C with legs of 3 and 4 get tails of 7, 4 and 0.
    for (std::size_t i = a.corners_.size() - 1; i > 0; --i)
        a.tail_[i - 1] = a.tail_[i] + Distance(a.corners_[i - 1], a.corners_[i]);
    a.destination_ = OnFloor(end);
    a.polygon_ = startRef;
    a.meshPosition_ = start;
    a.lastPosition_ = a.transform().position();
    a.generation_ = generation_;
    a.hasPath_ = true;
    return true;
}

void NavSubsystem::Walk(NavAgent& a, float dt) {
    Impl& m = *impl_;
    // The comparison allows a difference under 1e-5. Planning clears arrived_, so an agent pushed
    // off its destination walks back to it.
    if (a.generation_ != generation_ || a.transform().position() != a.lastPosition_) {
        // A new mesh, or code moved the agent: plan again from where it is now.
        if (!Plan(a, a.destination_)) return;
    }
    if (a.arrived_ || !ready()) return;
    Transform& t = a.transform();
    const Vec3 from = a.meshPosition_;
    float left = a.speed_ * dt;
    // One frame can pass several corners. At speed 3.5 and dt 0.1 there is 0.35 to spend: a corner
    // 0.1 away uses 0.1, and the remaining 0.25 covers a quarter of a following leg of length 1.
    while (left > 0.0f && a.next_ < a.corners_.size()) {
        const Vec3 corner = a.corners_[a.next_];
        const float d = Distance(a.meshPosition_, corner);
        Vec3 goal = corner;
        if (d <= left) {
            left -= d;
            ++a.next_;
        } else {
            // d is greater than left here, and left is above zero, so the division is never by
            // zero.
            goal = a.meshPosition_ + (corner - a.meshPosition_) * (left / d);
            left = 0.0f;
        }
        float result[3];
        dtPolyRef visited[kMaxVisited];
        int visitedCount = 0;
        if (dtStatusSucceed(m.query->moveAlongSurface(static_cast<dtPolyRef>(a.polygon_), &a.meshPosition_.x, &goal.x, &m.filter, result,
                                                      visited, &visitedCount, kMaxVisited)) &&
            visitedCount > 0) {
            // The last polygon visited is the one the move ended in, and the next move must start
            // from it. moveAlongSurface does not fit the height to the surface, so getPolyHeight
            // supplies it.
            a.polygon_ = visited[visitedCount - 1];
            float h = goal.y;
            if (dtStatusSucceed(m.query->getPolyHeight(static_cast<dtPolyRef>(a.polygon_), result, &h))) result[1] = h;
            a.meshPosition_ = {result[0], result[1], result[2]};
        } else {
            // When the surface move fails the agent goes straight to the goal, so it keeps up with
            // next_, which may already have advanced.
            a.meshPosition_ = goal;
        }
    }
    Vec3 standAt = OnFloor(a.meshPosition_);
    if (a.next_ >= a.corners_.size()) {
        standAt = a.destination_;  // exactly on it
        // Later frames return early on this flag until a new plan clears it.
        a.arrived_ = true;
    } else if (a.stoppingDistance_ > 0.0f && a.remainingDistance() <= a.stoppingDistance_) {
        // Stopping short leaves the agent where this frame's step took it, with its corners kept.
        a.arrived_ = true;
    }

    // The direction covers the whole frame's movement, corners included. Dropping y keeps the
    // agent upright on slopes, and without horizontal movement it keeps its rotation, since there
    // is no direction to face.
    Vec3 heading = a.meshPosition_ - from;
    heading.y = 0.0f;
    if (!heading.EqualsZero() && a.turnSpeed_ > 0.0f)
        t.SetRotation(RotateTowards(t.rotation(), Quat::LookRotation(heading), a.turnSpeed_ * dt));
    t.SetPosition(standAt + Vec3{0.0f, a.baseOffset_, 0.0f});
    // Read back from the transform, so rounding in the setter is not mistaken for a move by other
    // code.
    a.lastPosition_ = t.position();
}

}  // namespace engine
