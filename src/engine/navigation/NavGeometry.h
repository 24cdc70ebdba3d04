#pragma once
// Triangles to bake a navigation mesh from, wound so that upward faces count as floors.

#include <vector>

#include "platform/math.h"

namespace gorge {

class NavMeshSurface;

struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices each

    // Adds a triangle, wound so that its face points along `outward`.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward);
    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

// The static, solid colliders of the loaded scenes on the surface's layers: boxes, triangle
// meshes and heightfields.
NavGeometry CollectStaticGeometry(const NavMeshSurface& surface);

}  // namespace gorge
