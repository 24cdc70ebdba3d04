// Ray casts: the closest hit or all hits, with layer masks, triggers on or off, back faces and
// colliders that contain the origin left out.

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/EngineAccess.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayWalk.h"

namespace gorge {

namespace {

constexpr float kFarAway = 1e5f;  // metres: an infinite ray is cut here

// Index of the compound child that was hit, or -1 when the object is no compound or the info names
// no child. Bullet reports a compound child with shape part -1 and the child's index in the
// triangle field; a mesh inside a compound keeps its own part and triangle, which must not be read
// as a child index.
int childOf(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || obj->getCollisionShape()->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return -1;
    return info->m_shapePart == -1 ? info->m_triangleIndex : -1;
}

// Decides, per collision object and then per hit, whether a query may see it.
struct Filter {
    // Held by reference, so the query must outlive the callback that holds this filter.
    const PhysicsWorld::RayQuery& q;

    // First stage, before any shape is tested: works from the object's tag alone, and untagged
    // objects stay invisible to rays.
    bool object(const btCollisionObject* obj) const {
        if (obj == q.ignore) return false;
        auto* tag = static_cast<const ObjectTag*>(obj->getUserPointer());
        if (!tag) return false;
        if (tag->kind == ObjectTag::WheelSensor) return false;
        if (tag->kind == ObjectTag::Trigger && !q.hitTriggers) return false;
        // A body's triggers are collision objects of their own, so comparing with `ignore` above
        // misses them; they are matched through the body they belong to.
        if (tag->kind == ObjectTag::Trigger && q.ignore && tag->body &&
            PhysicsAccess::state(*tag->body).body.get() == q.ignore)
            return false;
        return true;
    }
    // Second stage, per hit: the collider the hit stands for, or null to drop the hit.
    Collider* accept(const btCollisionWorld::LocalRayResult& r) const {
        // The limit is a share of the ray's length: 0.1 mm on a 100 m ray.
        if (r.m_hitFraction <= 1e-6f) return nullptr;  // the origin is inside this collider
        Collider* c = PhysicsWorld::colliderOf(r.m_collisionObject, childOf(r.m_collisionObject, r.m_localShapeInfo));
        if (!c || !c->alive()) return nullptr;
        if (q.only && c != q.only) return nullptr;
        // The shift binds before the &: mask 4 (binary 100) passes layer 2 only. A query for one
        // collider skips the layer test.
        if (!q.only && !(q.mask >> c->gameObject().layer() & 1u)) return nullptr;
        return c;
    }
};

struct ClosestCallback : btCollisionWorld::ClosestRayResultCallback {
    Filter filter;
    Collider* collider = nullptr;
    ClosestCallback(const btVector3& from, const btVector3& to, const PhysicsWorld::RayQuery& q)
        : ClosestRayResultCallback(from, to), filter{q} {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    // Replaces Bullet's own group and mask test, so collision filter groups don't hide anything
    // from a ray.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.accept(r);
        // Handing back the current closest fraction keeps the ray's reach, so a rejected collider
        // doesn't hide what lies behind it.
        if (!c) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct AllCallback : btCollisionWorld::RayResultCallback {
    Filter filter;
    btVector3 from, to;
    std::vector<std::pair<float, RaycastHit>> hits;
    AllCallback(const btVector3& f, const btVector3& t, const PhysicsWorld::RayQuery& q) : filter{q}, from(f), to(t) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.accept(r);
        // Returning 1 here and below never shortens the ray, so hits beyond this one are still
        // reported.
        if (!c) return 1;
        // A normal is a direction, so only the object's rotation is applied, not its position.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.point = fromBt(from.lerp(to, r.m_hitFraction));
        hit.normal = fromBt(n.normalized());
        hit.collider = Ref<Collider>(c);
        hit.rigidbody = c->attachedRigidbody();
        // The distance is still unset here; raycastAll fills it in from the fraction, as it knows
        // the ray's length.
        hits.emplace_back(float(r.m_hitFraction), hit);
        return 1;
    }
};

// Turns a query into end points, or returns false when there is nothing to cast. An infinite
// maxDistance gives a length of 1e5, which keeps the end point finite.
bool prepare(const PhysicsWorld::RayQuery& q, btVector3& from, btVector3& to, float& length) {
    Vector3 dir = q.direction.normalized();
    // Written as !(x >= 0) so that a NaN distance is refused along with negative ones.
    if (!q.origin.isFinite() || dir.sqrMagnitude() == 0 || !(q.maxDistance >= 0)) return false;
    length = std::min(q.maxDistance, kFarAway);
    from = toBt(q.origin);
    to = toBt(q.origin + dir * length);
    return length > 0;
}

}  // namespace

// On a miss `hit` is left as the caller passed it.
bool PhysicsWorld::Raycast(const RayQuery& q, RaycastHit& hit) {
    btVector3 from, to;
    float length = 0;
    if (!prepare(q, from, to, length)) return false;
    ClosestCallback cb(from, to, q);
    walkRay(*rays_, from, to, cb);
    if (!cb.hasHit() || !cb.collider) return false;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
    // The direction was normalised, so fraction times length is metres: 0.25 of a 40 m ray is 10
    // m.
    hit.distance = float(cb.m_closestHitFraction) * length;
    hit.collider = Ref<Collider>(cb.collider);
    hit.rigidbody = cb.collider->attachedRigidbody();
    return true;
}

uint64_t PhysicsWorld::rayStamp() {
    // The filter reads the hit object's layer as it is now.
    uint64_t layers = EngineAccess::layerChanges();
    // Layer changes are counted outside this world, so they are folded into its own counter here,
    // before the stamp is compared with remembered ones.
    if (layers != seenLayerChanges_) {
        seenLayerChanges_ = layers;
        touched();
    }
    return mutations_;
}

bool PhysicsWorld::RaycastRemembered(const RayQuery& q, RaycastHit& hit) {
    // The memo's key holds neither of these, so such a query could be given another one's hit.
    if (q.ignore || q.only) return Raycast(q, hit);
    RayMemo::Key key{q.origin, q.direction, q.maxDistance, q.mask, q.hitTriggers};
    uint64_t stamp = rayStamp();
    bool found = false;
    // Find's result says whether the ray was remembered, `found` whether it hit; misses are
    // remembered too.
    if (scriptRays_.Find(key, stamp, found, hit)) return found;
    found = Raycast(q, hit);
    scriptRays_.Remember(key, stamp, found, hit);
    return found;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const RayQuery& q) {
    btVector3 from, to;
    float length = 0;
    std::vector<RaycastHit> out;
    if (!prepare(q, from, to, length)) return out;
    AllCallback cb(from, to, q);
    walkRay(*rays_, from, to, cb);
    // Hits arrive in the order the walk meets them; sorting puts the nearest first, with equal
    // fractions in no fixed order.
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [fraction, hit] : cb.hits) {
        hit.distance = fraction * length;
        out.push_back(hit);
    }
    return out;
}

}  // namespace gorge
