#pragma once
// Procedural meshes for the named primitives (see Mesh::primitive): built once, on the CPU.

#include <memory>
#include <string>

#include "platform/render.h"

namespace gorge::render {

// The mesh for a primitive name, or null for an unknown name.
std::shared_ptr<Mesh> buildPrimitive(const std::string& name);
// The mesh to draw for `mesh` when it shows this many pixels across: a coarser copy of a round
// primitive when it is small on screen, else `mesh` itself.
const std::shared_ptr<Mesh>& coarserVersion(const std::shared_ptr<Mesh>& mesh, float pixelsAcross);
// A flat grid over heights[z * width + x]; normals from the neighbours; uv 0..1 over the grid.
std::shared_ptr<Mesh> buildHeightGrid(int width, int length, const std::vector<float>& heights, Vector2 cell);

}  // namespace gorge::render
