// The collider components: registration, scene fields, bounds and single-collider rays.

#include <algorithm>
#include <cmath>

#include "engine/physics/ColliderFields.h"
#include "engine/physics/PhysicsWorld.h"

namespace gorge {

GORGE_COMPONENT(BoxCollider) {
    colliderFields(t);
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

GORGE_COMPONENT(SphereCollider) {
    colliderFields(t);
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

GORGE_COMPONENT(CapsuleCollider) {
    colliderFields(t);
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

GORGE_COMPONENT(MeshCollider) {
    colliderFields(t);
    t.Field("convex", &MeshCollider::convex);
    t.Field("vertices", &MeshCollider::vertices);
    t.Field("triangles", &MeshCollider::triangles);
}

GORGE_COMPONENT(TerrainCollider) {
    colliderFields(t);
    t.Field("heightmapResolution", &TerrainCollider::heightmapResolution);
    t.Field("size", &TerrainCollider::size);
    t.Field("heights", &TerrainCollider::heights);
}

Transform& RaycastHit::transform() const { return collider->transform(); }

// The state gets its owner before the collider enters the registry, so code that walks the
// registry finds the state already filled in.
Collider::Collider() : state_(std::make_unique<physics_detail::ColliderState>()) {
    state_->owner = this;
    PhysicsRegistry::add(&PhysicsRegistry::colliders, this);
}

// Detaching comes first, while state_ still exists, since members are destroyed only after this
// body ends. The registry entry goes even when no world is running, or it would be left dangling.
Collider::~Collider() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->detachCollider(*this);
    PhysicsRegistry::remove(&PhysicsRegistry::colliders, this);
}

// A body recorded in the state wins over what the hierarchy says now; the search through the
// parents is only the fallback. Unlike bounds(), this does not sync the world first.
Ref<Rigidbody> Collider::attachedRigidbody() const {
    if (state_->body) return Ref<Rigidbody>(state_->body);
    return GetComponentInParent<Rigidbody>();
}

// Syncs pending changes, then takes the box from one of three sources: the wheel's centre and
// radius, the live collision object, or a pose worked out by hand for a shape without an object of
// its own.
Bounds Collider::bounds() const {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->syncIfDirty();
    auto& st = *state_;
    btVector3 lo, hi;
    if (st.isWheel) {
        auto& ws = PhysicsAccess::wheel(static_cast<const WheelCollider&>(*this));
        float r = static_cast<const WheelCollider&>(*this).radius;
        // A wheelCenter of exactly zero counts as not set, and the centre then comes from the
        // transform.
        Vector3 c = ws.wheelCenter.sqrMagnitude() > 0 ? ws.wheelCenter : transform().TransformPoint(
                                                                              static_cast<const WheelCollider&>(*this).center);
        return Bounds{c, {r, r, r}};
    }
    if (!st.shape) return Bounds{transform().position(), {}};
    if (st.object) {
        st.shape->getAabb(st.object->getWorldTransform(), lo, hi);
    } else {
        // The owner is the simulated body's object pose if there is one, else the transform of the
        // body or of this collider. localToBody is applied on top of it.
        Pose owner = st.body && PhysicsAccess::state(*st.body).simulated() ? objectPose(PhysicsAccess::state(*st.body))
                                                                          : Pose::of(st.body ? st.body->transform() : transform());
        Pose p = compose(owner, st.localToBody);
        // The offset lies in the shape's own axes, so it is turned into world axes before it is
        // added.
        p.position = p.position + p.rotation * st.offset;
        st.shape->getAabb(p.bt(), lo, hi);
    }
    // Bounds takes a centre and half extents: a low of 1 and a high of 5 give centre 3 and extent
    // 2.
    Vector3 a = fromBt(lo), b = fromBt(hi);
    return Bounds{(a + b) * 0.5f, (b - a) * 0.5f};
}

bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w) return false;
    w->syncIfDirty();
    PhysicsWorld::RayQuery q;
    q.origin = origin;
    q.direction = direction;
    q.maxDistance = maxDistance;
    q.only = this;
    return w->Raycast(q, hit);
}

// The version goes up with each call, even for an identical mesh; assigning the fields directly
// leaves it unchanged.
void MeshCollider::SetMesh(std::vector<Vector3> v, std::vector<int> tris) {
    vertices = std::move(v);
    triangles = std::move(tris);
    ++PhysicsAccess::state(*this).meshVersion;
}

void TerrainCollider::SetHeights(int resolution, Vector3 newSize, std::vector<float> samples) {
    heightmapResolution = resolution;
    size = newSize;
    heights = std::move(samples);
    ++PhysicsAccess::state(*this).meshVersion;
}

float TerrainCollider::SampleHeight(Vector3 worldPoint) const {
    int n = heightmapResolution;
    // Interpolation needs at least one cell, so two samples a side. The negated comparisons also
    // turn away NaN sizes, which a plain `<= 0` would let through.
    if (n < 2 || heights.size() != size_t(n) * size_t(n) || !(size.x > 0) || !(size.z > 0)) return 0;
    Vector3 local = transform().InverseTransformPoint(worldPoint);
    // Position in grid steps: with 5 samples over a size of 100, a local x of 30 gives 1.2, in
    // cell 1.
    float fx = local.x / size.x * float(n - 1), fz = local.z / size.z * float(n - 1);
    if (!(fx >= 0 && fz >= 0 && fx <= float(n - 1) && fz <= float(n - 1))) return 0;
    // The far edge belongs to the last cell, which keeps x0 + 1 in range: with n = 5, fx = 4 gives
    // x0 = 3 and tx = 1.
    int x0 = std::min(int(fx), n - 2), z0 = std::min(int(fz), n - 2);
    float tx = fx - float(x0), tz = fz - float(z0);
    auto at = [&](int x, int z) { return heights[size_t(z) * size_t(n) + size_t(x)]; };
    float h = (at(x0, z0) * (1 - tx) + at(x0 + 1, z0) * tx) * (1 - tz) + (at(x0, z0 + 1) * (1 - tx) + at(x0 + 1, z0 + 1) * tx) * tz;
    // Samples are fractions of size.y, and the result is measured from the terrain's own origin,
    // not as a world height.
    return h * size.y;
}

}  // namespace gorge
