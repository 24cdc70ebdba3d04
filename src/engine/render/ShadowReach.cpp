#include "engine/render/ShadowReach.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/RenderMath.h"

namespace gorge::render {

namespace {
Vector3 xyz(Vector4 v) { return {v.x, v.y, v.z}; }
float axis(Vector3 v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

// Keeps the part of a convex polygon with coordinate `k` on the inner side of `limit` (side +1:
// at most it, -1: at least it).
void clip(std::vector<Vector3>& poly, int k, float limit, float side) {
    std::vector<Vector3> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector3 a = poly[i], b = poly[(i + 1) % poly.size()];
        float da = (limit - axis(a, k)) * side, db = (limit - axis(b, k)) * side;
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    poly = std::move(out);
}
}  // namespace

PixelRect ShadowReach::Of(const Bounds& receiver, const Matrix4x4& movingVp, Vector4 casters,
                          const Matrix4x4& viewProj, const PixelRect& viewport) {
    const Vector3 columnLo{casters.x, casters.y, -1}, columnHi{casters.z, casters.w, 1};
    // The corners of the receiver's box and of the light's column where they meet: each face of
    // the box cut to the column, in the layer's clip space, and the column's corners inside the box.
    auto toClip = [&](Vector3 p) { return xyz(movingVp * Vector4{p.x, p.y, p.z, 1}); };
    const Matrix4x4 toWorld = movingVp.inverse();
    auto fromClip = [&](Vector3 c) { return xyz(toWorld * Vector4{c.x, c.y, c.z, 1}); };
    // Most receivers lie wholly to one side of the column.
    Vector3 cmin{1e30f, 1e30f, 1e30f}, cmax{-1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Vector3 c = toClip(boxCorner(receiver, i));
        cmin = Vector3::Min(cmin, c);
        cmax = Vector3::Max(cmax, c);
    }
    if (cmin.x > columnHi.x || cmin.y > columnHi.y || cmin.z > 1 || cmax.x < columnLo.x || cmax.y < columnLo.y ||
        cmax.z < -1)
        return {};
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    std::vector<Vector3> meet, poly;
    for (const auto& face : kFaces) {
        poly.clear();
        for (int i : face) poly.push_back(toClip(boxCorner(receiver, i)));
        for (int k = 0; k < 3 && !poly.empty(); ++k) {
            clip(poly, k, axis(columnHi, k), 1);
            if (!poly.empty()) clip(poly, k, axis(columnLo, k), -1);
        }
        for (Vector3 c : poly) meet.push_back(fromClip(c));
    }
    for (int i = 0; i < 8; ++i) {
        Vector3 w = fromClip({i & 1 ? columnHi.x : columnLo.x, i & 2 ? columnHi.y : columnLo.y, i & 4 ? 1.0f : -1.0f});
        if (receiver.Contains(w)) meet.push_back(w);
    }
    if (meet.empty()) return {};

    float px0 = 1e30f, py0 = 1e30f, px1 = -1e30f, py1 = -1e30f;
    for (Vector3 w : meet) {
        Vector4 c = viewProj * Vector4{w.x, w.y, w.z, 1};
        if (c.w <= 1e-4f) return viewport;
        float sx = viewport.x + (c.x / c.w * 0.5f + 0.5f) * viewport.width;
        float sy = viewport.y + (c.y / c.w * 0.5f + 0.5f) * viewport.height;
        px0 = std::min(px0, sx), px1 = std::max(px1, sx);
        py0 = std::min(py0, sy), py1 = std::max(py1, sy);
    }
    // A pixel of margin: a pixel whose centre is inside must be drawn by the rectangle.
    int x0 = std::max(viewport.x, static_cast<int>(std::floor(px0)) - 1);
    int y0 = std::max(viewport.y, static_cast<int>(std::floor(py0)) - 1);
    int x1 = std::min(viewport.x + viewport.width, static_cast<int>(std::ceil(px1)) + 1);
    int y1 = std::min(viewport.y + viewport.height, static_cast<int>(std::ceil(py1)) + 1);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool ShadowReach::WorthSplitting(const Bounds& receiver, const Matrix4x4& movingVp) {
    // Half the column's width.
    const float scale = orthoScale(movingVp);
    float half = scale > 0 ? 1 / scale : 1e30f;
    return receiver.extents.magnitude() > 4 * half;
}

PixelRect ShadowReach::Union(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

int ShadowReach::Outside(const PixelRect& v, const PixelRect& in, PixelRect bands[4]) {
    const int right = in.x + in.width, top = in.y + in.height;
    const PixelRect all[4] = {{v.x, v.y, v.width, in.y - v.y},
                              {v.x, top, v.width, v.y + v.height - top},
                              {v.x, in.y, in.x - v.x, in.height},
                              {right, in.y, v.x + v.width - right, in.height}};
    int n = 0;
    for (const PixelRect& r : all)
        if (!r.empty()) bands[n++] = r;
    return n;
}

}  // namespace gorge::render
