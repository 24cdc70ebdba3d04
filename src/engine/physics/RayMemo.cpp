#include "engine/physics/RayMemo.h"

#include <cstring>

namespace gorge {

namespace {
bool sameRay(const RayMemo::Key& a, const RayMemo::Key& b) {
    // Bit for bit: a ray that differs in the last digit is another ray.
    return std::memcmp(&a.origin, &b.origin, sizeof a.origin) == 0 &&
           std::memcmp(&a.direction, &b.direction, sizeof a.direction) == 0 &&
           std::memcmp(&a.maxDistance, &b.maxDistance, sizeof a.maxDistance) == 0 && a.mask == b.mask &&
           a.hitTriggers == b.hitTriggers;
}
}  // namespace

bool RayMemo::Find(const Key& key, uint64_t worldStamp, bool& found, RaycastHit& hit) const {
    for (const Entry& e : entries_) {
        if (e.stamp != worldStamp || !sameRay(e.key, key)) continue;
        if (e.found && !e.hit.collider) return false;  // destroyed since: cast again
        found = e.found;
        if (found) {
            hit = e.hit;
            hit.rigidbody = hit.collider->attachedRigidbody();  // the hierarchy may have changed
        }
        return true;
    }
    return false;
}

void RayMemo::Remember(const Key& key, uint64_t worldStamp, bool found, const RaycastHit& hit) {
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e.key = key;
    e.stamp = worldStamp;
    e.found = found;
    e.hit = found ? hit : RaycastHit{};
}

}  // namespace gorge
