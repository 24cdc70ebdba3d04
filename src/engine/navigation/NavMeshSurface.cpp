/*
 * Checks a surface's settings, collects the static geometry and has the shared NavMeshWorld bake
 * it. The NavMesh functions pass queries on to that same world, so a surface holds no mesh of its
 * own and a later build replaces an earlier one, whichever surface made it.
 */
#include <string>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMeshWorld.h"
#include "platform/log.h"
#include "platform/navigation.h"

namespace gorge {

bool NavMeshSurface::BuildNavMesh() {
    NavBakeSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    // Written as !(x > 0) so that NaN is refused too. Returning before Bake leaves the current
    // mesh in place.
    if (!(cellSize > 0) || !(cellHeight > 0) || !(agentHeight > 0) || agentRadius < 0) {
        Log::Error("Navigation", "'" + name() + "': cell sizes and agent height must be above 0; nothing baked");
        return false;
    }
    // The area is centred on the surface: x = 10 with size.x = 40 covers -10 to 30. If either side
    // is 0 or less, the bake has no limit.
    if (size.x > 0 && size.z > 0) {
        Vector3 c = transform().position();
        s.limitXZ = true;
        s.boundsMin = c - size * 0.5f;
        s.boundsMax = c + size * 0.5f;
    }
    std::string error;
    if (!NavMeshWorld::get().Bake(CollectStaticGeometry(*this), s, error)) {
        Log::Error("Navigation", "'" + name() + "': " + error);
        return false;
    }
    return true;
}

// Gives 0 for a path with fewer than two corners.
float NavMeshPath::Length() const {
    float d = 0;
    for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
    return d;
}

namespace NavMesh {

bool SamplePosition(Vector3 position, Vector3& onMesh, float maxDistance) {
    Vector3 onPoly;
    if (!NavMeshWorld::get().SamplePosition(position, {maxDistance, maxDistance, maxDistance}, onPoly)) return false;
    // The search box reaches further at its corners than along its axes: with maxDistance 2, a
    // point off by (2, 2, 2) is about 3.46 away. This trims it to a sphere, and onMesh stays
    // untouched on failure.
    if (Vector3::Distance(onPoly, position) > maxDistance) return false;
    onMesh = onPoly;
    return true;
}

bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) { return NavMeshWorld::get().CalculatePath(from, to, path); }

bool isAvailable() { return NavMeshWorld::get().isAvailable(); }

}  // namespace NavMesh

GORGE_COMPONENT(NavMeshSurface) {
    t.Field("agentRadius", &NavMeshSurface::agentRadius);
    t.Field("agentHeight", &NavMeshSurface::agentHeight);
    t.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    t.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    t.Field("cellSize", &NavMeshSurface::cellSize);
    t.Field("cellHeight", &NavMeshSurface::cellHeight);
    t.Field("layerMask", &NavMeshSurface::layerMask);
    t.Field("size", &NavMeshSurface::size);
}

}  // namespace gorge
