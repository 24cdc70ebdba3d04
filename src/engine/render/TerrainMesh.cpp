/*
 * Turns a grid of heights into a terrain mesh, and keeps each instance in the live component list
 * from construction to destruction. SetHeights checks all its input before it changes anything, so
 * a rejected call leaves the previous mesh and dimensions in place.
 */
#include <cmath>

#include "engine/core/LiveComponents.h"
#include "engine/render/Primitives.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace gorge {

TerrainMesh::TerrainMesh() { liveComponents<TerrainMesh>().Add(*this); }

TerrainMesh::~TerrainMesh() { liveComponents<TerrainMesh>().Remove(*this); }

void TerrainMesh::SetHeights(int width, int length, const std::vector<float>& heights, Vector2 cellSize) {
    // Widened before multiplying, so a large grid cannot overflow int; a 3x2 grid needs exactly 6
    // heights.
    if (width < 2 || length < 2 || heights.size() != static_cast<size_t>(width) * length || cellSize.x <= 0 ||
        cellSize.y <= 0) {
        Log::Error("Render", Log::Format("terrain '{}': a {}x{} grid needs {} heights and a positive cell size; got {}",
                                         name(), width, length, static_cast<long>(width) * length, heights.size()));
        return;
    }
    for (float h : heights)
        if (!std::isfinite(h)) {
            Log::Error("Render", "terrain '" + name() + "': heights must be finite");
            return;
        }
    mesh_ = render::buildHeightGrid(width, length, heights, cellSize);
    // Set together with the mesh, since tile cutting needs dimensions that match its vertex count.
    width_ = width;
    length_ = length;
}

GORGE_COMPONENT(TerrainMesh) {
    t.Field("color", &TerrainMesh::color);
    t.Field("texture", &TerrainMesh::texture);
    t.Field("tiling", &TerrainMesh::tiling);
}

}  // namespace gorge
