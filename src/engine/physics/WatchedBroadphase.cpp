#include "engine/physics/WatchedBroadphase.h"

namespace gorge {

void WatchedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (inStillTree(proxy)) ++stillTreeVersion_;
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

// A still object that moves goes back to the moving tree.
void WatchedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    if (inStillTree(proxy)) ++stillTreeVersion_;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

// The pair pass re-balances the still tree for a while after objects joined it, and moves the
// objects that stood still long enough into it.
void WatchedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (m_fixedleft > 0 || m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) ++stillTreeVersion_;
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void WatchedBroadphase::resetPool(btDispatcher* dispatcher) {
    ++stillTreeVersion_;
    btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace gorge
