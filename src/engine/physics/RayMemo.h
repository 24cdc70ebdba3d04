#pragma once
// The last few script rays and what they hit. Platforms that carry the bike each cast the same ray
// from it in the same step; while nothing that a ray can see has changed since (no step, sync,
// body pose, mass frame, collider or layer change: `worldStamp`), the same ray gets the same hit
// without walking the world again.

#include <array>
#include <cstdint>

#include "platform/physics.h"

namespace gorge {

class RayMemo {
public:
    struct Key {
        Vector3 origin, direction;
        float maxDistance;
        uint32_t mask;
        bool hitTriggers;
    };

    // True when this ray was cast at this stamp and its collider (if it hit one) is still there:
    // `found` and `hit` are what the cast gave then (its rigidbody looked up again).
    bool Find(const Key& key, uint64_t worldStamp, bool& found, RaycastHit& hit) const;
    void Remember(const Key& key, uint64_t worldStamp, bool found, const RaycastHit& hit);

private:
    struct Entry {
        Key key{};
        uint64_t stamp = 0;  // 0: empty
        bool found = false;
        RaycastHit hit;
    };
    // A handful covers the carry rays with the bike's own rays cast between them.
    std::array<Entry, 4> entries_;
    size_t next_ = 0;
};

}  // namespace gorge
