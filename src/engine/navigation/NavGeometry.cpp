/*
 * Gathers world-space triangles from static colliders into one flat vertex and index list.
 * CollectStaticGeometry picks the colliders and hands each to the helper for its shape; the helper
 * turns local corners into world points and passes them to AddTriangle with the side that should
 * face out. AddTriangle settles the winding, so the helpers need not order their corners.
 * Triangles don't share vertices: each brings its own three.
 */
#include "engine/navigation/NavGeometry.h"

#include "platform/navigation.h"
#include "platform/physics.h"

namespace gorge {

void NavGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    // Recast takes a face's normal as (b - a) x (c - a) and calls it a floor when that points up.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0) std::swap(b, c);
    // Must be read before the vertices grow. With 6 vertices stored, the new triangle gets indices
    // 6, 7 and 8.
    int base = vertexCount();
    for (Vector3 v : {a, b, c}) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

namespace {

void addBox(const BoxCollider& box, NavGeometry& out) {
    const Transform& t = box.transform();
    Vector3 h = box.size * 0.5f;
    auto corner = [&](float sx, float sy, float sz) {
        return t.TransformPoint(box.center + Vector3{h.x * sx, h.y * sy, h.z * sz});
    };
    // Each face: its outward axis and the two axes spanning it.
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        Vector3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        for (float s : {-1.0f, 1.0f}) {
            // For a = 0 and s = 1 the face is +x, and at(1, -1) is the corner (1, 1, -1) in
            // half-sizes.
            auto at = [&](float du, float dv) {
                Vector3 p = n * s + u * du + v * dv;
                return corner(p.x, p.y, p.z);
            };
            // Turned with the box, so it matches the world-space corners. Corners wind along +n,
            // so the s = -1 faces rely on the swap in AddTriangle.
            Vector3 outward = t.TransformDirection(n * s);
            out.AddTriangle(at(-1, -1), at(1, -1), at(1, 1), outward);
            out.AddTriangle(at(-1, -1), at(1, 1), at(-1, 1), outward);
        }
    }
}

void addMesh(const MeshCollider& mesh, NavGeometry& out) {
    const Transform& t = mesh.transform();
    const auto& tri = mesh.triangles;
    // One or two leftover indices at the end are ignored; an index outside the vertices makes at()
    // throw.
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        auto vertex = [&](int k) { return t.TransformPoint(mesh.vertices.at(static_cast<size_t>(k))); };
        Vector3 a = vertex(tri[i]), b = vertex(tri[i + 1]), c = vertex(tri[i + 2]);
        // Meshes wind either way; a road or a floor is what matters, so face everything up.
        out.AddTriangle(a, b, c, {0, 1, 0});
    }
}

void addHeightfield(const TerrainCollider& terrain, NavGeometry& out) {
    int n = terrain.heightmapResolution;
    // Two samples a side are the least that form a cell, and they keep n - 1 from being zero
    // below.
    if (n < 2 || terrain.heights.size() != size_t(n) * size_t(n)) return;
    const Transform& t = terrain.transform();
    Vector3 size = terrain.size;
    // Samples run along x first, then z. With n = 3 and size.x = 100, x = 1 lies at 50.
    auto at = [&](int x, int z) {
        float h = terrain.heights[size_t(z) * size_t(n) + size_t(x)] * size.y;
        return t.TransformPoint({float(x) * size.x / float(n - 1), h, float(z) * size.z / float(n - 1)});
    };
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            out.AddTriangle(at(x, z), at(x + 1, z), at(x + 1, z + 1), {0, 1, 0});
            out.AddTriangle(at(x, z), at(x + 1, z + 1), at(x, z + 1), {0, 1, 0});
        }
}

}  // namespace

NavGeometry CollectStaticGeometry(const NavMeshSurface& surface) {
    NavGeometry out;
    for (const Ref<Collider>& ref : GameObject::FindObjectsOfType<Collider>()) {
        const Collider& c = *ref;
        // A collider with a rigidbody may move, and baked triangles would not follow it.
        if (!c.enabled() || c.isTrigger || c.attachedRigidbody().valid()) continue;
        if (!surface.layerMask.Contains(c.gameObject().layer())) continue;
        if (auto* box = dynamic_cast<const BoxCollider*>(&c)) addBox(*box, out);
        else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) addMesh(*mesh, out);
        else if (auto* field = dynamic_cast<const TerrainCollider*>(&c)) addHeightfield(*field, out);
    }
    return out;
}

}  // namespace gorge
