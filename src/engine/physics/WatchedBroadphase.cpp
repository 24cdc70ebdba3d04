#include "engine/physics/WatchedBroadphase.h"

namespace gorge {

btBroadphaseProxy* WatchedBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    ++movingTreeVersion_;  // new objects start in the moving tree
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                         collisionFilterMask, dispatcher);
}

void WatchedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    ++(inStillTree(proxy) ? stillTreeVersion_ : movingTreeVersion_);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

// A still object that moves goes back to the moving tree; a moving one may be re-inserted.
void WatchedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    if (inStillTree(proxy)) ++stillTreeVersion_;
    ++movingTreeVersion_;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

// The pair pass re-balances the moving tree a little every time, the still tree for a while after
// objects joined it, and moves the objects that stood still long enough into it.
void WatchedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    ++movingTreeVersion_;
    if (m_fixedleft > 0 || m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) ++stillTreeVersion_;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void WatchedBroadphase::resetPool(btDispatcher* dispatcher) {
    ++movingTreeVersion_;
    ++stillTreeVersion_;
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace gorge
