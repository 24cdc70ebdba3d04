#pragma once
// Procedural meshes for the named primitives (see Mesh::primitive): built once, on the CPU.

#include <memory>
#include <string>

#include "platform/render.h"

namespace gorge::render {

// The mesh for a primitive name, or null for an unknown name.
std::shared_ptr<Mesh> buildPrimitive(const std::string& name);
// The mesh to draw for `mesh` when its round part shows `roundPixels` across (screen pixels, or
// shadow texels): a coarser copy of the shared sphere, cylinder or capsule when it is small,
// else `mesh` itself.
const std::shared_ptr<Mesh>& coarserVersion(const std::shared_ptr<Mesh>& mesh, float roundPixels);
// How wide a round primitive drawn with `model` is across its round axes (local x and z), metres.
float roundWidth(const Matrix4x4& model);
// A flat grid over heights[z * width + x]; normals from the neighbours; uv 0..1 over the grid.
std::shared_ptr<Mesh> buildHeightGrid(int width, int length, const std::vector<float>& heights, Vector2 cell);

// Appends a triangle (or the quad a b c d as two) facing along `hint`, by the game's
// clockwise-from-the-front rule: Cross(b - a, c - a) points out of the front. A zero-area
// triangle is left out: it shows nothing and still costs the rasteriser.
void AddTriangleFacing(Mesh& m, int a, int b, int c, Vector3 hint);
void AddQuadFacing(Mesh& m, int a, int b, int c, int d, Vector3 hint);

}  // namespace gorge::render
