#pragma once
// The tiles and blocks of each terrain's mesh, cut on first sight and again when the mesh changes;
// those of meshes that no longer exist are dropped.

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
    const TileSet& Get(const TerrainMesh& terrain);
    void Collect();

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        TileSet tiles;
    };
    // Node-based: an entry, and the tiles its items point to, stay where they are as others come and go.
    std::unordered_map<const Mesh*, Entry> entries_;
    TileSet none_;
};

}  // namespace gorge::render
