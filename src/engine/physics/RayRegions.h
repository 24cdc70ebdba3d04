#pragma once
// Short rays through the broadphase without walking its whole trees.
//
// Bullet builds its tree of still objects one insertion at a time and leaves it deep, so that
// even a one-metre ray visits most of its nodes. Rays come in bunches from one place (a bike's
// wheels, its wheel visuals, its dust), so the leaves of a tree that touch a box around that place
// are listed once, in the order a walk of the tree meets them, and the rays test only those. A
// list is kept while its tree keeps its shape (WatchedBroadphase counts the changes): for the
// still tree that is many steps, for the moving tree the rays of one phase of a step. So a ray
// meets the same objects in the same order as Bullet's walk, and ties between equally near hits
// go the same way.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/WatchedBroadphase.h"

namespace gorge {

// Sets up the ray a broadphase callback carries (inverse direction, signs, length) as
// btCollisionWorld::rayTest does.
inline void aimBroadphaseRay(btBroadphaseRayCallback& ray, const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
        ray.m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
        ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0;
    }
    ray.m_lambda_max = dir.dot(to - from);
}

class RayRegions {
public:
    explicit RayRegions(WatchedBroadphase& broadphase) : broadphase_(broadphase) {}

    // Calls `callback.process` for every proxy whose box the ray enters, in the order of
    // btDbvtBroadphase::rayTest; the callback's inverse direction, signs and length must be set.
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback);

private:
    struct Region {
        btDbvtVolume box;
        uint64_t version = 0;  // of the tree when the leaves were listed; 0: unused
        uint64_t lastUse = 0;
        std::vector<const btDbvtNode*> leaves;
    };
    // A few places cast rays at once; each tree keeps its own regions.
    struct Regions {
        std::array<Region, 4> slots;
        uint64_t uses = 0;
    };
    const Region* regionAround(Regions& regions, const btDbvt& tree, uint64_t version, btScalar pad,
                               const btVector3& lo, const btVector3& hi);
    void rayTestTree(Regions& regions, const btDbvt& tree, uint64_t version, btScalar pad, const btVector3& from,
                     const btVector3& to, btBroadphaseRayCallback& callback);

    WatchedBroadphase& broadphase_;
    Regions moving_, still_;
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace gorge
