// Mesh, its bounds and the shared primitive meshes.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/Primitives.h"
#include "platform/log.h"

namespace gorge {

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // The centre is transformed as a point, while each new half-size sums the absolute matrix row
    // times the extents, so the box stays axis-aligned around the turned one. A unit cube turned
    // 45 degrees about y gets 0.707 in x and z.
    Vector3 c = m.MultiplyPoint(center);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::abs(m.at(r, 0)) * extents.x + std::abs(m.at(r, 1)) * extents.y + std::abs(m.at(r, 2)) * extents.z;
    return {c, e};
}

// Call after editing the mesh: the new version makes GpuMeshCache upload again.
void Mesh::MarkChanged() {
    ++version_;
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Leaves the version alone, so MarkChanged must follow, as in buildHeightGrid.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= vertices.size()) continue;
        // Area-weighted, so big faces dominate the shared vertices.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.normalized();
}

std::shared_ptr<Mesh> Mesh::Primitive(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto mesh = render::buildPrimitive(name);
    if (!mesh) {
        Log::Error("Render", "unknown primitive '" + name + "'; showing a box");
        // The recursion ends because buildPrimitive knows Box. Caching the box under the unknown
        // name keeps the error from repeating.
        mesh = Primitive("Box");
    }
    cache[name] = mesh;
    return mesh;
}

}  // namespace gorge
