/*
 * Keeps the cut tiles of each terrain mesh, recutting when its version changes; Collect drops
 * entries whose mesh has gone.
 */
#include "engine/render/TerrainTileCache.h"

namespace gorge::render {

const TileSet& TerrainTileCache::Get(const TerrainMesh& terrain) {
    std::shared_ptr<Mesh> mesh = terrain.mesh();
    if (!mesh) return none_;
    Entry& e = entries_[mesh.get()];
    // A new mesh can reuse a dead one's address, so the key alone does not prove identity.
    if (e.mesh.lock() != mesh || e.version != mesh->version()) {
        e.mesh = mesh;
        e.version = mesh->version();
        e.tiles = CutHeightGrid(*mesh, terrain.gridWidth(), terrain.gridLength(), kTileCells, kLevels);
    }
    return e.tiles;
}

void TerrainTileCache::Collect() {
    std::erase_if(entries_, [](const auto& entry) { return entry.second.mesh.expired(); });
}

}  // namespace gorge::render
