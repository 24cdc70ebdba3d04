#pragma once
// Bullet's box-tree broadphase that counts the changes of its two trees (the moving objects', and
// the still objects' where objects go once they stop moving), so that a list of leaves taken from
// a tree can tell whether it is still what a walk of that tree would find, in the same order.

#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace gorge {

class WatchedBroadphase : public btDbvtBroadphase {
public:
    // Each changes whenever its tree may have changed shape or order.
    uint64_t movingTreeVersion() const { return movingTreeVersion_; }
    uint64_t stillTreeVersion() const { return stillTreeVersion_; }
    const btDbvt& movingTree() const { return m_sets[0]; }
    const btDbvt& stillTree() const { return m_sets[1]; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

private:
    static bool inStillTree(const btBroadphaseProxy* proxy) {
        return static_cast<const btDbvtProxy*>(proxy)->stage == STAGECOUNT;
    }
    uint64_t movingTreeVersion_ = 1;
    uint64_t stillTreeVersion_ = 1;
};

}  // namespace gorge
