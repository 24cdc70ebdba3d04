#pragma once
// An axis-aligned box, shared by physics (collider bounds) and rendering (mesh bounds).

#include <cmath>

#include "platform/math.h"

namespace gorge {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size
    Vector3 size() const { return extents * 2; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
               std::fabs(p.z - center.z) <= extents.z;
    }
    // The box around this one after `m` (rotation and scale included).
    Bounds Transformed(const Matrix4x4& m) const;
};

}  // namespace gorge
