/*
 * Casts one segment through the world. walkRay wraps the caller's result in a Walk, the regions
 * feed it broadphase proxies, and process takes each accepted object apart into its shapes. Boxes
 * then go to the exact slab test in rayEntersBox, other shapes to Bullet's single-object test. The
 * caller's result is the state they share: its closest hit fraction cuts off farther hits on
 * shapes tested later.
 */
#include "engine/physics/RayWalk.h"

#include <algorithm>

#include "engine/physics/RayRegions.h"

namespace gorge {

namespace {

// A compound child's hits go on with the child's index, so that the collider can be found.
struct ChildHits : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback& parent;
    int child;
    ChildHits(btCollisionWorld::RayResultCallback& p, int i) : parent(p), child(i) {
        // Starting from the parent's fraction lets Bullet drop hits on this child that lie beyond
        // one already reported.
        m_closestHitFraction = parent.m_closestHitFraction;
        m_flags = parent.m_flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return parent.needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info{-1, child};
        // This replaces shape info that Bullet attached, such as a triangle index inside a mesh
        // child. It points to a local, so the parent may read it only during the call below.
        r.m_localShapeInfo = &info;
        // The parent decides the new limit; copying it back keeps the rest of this child's test in
        // step with it.
        m_closestHitFraction = parent.addSingleResult(r, normalInWorldSpace);
        return m_closestHitFraction;
    }
};

struct Walk : btBroadphaseRayCallback {
    btVector3 from, to;
    btTransform fromT, toT;
    btCollisionWorld::RayResultCallback& result;

    Walk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
        : from(f), to(t), fromT(btMatrix3x3::getIdentity(), f), toT(btMatrix3x3::getIdentity(), t), result(r) {
        aimBroadphaseRay(*this, from, to);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // At fraction 0 no later object can be nearer.
        if (result.m_closestHitFraction == 0) return false;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& frame = obj->getWorldTransform();
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            // Only one level is unrolled. A child that is itself a compound goes to Bullet whole,
            // and its hits carry the outer index.
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                part(obj, compound->getChildShape(i), frame * compound->getChildTransform(i), i);
        } else {
            part(obj, shape, frame, -1);
        }
        return true;
    }

    void part(btCollisionObject* obj, const btCollisionShape* shape, const btTransform& frame, int child) {
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar fraction;
            btVector3 normal;
            btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            // With >=, a box at exactly the same fraction as an earlier hit is dropped, so the
            // first one met wins the tie.
            if (!rayEntersBox(from, to, frame, half, fraction, normal) || fraction >= result.m_closestHitFraction)
                return;
            btCollisionWorld::LocalShapeInfo info{-1, child};
            btCollisionWorld::LocalRayResult hit(obj, child >= 0 ? &info : nullptr, normal, fraction);
            result.addSingleResult(hit, true);
        } else if (child >= 0) {
            ChildHits hits(result, child);
            btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, frame, hits);
        } else {
            btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, frame, result);
        }
    }
};

}  // namespace

// The outputs are written only on success. Example: a box at the origin with half extents 1 and a
// segment from y = 3 to y = -1 give a.y = 3 and d.y = -4, so the slab spans 0.5 to 1. The fraction
// is 0.5 (y = 1) and the normal is +y.
bool rayEntersBox(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& halfExtents,
                  btScalar& fraction, btVector3& normal) {
    // Slab test in the box's own frame.
    btVector3 a = box.invXform(from), d = box.invXform(to) - a;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this pair of faces would divide by zero. It misses if it runs
        // outside them, otherwise this axis sets no limit.
        if (d[i] == 0) {
            if (btFabs(a[i]) > halfExtents[i]) return false;
            continue;
        }
        btScalar t0 = (-halfExtents[i] - a[i]) / d[i], t1 = (halfExtents[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    // No axis means a segment of zero length; enter <= 0 is a start inside, on or past the box,
    // and enter > 1 a box beyond the end.
    if (axis < 0 || enter <= 0 || enter > 1) return false;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    normal = box.getBasis() * n;
    fraction = enter;
    return true;
}

void walkRay(RayRegions& regions, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& result) {
    Walk walk(from, to, result);
    regions.rayTest(from, to, walk);
}

}  // namespace gorge
