/*
 * Fills the Terrain on the same object with generated heights, once at start-up. Start draws the
 * noise origins before anything is sampled, GenerateTerrain checks the settings and sizes the
 * data, and GenerateHeights blends the two noise layers and flattens the starting rows.
 */
#include "level/TerrainNoise.h"

#include "platform/log.h"
#include "platform/math.h"
#include "platform/random.h"

namespace gorge {

void TerrainNoise::Start() {
    // These draws replace whatever offsets the scene has set.
    offsetX = Random::Range(0, 9999);
    offsetY = Random::Range(0, 9999);
    offsetX2 = Random::Range(0, 9999);
    offsetY2 = Random::Range(0, 9999);
    Ref<Terrain> terrain = GetComponent<Terrain>();
    if (!terrain) {
        Log::Error("TerrainNoise", "'" + name() + "' has no Terrain to fill");
        return;
    }
    terrain->setTerrainData(GenerateTerrain(terrain->terrainData()));
}

std::shared_ptr<TerrainData> TerrainNoise::GenerateTerrain(std::shared_ptr<TerrainData> data) {
    // Checked before the data is touched; it also keeps width from being zero where the noise
    // functions divide by it.
    if (width < 1 || width > kMaxSamples || height < 1 || height > kMaxSamples || depth < 0) {
        Log::Error("TerrainNoise", Log::Format("'{}': a {} x {} terrain with depth {} makes no sense (sizes 1..{}, "
                                               "depth at least 0); the terrain is left as it was",
                                               name(), width, height, depth, kMaxSamples));
        return data;
    }
    data->setHeightmapResolution(width + 1);
    data->setSize({float(width), float(depth), float(height)});
    // The heights are fractions of the vertical size set above, so at depth 20 the level start at
    // 0.5 lies 10 units up.
    data->SetHeights(0, 0, GenerateHeights());
    return data;
}

// Both coordinates are divided by width, y too: on a non-square terrain the noise runs further
// along the longer side.
float TerrainNoise::CaculateHeight(int x, int y) const {
    // scale is how far the noise coordinate runs across the full width: at width 256 and scale 20,
    // x = 128 samples 10 past the offset. A larger scale packs in more bumps.
    return Mathf::PerlinNoise(offsetX + scale * (float(x) / float(width)), offsetY + scale * (float(y) / float(width)));
}

// The second layer has its own offset and scale; at the default scale2 of 3 it gives much broader
// hills than the first.
float TerrainNoise::CaculateHeight2(int x, int y) const {
    return Mathf::PerlinNoise(offsetX2 + scale2 * (float(x) / float(width)),
                              offsetY2 + scale2 * (float(y) / float(width)));
}

HeightGrid TerrainNoise::GenerateHeights() {
    HeightGrid grid(width, height);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            // A weighted average, so the ratios only count relative to each other. With 1 and 4,
            // layer values of 0.5 and 0.75 give (0.5 + 3) / 5 = 0.7.
            float v = (CaculateHeight(i, j) * ratio1 + CaculateHeight2(i, j) * ratio2) / (ratio1 + ratio2);
            float fi = float(i);
            float& entry = grid.at(i, j);
            // The ramp meets both neighbours without a step. With flat_length 10 and a gradient of
            // 20, row 10 gives 0.5, row 20 gives 0.25 + 0.5 * v, or 0.6 for v = 0.7, and row 30 is
            // plain noise. A gradient of 0 never reaches the ramp's division.
            if (fi < flat_length)
                entry = 0.5f;
            else if (fi < flat_length + flat_gradient_length)
                entry = 0.5f * (flat_length + flat_gradient_length - fi) / flat_gradient_length +
                        (fi - flat_length) * v / flat_gradient_length;
            else
                entry = v;
        }
    }
    return grid;
}

GORGE_COMPONENT(TerrainNoise) {
    t.Field("depth", &TerrainNoise::depth);
    t.Field("ratio1", &TerrainNoise::ratio1);
    t.Field("ratio2", &TerrainNoise::ratio2);
    t.Field("width", &TerrainNoise::width);
    t.Field("height", &TerrainNoise::height);
    t.Field("scale", &TerrainNoise::scale);
    t.Field("scale2", &TerrainNoise::scale2);
    t.Field("offsetX", &TerrainNoise::offsetX);
    t.Field("offsetY", &TerrainNoise::offsetY);
    t.Field("offsetX2", &TerrainNoise::offsetX2);
    t.Field("offsetY2", &TerrainNoise::offsetY2);
    t.Field("flat_length", &TerrainNoise::flat_length);
    t.Field("flat_gradient_length", &TerrainNoise::flat_gradient_length);
}

}  // namespace gorge
