#include "engine/physics/RayRegions.h"

namespace gorge {

namespace {

// Metres around a ray's box that its region covers: the still tree's lists last while the bike
// rides through them, the moving tree's only for the rays of one phase of a step.
constexpr btScalar kStillPad = 6;
constexpr btScalar kMovingPad = 2;
constexpr btScalar kLongestCached = 8;  // metres: longer rays walk the whole trees

// The ray test of btDbvt::rayTestInternal on one node's box.
bool rayEnters(const btDbvtVolume& volume, const btVector3& from, const btBroadphaseRayCallback& ray) {
    btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
    btScalar tmin = 1;
    return btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0, ray.m_lambda_max);
}

// Depth first as btDbvt::rayTestInternal goes (the second child's subtree first), visiting the
// leaves whose boxes `enters` accepts, with every ancestor's.
template <class Enters, class Visit>
void walkTree(const btDbvt& tree, std::vector<const btDbvtNode*>& stack, Enters enters, Visit visit) {
    if (!tree.m_root) return;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!enters(node->volume)) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            visit(node);
        }
    }
}

btBroadphaseProxy* proxyOf(const btDbvtNode* leaf) { return static_cast<btBroadphaseProxy*>(leaf->data); }

}  // namespace

// Bullet's order: the moving tree, then the still tree.
void RayRegions::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback) {
    rayTestTree(moving_, broadphase_.movingTree(), broadphase_.movingTreeVersion(), kMovingPad, from, to, callback);
    rayTestTree(still_, broadphase_.stillTree(), broadphase_.stillTreeVersion(), kStillPad, from, to, callback);
}

void RayRegions::rayTestTree(Regions& regions, const btDbvt& tree, uint64_t version, btScalar pad,
                             const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback) {
    auto onRay = [&](const btDbvtVolume& v) { return rayEnters(v, from, callback); };
    auto process = [&](const btDbvtNode* leaf) { callback.process(proxyOf(leaf)); };
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const Region* region = (hi - lo).length() <= kLongestCached ? regionAround(regions, tree, version, pad, lo, hi) : nullptr;
    if (!region) {
        walkTree(tree, stack_, onRay, process);
        return;
    }
    for (const btDbvtNode* leaf : region->leaves)
        if (onRay(leaf->volume)) process(leaf);
}

// A region whose box holds the ray's, listed from the tree as it is now.
const RayRegions::Region* RayRegions::regionAround(Regions& regions, const btDbvt& tree, uint64_t version,
                                                   btScalar pad, const btVector3& lo, const btVector3& hi) {
    btDbvtVolume rayBox = btDbvtVolume::FromMM(lo, hi);
    Region* pick = nullptr;
    for (Region& r : regions.slots) {
        if (r.version == version && r.box.Contain(rayBox)) {
            r.lastUse = ++regions.uses;
            return &r;
        }
        if (!pick || r.lastUse < pick->lastUse) pick = &r;
    }
    // A stale region where the ray is goes first, so that the others stay; else the least used.
    for (Region& r : regions.slots) {
        if (r.version != version && r.version != 0 && r.box.Contain(rayBox)) {
            pick = &r;
            break;
        }
    }
    btVector3 margin(pad, pad, pad);
    pick->box = btDbvtVolume::FromMM(lo - margin, hi + margin);
    pick->version = version;
    pick->lastUse = ++regions.uses;
    pick->leaves.clear();
    walkTree(tree, stack_, [&](const btDbvtVolume& v) { return Intersect(v, pick->box); },
             [&](const btDbvtNode* leaf) { pick->leaves.push_back(leaf); });
    return pick;
}

}  // namespace gorge
