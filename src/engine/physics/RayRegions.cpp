#include "engine/physics/RayRegions.h"


namespace gorge {

namespace {

constexpr btScalar kPad = 6;            // metres around a ray's box that its region covers
constexpr btScalar kLongestCached = 8;  // metres: longer rays walk the whole tree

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

void RayRegions::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback) {
    auto onRay = [&](const btDbvtVolume& v) { return rayEnters(v, from, callback); };
    auto process = [&](const btDbvtNode* leaf) { callback.process(proxyOf(leaf)); };
    // Moving objects are few, and their tree changes every step: it is walked as Bullet does.
    walkTree(broadphase_.movingTree(), stack_, onRay, process);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const Region* region = (hi - lo).length() <= kLongestCached ? regionAround(lo, hi) : nullptr;
    if (!region) {
        walkTree(broadphase_.stillTree(), stack_, onRay, process);
        return;
    }
    for (const btDbvtNode* leaf : region->leaves)
        if (onRay(leaf->volume)) process(leaf);
}

// A region whose box holds the ray's, listed from the still tree as it is now.
const RayRegions::Region* RayRegions::regionAround(const btVector3& lo, const btVector3& hi) {
    uint64_t version = broadphase_.stillTreeVersion();
    btDbvtVolume rayBox = btDbvtVolume::FromMM(lo, hi);
    Region* pick = nullptr;
    for (Region& r : regions_) {
        if (r.version == version && r.box.Contain(rayBox)) {
            r.lastUse = ++uses_;
            return &r;
        }
        if (!pick || r.lastUse < pick->lastUse) pick = &r;
    }
    // Stale regions are listed again where their rays are, the least recently used goes.
    for (Region& r : regions_) {
        if (r.version != version && r.version != 0 && r.box.Contain(rayBox)) {
            pick = &r;
            break;
        }
    }
    btVector3 pad(kPad, kPad, kPad);
    pick->box = btDbvtVolume::FromMM(lo - pad, hi + pad);
    pick->version = version;
    pick->lastUse = ++uses_;
    pick->leaves.clear();
    walkTree(broadphase_.stillTree(), stack_, [&](const btDbvtVolume& v) { return Intersect(v, pick->box); },
             [&](const btDbvtNode* leaf) { pick->leaves.push_back(leaf); });
    return pick;
}

}  // namespace gorge
