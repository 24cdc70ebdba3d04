/*
 * Stores a square grid of heights, row by row along z, with its world size. Each accepted change
 * raises the version, which is how Terrain::Flush notices it; refused input is logged and leaves
 * the data as it was.
 */
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/terrain.h"

namespace gorge {

void TerrainData::setHeightmapResolution(int samples) {
    if (samples < 1 || samples > kMaxResolution) {
        Log::Error("Terrain", Log::Format("height-map resolution {} refused: it must be 1..{}", samples, kMaxResolution));
        return;
    }
    // Rounds up to a size whose cell count doubles at each step: 65 samples are 64 cells, so the
    // next size is 129. All heights are then reset to zero, so the resolution must be set before
    // the heights.
    int n = kMinResolution;
    while (n < samples) n = (n - 1) * 2 + 1;
    resolution_ = n;
    heights_.assign(static_cast<size_t>(n) * n, 0.0f);
    ++version_;
}

void TerrainData::setSize(Vector3 worldSize) {
    // The negated comparisons also refuse NaN, which fails every comparison.
    if (!(worldSize.x > 0) || !(worldSize.z > 0) || !(worldSize.y >= 0) || !std::isfinite(worldSize.x) ||
        !std::isfinite(worldSize.y) || !std::isfinite(worldSize.z)) {
        Log::Error("Terrain", Log::Format("terrain size ({}, {}, {}) refused: x and z must be above 0 and the height "
                                          "range at least 0",
                                          worldSize.x, worldSize.y, worldSize.z));
        return;
    }
    size_ = worldSize;
    ++version_;
}

void TerrainData::SetHeights(int xBase, int zBase, const HeightGrid& block) {
    if (block.values.size() != static_cast<size_t>(block.rows) * std::max(block.columns, 0)) {
        Log::Error("Terrain", "a height block must hold rows x columns values");
        return;
    }
    int n = resolution_;
    bool clipped = false;
    for (int r = 0; r < block.rows; ++r) {
        int z = zBase + r;
        for (int c = 0; c < block.columns; ++c) {
            int x = xBase + c;
            float h = block.values[static_cast<size_t>(r) * block.columns + c];
            // Only the bad samples are dropped: four columns starting at n - 2 write two and lose
            // two.
            if (x < 0 || z < 0 || x >= n || z >= n || !std::isfinite(h)) {
                clipped = true;
                continue;
            }
            heights_[static_cast<size_t>(z) * n + x] = h;
        }
    }
    if (clipped)
        Log::Warn("Terrain", Log::Format("heights outside the {}x{} grid (or not finite) were dropped", n, n));
    ++version_;
}

float TerrainData::GetHeight(int x, int z) const {
    int n = resolution_;
    if (x < 0 || z < 0 || x >= n || z >= n) return 0;
    return heights_[static_cast<size_t>(z) * n + x];
}

}  // namespace gorge
