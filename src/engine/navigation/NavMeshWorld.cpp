// The Detour half of NavMeshWorld: snapping points to the mesh, paths and sliding along it.

#include "engine/navigation/NavMeshWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace gorge {
namespace {

// Caps both the polygons and the corners of a path. A longer route is cut short and reported as
// partial.
constexpr int kMaxPolys = 512;
// How far from the mesh a path's ends may be and still be snapped onto it.
constexpr float kSnap[3] = {2, 4, 2};

// Lays a vector out as the float array Detour takes. A temporary Point lasts until the end of the
// full call, so its v may be passed directly.
struct Point {
    float v[3];
    explicit Point(Vector3 p) : v{p.x, p.y, p.z} {}
};

// Accepts polygons with at least one flag set; Bake gives kWalkFlag to the walkable ones.
const dtQueryFilter& walkable() {
    static const dtQueryFilter filter = [] {
        dtQueryFilter f;
        f.setIncludeFlags(0xffff);
        f.setExcludeFlags(0);
        return f;
    }();
    return filter;
}

}  // namespace

void NavMeshWorld::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavMeshWorld::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

NavMeshWorld& NavMeshWorld::get() {
    static NavMeshWorld world;
    return world;
}

void NavMeshWorld::Clear() {
    // The query points into the mesh, so it goes first.
    query_.reset();
    mesh_.reset();
}

bool NavMeshWorld::SamplePosition(Vector3 position, Vector3 extents, Vector3& onMesh) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, and ref then stays 0.
    if (dtStatusFailed(query_->findNearestPoly(Point(position).v, Point(extents).v, &walkable(), &ref, nearest)) || !ref) return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

bool NavMeshWorld::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.ClearCorners();
    if (!query_) return false;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // The statuses need no check: both refs start at 0, and a search that finds nothing leaves
    // them so.
    query_->findNearestPoly(Point(from).v, kSnap, &walkable(), &startRef, start);
    query_->findNearestPoly(Point(to).v, kSnap, &walkable(), &endRef, end);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[kMaxPolys];
    int polyCount = 0;
    query_->findPath(startRef, endRef, start, end, &walkable(), polys, &polyCount, kMaxPolys);
    if (polyCount == 0) return false;
    // For an unreachable target findPath returns the way to the polygon nearest it, so the last
    // one differs from endRef.
    bool partial = polys[polyCount - 1] != endRef;
    // A cut-off target: walk to the nearest point of the last reachable polygon instead.
    if (partial) query_->closestPointOnPoly(polys[polyCount - 1], end, end, nullptr);
    float corners[kMaxPolys * 3];
    int cornerCount = 0;
    query_->findStraightPath(start, end, polys, polyCount, corners, nullptr, nullptr, &cornerCount, kMaxPolys);
    // The first corner is the snapped start, which is why NavMeshAgent begins at corner 1.
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return cornerCount > 0;
}

// Without a mesh, or with no polygon near `from`, the point stays where it is.
Vector3 NavMeshWorld::MoveAlongSurface(Vector3 from, Vector3 to) const {
    if (!query_) return from;
    dtPolyRef ref = 0;
    float start[3];
    query_->findNearestPoly(Point(from).v, kSnap, &walkable(), &ref, start);
    if (!ref) return from;
    float result[3];
    dtPolyRef visited[16];
    int visitedCount = 0;
    // Meant for short steps: the walk stops at mesh edges and notes up to 16 polygons. It doesn't
    // follow the ground's height, so the last polygon visited supplies y afterwards.
    query_->moveAlongSurface(ref, start, Point(to).v, &walkable(), result, visited, &visitedCount, 16);
    if (visitedCount > 0) query_->getPolyHeight(visited[visitedCount - 1], result, &result[1]);
    return {result[0], result[1], result[2]};
}

}  // namespace gorge
