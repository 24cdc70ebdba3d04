#pragma once
// Whether a broadphase box query (btDbvtBroadphase::aabbTest, under contactTest and our waking of
// sleepers) would reach an object: the same overlap test on the same grown box the broadphase
// keeps for it. Asking this of the few objects that matter gives the query's answer for them
// without walking every static collider under the box.

#include <btBulletCollisionCommon.h>

namespace gorge {

inline btDbvtVolume broadphaseBounds(const btVector3& lo, const btVector3& hi) { return btDbvtVolume::FromMM(lo, hi); }

inline bool broadphaseReaches(const btCollisionObject& obj, const btDbvtVolume& bounds) {
    auto* proxy = static_cast<const btDbvtProxy*>(obj.getBroadphaseHandle());
    return proxy && proxy->leaf && Intersect(proxy->leaf->volume, bounds);
}

}  // namespace gorge
