#pragma once
// Short rays through the broadphase without walking its whole tree of still objects.
//
// Bullet builds that tree one insertion at a time and leaves it deep, so that even a one-metre
// ray visits most of its nodes. Rays come in bunches from one place (a bike's wheels, its wheel
// visuals, its dust), so the leaves of the still tree that touch a box around that place are
// listed once, in the order a walk of the tree meets them, and the rays test only those. The list
// is kept while the tree keeps its shape (WatchedBroadphase counts its changes), so a ray meets
// the same objects in the same order as a walk of the whole tree, and ties between equally near
// hits go the same way.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/WatchedBroadphase.h"

namespace gorge {

class RayRegions {
public:
    explicit RayRegions(WatchedBroadphase& broadphase) : broadphase_(broadphase) {}

    // Calls `callback.process` for every proxy whose box the ray enters, in the order of
    // btDbvtBroadphase::rayTest; the callback's inverse direction, signs and length must be set.
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback);

private:
    struct Region {
        btDbvtVolume box;
        uint64_t version = 0;  // of the still tree when the leaves were listed; 0: unused
        uint64_t lastUse = 0;
        std::vector<const btDbvtNode*> leaves;
    };
    const Region* regionAround(const btVector3& lo, const btVector3& hi);

    WatchedBroadphase& broadphase_;
    std::array<Region, 4> regions_;  // a few places that cast rays at once
    uint64_t uses_ = 0;
    std::vector<const btDbvtNode*> stack_;
};

}  // namespace gorge
