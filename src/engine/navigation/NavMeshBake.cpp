// The Recast half of NavMeshWorld: voxelise the triangles, keep what an agent can stand on, and
// turn it into a Detour mesh.

#include <Recast.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshWorld.h"

namespace gorge {
namespace {

// Owns Recast's intermediate results, so that each early return from Bake frees them. Detour packs
// its own copy of what it needs, so they can go when Bake ends.
struct RecastParts {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Detour's filter passes a polygon when its flags share a bit with the include mask, so a polygon
// left at 0 is invisible to queries.
constexpr unsigned short kWalkFlag = 1;

}  // namespace

// The old mesh is dropped first, so a failed bake leaves none at all. The new mesh and query are
// built in locals and stored together at the end, which keeps isAvailable from reporting a
// half-built one.
bool NavMeshWorld::Bake(const NavGeometry& geometry, const NavBakeSettings& s, std::string& error) {
    Clear();
    if (geometry.triangleCount() == 0) {
        error = "no static colliders to bake a navigation mesh from";
        return false;
    }
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so
    // rounding never admits a place the agent does not fit. With cellHeight 0.25, a height of 1.8
    // becomes 8 cells and a climb of 0.4 becomes 1; with cellSize 0.3, a radius of 0.5 becomes 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are counted in cells: isolated regions under 64 are dropped, and those under 400
    // are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // The most that Detour accepts per polygon; dtCreateNavMeshData fails above it.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const float* verts = geometry.vertices.data();
    const int* tris = geometry.triangles.data();
    int nv = geometry.vertexCount(), nt = geometry.triangleCount();
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    // Narrows the bounds to the overlap and leaves y alone. Without an overlap the maximum falls
    // below the minimum, and the grid size check catches it.
    if (s.limitXZ) {
        cfg.bmin[0] = std::max(cfg.bmin[0], s.boundsMin.x);
        cfg.bmin[2] = std::max(cfg.bmin[2], s.boundsMin.z);
        cfg.bmax[0] = std::min(cfg.bmax[0], s.boundsMax.x);
        cfg.bmax[2] = std::min(cfg.bmax[2], s.boundsMax.z);
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1) {
        error = "the bake area holds no colliders";
        return false;
    }

    RecastParts p;
    std::vector<unsigned char> areas(size_t(nt), 0);
    bool ok = rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        // Areas start at 0, not walkable, and triangles within the slope limit are marked. The
        // test reads the normal's y, so a floor wound downwards would be lost.
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris, nt, areas.data());
        ok = rcRasterizeTriangles(&ctx, verts, nv, tris, areas.data(), nt, *p.solid, cfg.walkableClimb);
    }
    if (ok) {
        // The order matters: this filter can make low obstacles walkable again, while the next two
        // only take ground away. Run last, it could bring back what they removed.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);
        // Each step feeds the next, and the chain stops at the first failure. Erosion comes before
        // the regions, so the finished mesh keeps agentRadius from walls and Detour can treat the
        // agent as a point.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.compact) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.compact) && rcBuildDistanceField(&ctx, *p.compact) &&
             rcBuildRegions(&ctx, *p.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *p.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours) &&
             rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.polys) &&
             rcBuildPolyMeshDetail(&ctx, *p.polys, *p.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                   *p.detail);
    }
    if (!ok || p.polys->npolys == 0) {
        error = "nothing walkable was found in the static colliders";
        return false;
    }
    // Recast leaves the flags to its caller; without this, no query would find a polygon.
    for (int i = 0; i < p.polys->npolys; ++i) p.polys->flags[i] = p.polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = p.polys->verts;
    params.vertCount = p.polys->nverts;
    params.polys = p.polys->polys;
    params.polyAreas = p.polys->areas;
    params.polyFlags = p.polys->flags;
    params.polyCount = p.polys->npolys;
    params.nvp = p.polys->nvp;
    params.detailMeshes = p.detail->meshes;
    params.detailVerts = p.detail->verts;
    params.detailVertsCount = p.detail->nverts;
    params.detailTris = p.detail->tris;
    params.detailTriCount = p.detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // The polygon vertices are cell offsets from this minimum, so the bounds must come from the
    // same mesh.
    rcVcopy(params.bmin, p.polys->bmin);
    rcVcopy(params.bmax, p.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation mesh is too large for one tile";
        return false;
    }
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
    // On success the flag hands data to the mesh, which frees it with the tile.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour refused the baked mesh";
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    // The query keeps a plain pointer to the mesh, so the mesh must outlive it. 4096 caps the
    // search nodes; a search that runs out gives a partial path.
    if (dtStatusFailed(query->init(mesh.get(), 4096))) {
        error = "Detour could not make a query for the mesh";
        return false;
    }
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    return true;
}

}  // namespace gorge
