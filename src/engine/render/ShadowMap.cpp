#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderMath.h"

namespace gorge::render {

namespace {
// The still box around the near part of the view, in the light's frame: its centre (snapped to
// the step grid, so the box holds while the camera moves inside one step) and half its size.
struct StillBox {
    Vector3 centre;  // light frame
    float half = 1;
};

StillBox stillBox(const Light& light, Vector3 eye, Vector3 forward, int size) {
    float dist = std::max(5.0f, light.shadowDistance);
    float radius = dist * 0.55f;
    // A sphere whose centre lies anywhere in a step's cell still fits in the box.
    float texel = 2 * radius / static_cast<float>(std::max(1, size));
    float step = std::max(texel, std::round(radius * 0.25f / texel) * texel);
    StillBox b;
    b.half = radius + step * 0.75f;
    Vector3 local = Quaternion::Inverse(light.transform().rotation()) * (eye + forward * (dist * 0.45f));
    b.centre = {std::round(local.x / step) * step, std::round(local.y / step) * step, std::round(local.z / step) * step};
    return b;
}

Matrix4x4 boxViewProj(const Light& light, Vector3 centre, float halfX, float halfY, float depthHalf) {
    Quaternion rot = light.transform().rotation();
    Vector3 lightEye = rot * (centre - Vector3::forward() * (depthHalf * 3));
    return viewProjection(lightEye, rot, Matrix4x4::Ortho(-halfX, halfX, -halfY, halfY, 0.1f, depthHalf * 6));
}
}  // namespace

void ShadowMap::resize(int size) {
    still_.resize(size, true);
    // Fitted to a few metres, its texels are finer than the screen's pixels: one texel a lookup.
    moving_.resize(size > 0 ? std::max(256, size / 2) : 0, false);
}

Matrix4x4 ShadowMap::FitStill(const Light& light, Vector3 eye, Vector3 forward, int size) {
    StillBox b = stillBox(light, eye, forward, size);
    return boxViewProj(light, b.centre, b.half, b.half, b.half);
}

Matrix4x4 ShadowMap::FitMoving(const Light& light, const CasterQueue& casters, Vector3 eye, Vector3 forward,
                               int stillSize, int size) {
    StillBox still = stillBox(light, eye, forward, stillSize);
    Quaternion toLight = Quaternion::Inverse(light.transform().rotation());
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const DrawItem* item : casters.items) {
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 p = toLight * boxCorner(item->bounds, corner);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
    }
    if (casters.items.empty()) return boxViewProj(light, still.centre, 1, 1, still.half);
    // Half a metre of margin, the size in half-metre steps and the centre on whole texels: a bike
    // riding along keeps one box size and its shadow's edges do not crawl.
    float half = std::ceil((std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f + 0.5f) * 2) * 0.5f;
    half = std::min(half, still.half);
    float texel = 2 * half / static_cast<float>(std::max(1, size));
    Vector3 centre{std::round((lo.x + hi.x) * 0.5f / texel) * texel, std::round((lo.y + hi.y) * 0.5f / texel) * texel,
                   still.centre.z};
    return boxViewProj(light, centre, half, half, still.half);
}

namespace {
// Metres per texel of a square layer.
float texelOf(const Matrix4x4& vp, int size) {
    return 2 / (orthoScale(vp) * static_cast<float>(std::max(1, size)));
}
}  // namespace

bool ShadowMap::MovingNeedsFilter(const Matrix4x4& movingVp, int movingSize, const Matrix4x4& stillVp, int stillSize) {
    return texelOf(movingVp, movingSize) > texelOf(stillVp, stillSize) * 0.25f;
}

void ShadowMap::Update(const Light& light, Vector3 eye, Vector3 forward, const SceneView& view,
                       const CasterMotion& motion, GpuMeshCache& meshes, InstanceBuffer& instances, GlProgram& depth,
                       RenderStats& stats) {
    Matrix4x4 stillVp = FitStill(light, eye, forward, still_.size());
    Frustum box = Frustum::fromViewProjection(stillVp);
    // A post a few texels wide casts the same shadow with a few sides as with many.
    buildCasterQueue(view, box, casters_, [&](const DrawItem& i) { return !motion.isMoving(i); },
                     texelOf(stillVp, still_.size()));
    still_.Draw(stillVp, casters_, meshes, instances, depth, stats);
    auto moving = [&](const DrawItem& i) { return motion.isMoving(i); };
    buildCasterQueue(view, box, casters_, moving);
    Matrix4x4 movingVp = FitMoving(light, casters_, eye, forward, still_.size(), moving_.size());
    buildCasterQueue(view, box, casters_, moving, texelOf(movingVp, moving_.size()));
    hasMovingCasters_ = !casters_.items.empty();
    Vector4 reach{1e30f, 1e30f, -1e30f, -1e30f};
    for (const DrawItem* item : casters_.items)
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 p = boxCorner(item->bounds, corner);
            Vector4 c = movingVp * Vector4{p.x, p.y, p.z, 1};
            reach = {std::min(reach.x, c.x), std::min(reach.y, c.y), std::max(reach.z, c.x), std::max(reach.w, c.y)};
        }
    movingCasters_ = reach;
    moving_.setFiltered(MovingNeedsFilter(movingVp, moving_.size(), stillVp, still_.size()));
    moving_.Draw(movingVp, casters_, meshes, instances, depth, stats);
}

}  // namespace gorge::render
