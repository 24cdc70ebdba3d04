#include <cmath>

#include "engine/render/Primitives.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace gorge {

void TerrainMesh::setHeights(int width, int length, const std::vector<float>& heights, Vector2 cellSize) {
    if (width < 2 || length < 2 || heights.size() != static_cast<size_t>(width) * length || cellSize.x <= 0 ||
        cellSize.y <= 0) {
        Log::error("Render", Log::format("terrain '{}': a {}x{} grid needs {} heights and a positive cell size; got {}",
                                         name(), width, length, static_cast<long>(width) * length, heights.size()));
        return;
    }
    for (float h : heights)
        if (!std::isfinite(h)) {
            Log::error("Render", "terrain '" + name() + "': heights must be finite");
            return;
        }
    mesh_ = render::buildHeightGrid(width, length, heights, cellSize);
}

GORGE_COMPONENT(TerrainMesh) {
    t.field("color", &TerrainMesh::color);
    t.field("texture", &TerrainMesh::texture);
    t.field("tiling", &TerrainMesh::tiling);
}

}  // namespace gorge
