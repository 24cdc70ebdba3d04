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

}  // namespace gorge::render
