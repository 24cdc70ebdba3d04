#pragma once
// The scene's baked navigation mesh and the Detour queries over it. One per process; a bake
// replaces it and a scene unload drops it.

#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/navigation.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace gorge {

struct NavGeometry;

struct NavBakeSettings {
    float agentRadius = 0, agentHeight = 0, agentMaxClimb = 0, agentMaxSlope = 0, cellSize = 0, cellHeight = 0;
    bool limitXZ = false;  // bake only inside boundsMin..boundsMax on x and z
    Vector3 boundsMin, boundsMax;
};

class NavMeshWorld {
public:
    static NavMeshWorld& get();

    // Builds a mesh from the triangles; false with `error` set when nothing walkable came out.
    bool Bake(const NavGeometry& geometry, const NavBakeSettings& settings, std::string& error);
    void Clear();
    bool isAvailable() const { return query_ != nullptr; }

    bool SamplePosition(Vector3 position, Vector3 extents, Vector3& onMesh) const;
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    // Slides from `from` towards `to` along the mesh; the result stands on the mesh.
    Vector3 MoveAlongSurface(Vector3 from, Vector3 to) const;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
};

}  // namespace gorge
