/*
 * Walks an agent along the corners of a path on the baked mesh. SetDestination fills path_ and
 * sets nextCorner_; Update then skips the corners already reached, steers velocity_ towards the
 * next one and lets NavMeshWorld decide where the step lands. The transform sits baseOffset above
 * the feet, so mesh queries subtract it and position writes add it back. Walking needs onMesh_,
 * which snapToMesh sets, and a mesh that is still loaded.
 */
#include <algorithm>
#include <cmath>

#include "engine/navigation/NavMeshWorld.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/time.h"

namespace gorge {
namespace {

// A corner counts as reached this close (metres, along the ground), so that the agent does not
// circle a point it cannot hit exactly.
constexpr float kCornerReach = 0.15f;
// How far below or beside an agent the mesh may be for it to count as standing on it.
constexpr float kOnMeshDistance = 2.0f;

Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

// If no mesh is baked yet, this leaves onMesh_ false, and SetDestination tries again later.
void NavMeshAgent::Start() { snapToMesh(); }

void NavMeshAgent::snapToMesh() {
    Vector3 feet = transform().position() - Vector3{0, baseOffset, 0};
    Vector3 onMesh;
    onMesh_ = NavMesh::SamplePosition(feet, onMesh, kOnMeshDistance);
    if (onMesh_) transform().setPosition(onMesh + Vector3{0, baseOffset, 0});
}

// onMesh_ remembers the last snap and outlives the mesh, so availability is asked each time.
bool NavMeshAgent::isOnNavMesh() const { return onMesh_ && NavMesh::isAvailable(); }

bool NavMeshAgent::Warp(Vector3 position) {
    transform().setPosition(position);
    snapToMesh();
    // The old corners led from the old place, so they go along with the speed.
    ResetPath();
    velocity_ = {};
    return onMesh_;
}

void NavMeshAgent::ResetPath() {
    path_.ClearCorners();
    nextCorner_ = 0;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
    if (!isOnNavMesh()) {
        path.ClearCorners();
        return false;
    }
    return NavMesh::CalculatePath(transform().position() - Vector3{0, baseOffset, 0}, target, path);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    destination_ = target;
    if (!isOnNavMesh()) snapToMesh();
    if (!isOnNavMesh()) {
        // Logged once per agent, so repeated calls don't flood the log.
        if (!toldOffMesh_)
            Log::Error("Navigation", "agent '" + name() + "' is not on a navigation mesh; it cannot walk anywhere");
        toldOffMesh_ = true;
        ResetPath();
        return false;
    }
    if (!CalculatePath(target, path_)) {
        ResetPath();
        return false;
    }
    // Corner 0 is the path's own start. A path of one corner therefore counts as finished at once.
    nextCorner_ = 1;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (nextCorner_ >= path_.corners.size()) return 0;
    Vector3 feet = transform().position() - Vector3{0, baseOffset, 0};
    // The straight way to the next corner plus the later legs: 3 to the corner and a leg of 4 give
    // 7.
    float d = Vector3::Distance(feet, path_.corners[nextCorner_]);
    for (size_t i = nextCorner_ + 1; i < path_.corners.size(); ++i)
        d += Vector3::Distance(path_.corners[i - 1], path_.corners[i]);
    return d;
}

void NavMeshAgent::Update() {
    float dt = Time::deltaTime();
    if (dt <= 0 || !isOnNavMesh()) return;
    Vector3 feet = transform().position() - Vector3{0, baseOffset, 0};
    // Several close corners can be passed in one frame. Height is left out, since feet and corner
    // may differ in it.
    while (nextCorner_ < path_.corners.size() && flat(path_.corners[nextCorner_] - feet).magnitude() < kCornerReach)
        ++nextCorner_;
    float remaining = remainingDistance();
    Vector3 desired;
    // When this fails, desired keeps its default and velocity_ eases towards that instead of being
    // cut. It also keeps the braking distance below above 0.
    if (!isStopped && nextCorner_ < path_.corners.size() && remaining > stoppingDistance) {
        float wanted = speed;
        // The fastest speed from which the agent can still stop at the stopping distance.
        if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * acceleration * (remaining - stoppingDistance)));
        desired = flat(path_.corners[nextCorner_] - feet).normalized() * wanted;
    }
    velocity_ = Vector3::MoveTowards(velocity_, desired, acceleration * dt);
    if (velocity_.sqrMagnitude() < 1e-8f) return;
    Vector3 moved = NavMeshWorld::get().MoveAlongSurface(feet, feet + velocity_ * dt);
    transform().setPosition(moved + Vector3{0, baseOffset, 0});
    Vector3 heading = flat(velocity_);
    // Below 0.01 metres per second the direction means little, so the agent keeps its facing.
    if (heading.sqrMagnitude() > 1e-4f)
        transform().setRotation(
            Quaternion::RotateTowards(transform().rotation(), Quaternion::LookRotation(heading), angularSpeed * dt));
}

GORGE_COMPONENT(NavMeshAgent) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("autoBraking", &NavMeshAgent::autoBraking);
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Field("isStopped", &NavMeshAgent::isStopped);
}

}  // namespace gorge
