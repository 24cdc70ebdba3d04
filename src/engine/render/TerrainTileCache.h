#pragma once
// The tiles of each terrain's mesh, cut on first sight and again when the mesh changes; tiles of
// meshes that no longer exist are dropped.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/TerrainTiles.h"

namespace gorge::render {

class TerrainTileCache {
public:
    // Cells along a tile's side, and levels of detail a tile has.
    static constexpr int kTileCells = 32;
    static constexpr int kLevels = 5;

    // Empty when the terrain has no mesh.
    const std::vector<TerrainTile>& Get(const TerrainMesh& terrain);
    void Collect();

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        std::vector<TerrainTile> tiles;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<TerrainTile> none_;
};

}  // namespace gorge::render
