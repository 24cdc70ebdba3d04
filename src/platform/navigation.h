#pragma once
// Navigation: a walkable-surface mesh baked from the scene's static colliders, paths over it, and
// agents that walk their objects along it.
//
// A NavMeshSurface bakes in its Start (put it after any object that builds ground at start-up,
// such as a generated terrain) or when BuildNavMesh is called; the last mesh baked is the one that
// agents and NavMesh:: queries use, until the scene unloads. Static colliders are those with no
// Rigidbody on or above them; triggers are left out.
//
// Agents move in their Update, once per rendered frame: along the path's corners at up to `speed`,
// changing speed by at most `acceleration` per second, turning towards their heading by at most
// `angularSpeed` degrees per second, and coming to rest within `stoppingDistance` of the
// destination. They keep to the mesh and stand on it at its height.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the target
    PathPartial,   // the target is cut off; the path ends at the nearest reachable point
    PathInvalid,   // no path: start or target is off the mesh, or there is no mesh
};

struct NavMeshPath {
    std::vector<Vector3> corners;  // start first, then each turn, then the end
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    // Sum of the straight distances between consecutive corners.
    float Length() const;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// Bakes the walkable mesh. Sizes in metres, angles in degrees.
class NavMeshSurface final : public Behaviour {
public:
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;   // highest step the agent walks up
    float agentMaxSlope = 45.0f;
    float cellSize = 0.3f;        // horizontal voxel size; larger bakes faster and coarser
    float cellHeight = 0.2f;
    LayerMask layerMask{~0};      // which colliders' layers count as ground or obstacles
    Vector3 size;                 // box around the object's position to bake; zero = everything

    void Start() override { BuildNavMesh(); }
    // Bakes now; false (and one logged error) when nothing walkable was found.
    bool BuildNavMesh();
};

namespace NavMesh {
// Nearest point on the mesh within maxDistance of `position`.
bool SamplePosition(Vector3 position, Vector3& onMesh, float maxDistance);
// Path from a point to a point, both snapped to the mesh within a couple of metres. False (and an
// invalid, empty path) when there is none.
bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);
// Whether a mesh has been baked in this scene.
bool isAvailable();
}  // namespace NavMesh

class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;            // metres per second
    float angularSpeed = 120;      // degrees per second
    float acceleration = 8;        // metres per second squared
    float stoppingDistance = 0;    // metres from the destination
    bool autoBraking = true;       // slow down before the destination instead of overshooting
    float baseOffset = 0;          // the object stands this high above the mesh
    bool isStopped = false;        // holds the agent where it is, its path kept

    void Start() override;
    void Update() override;

    // Plans a path there and starts walking. False when the agent or the target is off the mesh
    // (the agent then stands still).
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    // Path from the agent's position to `target`, without changing where it walks.
    bool CalculatePath(Vector3 target, NavMeshPath& path) const;
    // Puts the agent at a point on the mesh; false when there is no mesh near it.
    bool Warp(Vector3 position);
    void ResetPath();

    bool isOnNavMesh() const;
    bool hasPath() const { return !path_.corners.empty(); }
    const NavMeshPath& path() const { return path_; }
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }

private:
    void snapToMesh();
    NavMeshPath path_;
    size_t nextCorner_ = 0;
    Vector3 destination_;
    Vector3 velocity_;
    bool onMesh_ = false;
    bool toldOffMesh_ = false;  // the off-mesh error is logged once per agent
};

}  // namespace gorge
