#pragma once
// Bullet's box-tree broadphase that counts the changes of its tree of still objects (the second
// of its two trees, where objects go once they stop moving), so that a list taken from that
// tree can tell whether it is still what a walk of the tree would find, in the same order.

#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace gorge {

class WatchedBroadphase : public btDbvtBroadphase {
public:
    // Changes whenever the still tree may have changed shape or order.
    uint64_t stillTreeVersion() const { return stillTreeVersion_; }
    const btDbvt& movingTree() const { return m_sets[0]; }
    const btDbvt& stillTree() const { return m_sets[1]; }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    static bool inStillTree(const btBroadphaseProxy* proxy) {
        return static_cast<const btDbvtProxy*>(proxy)->stage == STAGECOUNT;
    }
    uint64_t stillTreeVersion_ = 1;
};

}  // namespace gorge
