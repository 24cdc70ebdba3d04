#pragma once
// A big height-grid mesh cut into square tiles, so that a camera draws, and a shadow layer casts,
// only the tiles it sees, and far tiles as coarser copies. A software rasteriser does every
// vertex of a mesh it is given, seen or not, so one whole terrain costs its full grid each pass.
//
// Every tile takes its vertices, normals, uvs and colours from the whole mesh (the slope paint
// included); a coarser level keeps every other sample of the one before, and both sides of any
// wall (a cell far steeper than it is wide), so that a wall stays exact and does not hold its tile
// at full detail. A skirt hangs from each tile's border, facing out, so neighbours at different
// levels show no gap where they meet; inside a block drawn whole, only where two neighbours'
// border samples differ.

#include <memory>
#include <vector>

#include "platform/render.h"

namespace gorge::render {

struct TileLevel {
    std::shared_ptr<Mesh> mesh;
    float error = 0;       // metres: the most its surface strays from the grid's samples
    float shadeError = 0;  // the most its colour, or the light on it, strays (0..1 a channel)
    float cellSpan = 0;    // metres: its widest cell, along x or z
};

// A tile, or a block of neighbouring tiles drawn as one mesh when all of it is far: a software
// rasteriser pays for every draw, and a far tile is a few triangles.
struct TerrainTile {
    Bounds bounds;                  // mesh space; holds every level with its skirt
    std::vector<TileLevel> levels;  // finest first: a tile's own samples; a block's first level is coarser
    const TerrainTile* block = nullptr;  // the block this one is part of, if any
    bool isBlock = false;
};

// A grid's tiles, then the blocks of 2 x 2 tiles, of 2 x 2 of those, and so on, while a block's
// coarser levels are still few triangles. `block` points into `blocks`: move a set, never copy it.
struct TileSet {
    std::vector<TerrainTile> tiles;
    std::vector<TerrainTile> blocks;

    TileSet() = default;
    TileSet(TileSet&&) = default;
    TileSet& operator=(TileSet&&) = default;
    TileSet(const TileSet&) = delete;
    TileSet& operator=(const TileSet&) = delete;
};

// Tiles of up to `tileCells` x `tileCells` cells over `grid`, a mesh of width x length samples laid
// out as buildHeightGrid lays them (row z, sample x at z * width + x, two triangles a cell), with
// up to `levelCount` levels each, and their blocks. A mesh that is not such a grid gives no tiles.
TileSet CutHeightGrid(const Mesh& grid, int width, int length, int tileCells, int levelCount);

// The coarsest level that stays within three pixels of the grid's samples and, unless it shades the same
// as the grid, whose cells stay small on screen; a metre at `distance` shows
// `pixelsPerMetre / distance` pixels.
size_t PickLevel(const TerrainTile& tile, float distance, float pixelsPerMetre);

// Whether a block at `distance` (to its nearest point) is drawn whole: its first level already
// keeps PickLevel's limits there. Each of its tiles, farther and straying no more, would have been
// drawn at least as coarse on its own.
bool DrawsWhole(const TerrainTile& block, float distance, float pixelsPerMetre);

// The coarsest level that lies on the grid's samples (level ground, where the plain coarse cells
// are exact): what a shadow layer draws, since depth needs no shading and a level off the ground
// would shadow the ground drawn at another.
size_t ExactLevel(const TerrainTile& tile);

}  // namespace gorge::render
