/*
 * Builds the matrices and planes that decide what an eye sees. Matrices multiply column vectors,
 * so the rightmost factor applies first: world to eye, z flip, projection.
 */
#include "engine/render/RenderMath.h"

#include <cmath>

namespace gorge::render {

Vector3 boxCorner(const Bounds& b, int i) {
    const Vector3 e = b.extents;
    return b.center + Vector3{i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z};
}

// Rotation and the z flip keep the row's length, so a box 40 wide gives 1/20 = 0.05 at any turn.
float orthoScale(const Matrix4x4& vp) {
    return std::sqrt(vp.m[0] * vp.m[0] + vp.m[4] * vp.m[4] + vp.m[8] * vp.m[8]);
}

Matrix4x4 viewProjection(Vector3 position, Quaternion rotation, const Matrix4x4& projection) {
    Matrix4x4 flipZ;
    flipZ.at(2, 2) = -1;
    return projection * flipZ * Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
}

// Clip space keeps -w <= x <= w, so row 3 plus or minus row 0 gives the two x planes; y and z
// likewise.
Frustum Frustum::fromViewProjection(const Matrix4x4& m) {
    auto row = [&](int r) { return Vector4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vector4 a, Vector4 b, float s) { return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w}; };
    Frustum f;
    f.planes[0] = add(r3, r0, 1);
    f.planes[1] = add(r3, r0, -1);
    f.planes[2] = add(r3, r1, 1);
    f.planes[3] = add(r3, r1, -1);
    f.planes[4] = add(r3, r2, 1);
    f.planes[5] = add(r3, r2, -1);
    return f;
}

// `r` is the box's reach along the plane normal; both scale with it, so planes need no
// normalising. A box outside near a frustum corner may still pass.
bool Frustum::intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
        float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        float r = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
        if (d + r < 0) return false;
    }
    return true;
}

}  // namespace gorge::render
